/*
 * Draws scenes with the renderer in a window that is never shown and hands back the result as
 * pixels or as vertices. The window, its context and the scene buffer belong to one instance that
 * lives as long as the test. For pixels, a whole frame is rendered and then read back from the
 * same context. For vertices, the view is set up first, its matrices are then replaced by a plain
 * orthographic box, and the scene is walked in OpenGL's feedback mode, whose stream of floats is
 * cut into primitives.
 */
#include "support/renderer_test.h"

#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/frame.h"
#include "render/lights.h"
#include "render/textures.h"
#include "render/view.h"
#include "render/walk.h"
#include "ui/window_context.h"

namespace korvala {

std::ostream& operator<<(std::ostream& out, Vec3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

// Compares the distance between the points, so the tolerance is the radius of a ball and not a
// limit for each coordinate.
MATCHER_P2(IsWithin, expected, tolerance, "is at " + testing::PrintToString(expected)) {
    return VecLength(VecSub(arg, expected)) <= tolerance;
}

testing::Matcher<Vec3> IsAt(Vec3 expected, float tolerance) {
    return IsWithin(expected, tolerance);
}

// The order and the number of points must match too.
testing::Matcher<std::vector<Vec3>> AreAt(const std::vector<Vec3>& expected) {
    std::vector<testing::Matcher<Vec3>> each;
    for (const Vec3 point : expected) each.push_back(IsAt(point));
    return testing::ElementsAreArray(each);
}

namespace test {
namespace {

constexpr int kSize = 200;
constexpr float kReach = kSize / 2;

HWND MakeWindow() {
    return CreateWindowA("STATIC", "", WS_POPUP, 0, 0, kSize, kSize, nullptr, nullptr, nullptr, nullptr);
}

// Feedback has no normals, so their z is copied into the third texture coordinate, which no layout sets. That
// happens only while some texture is on, and the renderer never switches a one-dimensional one off.
void BeginFeedback(std::vector<float>& buffer) {
    constexpr GLenum kNormalMap = 0x8511;
    // A single texel is a complete mipmap chain, so the texture counts as complete under the
    // default filter. An incomplete one would act as if it were switched off.
    glTexImage1D(GL_TEXTURE_1D, 0, 3, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &kWhite);
    glEnable(GL_TEXTURE_1D);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, kNormalMap);
    glEnable(GL_TEXTURE_GEN_R);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kReach, kReach, -kReach, kReach, -kReach, kReach);
    glMatrixMode(GL_MODELVIEW);
    // The pop needs a second matrix on the stack. The identity then goes into the lower entry and
    // the push copies it, so the depth is as before and a later pop still lands on an identity.
    glPopMatrix();
    glLoadIdentity();
    glPushMatrix();
    // OpenGL accepts feedback mode only once it has a buffer. It writes there until the mode
    // changes, so the vector must not be resized meanwhile.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
}

std::vector<std::vector<TracedVertex>> EndFeedback(const std::vector<float>& buffer) {
    // Three for the position, four for the colour and four for the texture coordinates.
    constexpr int kVertexValues = 11;
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer was too small.
    const int size = glRenderMode(GL_RENDER);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_1D);
    EXPECT_GE(size, 0) << "too much was drawn";

    std::vector<std::vector<TracedVertex>> primitives;
    const auto byte = [](float value) { return static_cast<int>(std::lround(value * 255)); };
    for (const float* v = buffer.data(); v < buffer.data() + size;) {
        const auto token = static_cast<GLenum>(*v++);
        // A polygon's token is followed by its number of corners. A point has one corner, and
        // whatever else comes is read as a line with two.
        int corners = token == GL_POLYGON_TOKEN ? static_cast<int>(*v++) : token == GL_POINT_TOKEN ? 1 : 2;
        for (primitives.emplace_back(); corners > 0; --corners, v += kVertexValues) {
            // Undoes the projection: window x 150 is 50 in the scene. Depth runs from 0 at the
            // near side to 1 at the far side, so 0 becomes z = 100, 0.5 becomes 0 and 1 becomes
            // -100.
            primitives.back().push_back({{v[0] - kReach, v[1] - kReach, kReach * (1 - 2 * v[2])},
                                         {byte(v[3]), byte(v[4]), byte(v[5]), byte(v[6])},
                                         v[7],
                                         v[8],
                                         v[9]});
        }
    }
    return primitives;
}

}  // namespace

std::vector<TracedVertex> Trace::vertices() const {
    std::vector<TracedVertex> all;
    for (const auto& primitive : primitives) all.insert(all.end(), primitive.begin(), primitive.end());
    return all;
}

std::vector<Vec3> Trace::positions() const {
    std::vector<Vec3> all;
    for (const TracedVertex& vertex : vertices()) all.push_back(vertex.position);
    return all;
}

std::vector<Vec3> Trace::extent() const {
    // Starts inside out, so that the first point sets both corners. If nothing was drawn, low
    // stays at 100 and high at -100.
    Vec3 low{kReach, kReach, kReach}, high = VecScale(low, -1);
    for (const Vec3 p : positions()) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {low, high};
}

void RendererTest::open() {
    inst = CreateInstance(nullptr, kSceneMimeType);
    inst->antiAliasing = kNoAntiAliasing;
    wp = &inst->mainWndProp;
    wp->shown = true;
    wp->width = wp->height = kSize;
    EXPECT_TRUE(CreateWindowContext(wp, MakeWindow()));
}

void RendererTest::close() {
    // The handle is read while `wp` is still valid. `wp` points into the instance, which therefore
    // goes last.
    const HWND window = wp->hwnd;
    DestroyWindowContext(wp);
    DestroyWindow(window);
    ReleaseInstance(inst);
}

void RendererTest::useAccumulationBuffer(bool wanted) {
    // Windows lets a window's pixel format be set only once, hence the new window.
    const HWND old = wp->hwnd;
    DestroyWindowContext(wp);
    DestroyWindow(old);
    wp->hwnd = MakeWindow();
    wp->hdc = GetDC(wp->hwnd);
    PIXELFORMATDESCRIPTOR format;
    // Past the last format the call returns 0, which ends the loop and leads to the failure below.
    for (int index = 1; DescribePixelFormat(wp->hdc, index, sizeof format, &format); ++index) {
        if ((format.cAccumBits > 0) != wanted || !(format.dwFlags & PFD_DOUBLEBUFFER) || format.cRedBits != 8) continue;
        ASSERT_TRUE(SetPixelFormat(wp->hdc, index, &format));
        wp->hglrc = wglCreateContext(wp->hdc);
        return;
    }
    FAIL() << "there is no such pixel format";
}

void RendererTest::load(const SceneWriter& scene) {
    StreamBuffer& buffer = inst->streams[0];
    buffer.length = static_cast<uint32_t>(scene.bytes().size());
    ASSERT_TRUE(ResizeBuffer(inst, buffer, buffer.length));
    std::ranges::copy(scene.bytes(), buffer.base.get());
    inst->loading = false;
    inst->sceneComplete = true;
}

Picture RendererTest::paint() {
    // Swapping would leave the back buffer undefined.
    inst->doubleBuffer = 0;
    RenderFrame(wp);
    const CurrentContext context(wp->hdc, wp->hglrc);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    Picture picture{kSize, kSize, std::vector<Pixel>(kSize * kSize)};
    for (int y = 0; y < kSize; ++y) {
        // OpenGL counts rows from the bottom and the picture from the top, so y = 0 reads row 199.
        glReadPixels(0, kSize - 1 - y, kSize, 1, GL_RGB, GL_UNSIGNED_BYTE, &picture.pixels[y * kSize]);
    }
    return picture;
}

Trace RendererTest::trace(const SceneWriter& scene) {
    load(scene);
    const CurrentContext context(wp->hdc, wp->hglrc);
    UploadTextures(wp);
    // This has to come before feedback begins, which overwrites the matrices.
    SetupView(wp, Clear::No, kSceneObject);
    SetLightModel(UserLightModel(inst));
    // 262144 floats. A triangle takes 2 + 3 * 11 = 35 of them, so about 7400 triangles fit.
    std::vector<float> buffer(1 << 18);
    BeginFeedback(buffer);
    DrawScene(wp, Pass::All, kSceneObject);
    const Trace traced{EndFeedback(buffer), wp->primitiveCount};
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    return traced;
}

}  // namespace test
}  // namespace korvala
