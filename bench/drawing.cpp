// Frames of the built module against the same OpenGL calls issued bare. The bare side draws into the plug-in's own
// window and context, in the state that its last frame left, and has to come out with the very same pixels. The
// largest scene is also drawn by a context of its own, with OpenGL's plain state and just enough to light it, which
// shows what the state that the plug-in leaves costs.

#include <windows.h>

#include <cmath>
#include <random>
#include <utility>

#include "instance/commands.h"
#include "instance/instance.h"
#include "instance/text.h"
#include "measure.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/quadrics.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

constexpr int kRounds = 41, kSlowRounds = 11;
constexpr int kRoundingLevels = 3;  // of a component, where the fresh context's matrices round otherwise
constexpr float kReach = 3;         // of the scenes from the origin: they nearly fill the default camera's view

// One picture, as a scene and as OpenGL calls.
struct Subject {
    std::string scene;
    int64_t primitives;  // as the plug-in counts them
    std::function<void()> drawBare;
};

// A rippled sheet. One of 500 squares each way has 500,000 triangles.
Subject Sheet(int columns, int rows) {
    Words payload;
    std::vector<Vec3> array;
    for (int square = 0; square < columns * rows; ++square) {
        constexpr std::pair<int, int> kCorners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const auto& [right, up] : kCorners) {
            const float x = std::lerp(-kReach, kReach, static_cast<float>(square % columns + right) / columns);
            const float y = std::lerp(-kReach, kReach, static_cast<float>(square / columns + up) / rows);
            // Of unit length, so that the fresh context draws the same picture without normalising.
            const Vec3 slope{-std::cos(4 * x), std::sin(4 * y), 1};
            const float length = std::hypot(slope.x, slope.y, slope.z);
            const Vec3 normal{slope.x / length, slope.y / length, slope.z / length};
            const Vec3 position{x, y, (std::sin(4 * x) + std::cos(4 * y)) / 4};
            payload.add(normal, position);
            array.insert(array.end(), {normal, position});
        }
    }
    const auto vertices = static_cast<int>(array.size() / 2);
    return {SceneWriter().header().faceSet(FaceTopology::Triangles, {.normals = Normals::PerVertex}, payload).bytes(),
            vertices / 3, [array = std::move(array), vertices] {
                glInterleavedArrays(GL_N3F_V3F, 0, array.data());
                glDrawArrays(GL_TRIANGLES, 0, vertices);
            }};
}

Subject LargeSheet() {
    return Sheet(Sized(500, 50), Sized(500, 20));
}

struct Dot {
    Vec3 position;
    PackedColor colour;
};

std::vector<Dot> Scatter(int count) {
    std::mt19937 random;
    const auto coordinate = [&] { return std::uniform_real_distribution(-kReach, kReach)(random); };
    const auto level = [&] { return static_cast<uint8_t>(random()); };
    std::vector<Dot> dots(count);
    for (Dot& dot : dots) dot = {{coordinate(), coordinate(), coordinate() / kReach}, {level(), level(), level()}};
    return dots;
}

void DrawBareCube(float half) {
    // Each face is its normal, and then its corners.
    static constexpr Vec3 kFaces[][5] = {
        {{0, 0, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{0, 0, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 0, 0}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{1, 0, 0}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{0, 1, 0}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{0, -1, 0}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    glBegin(GL_QUADS);
    for (const auto& face : kFaces) {
        glNormal3fv(face[0].data());
        for (const Vec3& corner : std::span(face).subspan(1)) {
            glVertex3f(corner.x * half, corner.y * half, corner.z * half);
        }
    }
    glEnd();
}

// Each with a matrix and a material of its own.
Subject Cubes(int count) {
    constexpr float kSize = 0.04f;
    constexpr int kTriangles = 12;
    SceneWriter scene;
    scene.header();
    std::vector<std::pair<Mat4, Material>> cubes;
    for (const auto& [position, colour] : Scatter(count)) {
        cubes.emplace_back(Placement(position, {{0, 1, 0}, position.z}),
                           Plastic({colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f}));
        scene.matrix(cubes.back().first).material(cubes.back().second).cube({kSize, kSize, kSize});
    }
    return {scene.bytes(), int64_t{count} * kTriangles, [cubes = std::move(cubes)] {
                for (const auto& [matrix, material] : cubes) {
                    glPopMatrix();
                    glPushMatrix();
                    glMultMatrixf(matrix.data());
                    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient.data());
                    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse.data());
                    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular.data());
                    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.emission.data());
                    glColor4fv(material.emission.data());
                    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
                    DrawBareCube(kSize / 2);
                }
            }};
}

constexpr float kParticleRadius = 0.015f;

std::string ParticleScene(const std::vector<Dot>& dots) {
    Words payload(kParticleRadius);
    for (const Dot& dot : dots) payload.add(dot.colour, dot.position);
    return SceneWriter().header().particles(kParticleColours, 0, payload).bytes();
}

// OpenGL has the least to do for these, so the walk's own cost shows most.
Subject Points(const std::vector<Dot>& dots) {
    return {ParticleScene(dots), std::ssize(dots), [dots] {
                glDisable(GL_LIGHTING);
                glBegin(GL_POINTS);
                for (const auto& [position, colour] : dots) {
                    glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
                    glVertex3fv(position.data());
                }
                glEnd();
                glEnable(GL_LIGHTING);
            }};
}

// Of low quality, from the display list that the plug-in has made.
Subject Spheres(const std::vector<Dot>& dots) {
    const int slices = QuadricResolution(false);
    return {ParticleScene(dots), std::ssize(dots) * slices * slices / 2, [dots] {
                // The colours are the particles' ambient and diffuse ones, as the plug-in chose after its reset.
                glEnable(GL_COLOR_MATERIAL);
                for (const auto& [position, colour] : dots) {
                    glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
                    glPushMatrix();
                    glTranslatef(position.x, position.y, position.z);
                    glScalef(kParticleRadius, kParticleRadius, kParticleRadius);
                    glCallList(QuadricList(Quadric::Sphere, false));
                    glPopMatrix();
                }
                glDisable(GL_COLOR_MATERIAL);
            }};
}

void BareFrame(Plugin& plugin, const std::function<void()>& draw) {
    const WndProp& window = plugin.state().mainWndProp;
    const CurrentContext context(window.hdc, window.hglrc);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    SwapBuffers(window.hdc);
}

Trial BareFrames(Plugin& plugin, const Subject& subject) {
    return Timed([&] { BareFrame(plugin, subject.drawBare); });
}

// A window of the plug-in's size and pixel format, out of its way, whose context has only depth test, lighting and
// one light beyond OpenGL's first state. It looks through the plug-in's camera onto the plug-in's background.
class FreshContext {
public:
    explicit FreshContext(const WndProp& plugin) {
        const WNDCLASSA windowClass{.style = CS_OWNDC, .lpfnWndProc = DefWindowProcA, .lpszClassName = kClass};
        RegisterClassA(&windowClass);
        const POINT place = PlaceBeside(plugin);
        window_ = CreateWindowExA(WS_EX_NOACTIVATE, kClass, "", WS_POPUP | WS_VISIBLE, place.x, place.y, plugin.width,
                                  plugin.height, nullptr, nullptr, nullptr, nullptr);
        dc_ = GetDC(window_);
        const int format = GetPixelFormat(plugin.hdc);
        PIXELFORMATDESCRIPTOR descriptor{};
        DescribePixelFormat(dc_, format, sizeof descriptor, &descriptor);
        if (!SetPixelFormat(dc_, format, &descriptor) || !(context_ = wglCreateContext(dc_))) return;

        GLfloat projection[16], modelView[16], background[4];
        {
            const CurrentContext theirs(plugin.hdc, plugin.hglrc);
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
            glGetFloatv(GL_COLOR_CLEAR_VALUE, background);
        }
        const CurrentContext ours(dc_, context_);
        glViewport(0, 0, plugin.width, plugin.height);
        glClearColor(background[0], background[1], background[2], background[3]);
        // The plug-in's model-view also scales the scene to the wall, which its normals would shrink by unless they
        // were normalised. Here the scale goes into the projection instead, which leaves the picture as it is.
        const float scale = std::hypot(modelView[0], modelView[1], modelView[2]);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glScalef(scale, scale, scale);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(1 / scale, 1 / scale, 1 / scale);
        glMultMatrixf(modelView);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }

    ~FreshContext() {
        if (context_) wglDeleteContext(context_);
        ReleaseDC(window_, dc_);
        DestroyWindow(window_);
        UnregisterClassA(kClass, nullptr);
    }

    FreshContext(const FreshContext&) = delete;
    FreshContext& operator=(const FreshContext&) = delete;

    explicit operator bool() const { return context_ != nullptr; }

    HWND window() const { return window_; }

    void frame(const std::function<void()>& draw) const {
        const CurrentContext ours(dc_, context_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
        SwapBuffers(dc_);
    }

private:
    static constexpr const char* kClass = "Korvala bench context";

    // A corner of the screen where the window covers none of the plug-in's: a covered window would show less of what
    // it draws, and its picture could not be checked.
    static POINT PlaceBeside(const WndProp& plugin) {
        RECT theirs;
        GetWindowRect(plugin.hwnd, &theirs);
        const LONG right = GetSystemMetrics(SM_CXSCREEN) - plugin.width;
        const LONG bottom = GetSystemMetrics(SM_CYSCREEN) - plugin.height;
        const POINT corners[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
        for (const POINT corner : corners) {
            const RECT ours{corner.x, corner.y, corner.x + plugin.width, corner.y + plugin.height};
            RECT both;
            if (!IntersectRect(&both, &ours, &theirs)) return corner;
        }
        ADD_FAILURE() << "no room for a window beside the plug-in's";
        return corners[0];
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};

Trial Frames(Plugin& plugin, const Subject& subject) {
    return [&] {
        int64_t& primitives = plugin.state().mainWndProp.primitiveCount = 0;
        const double seconds = SecondsOf([&] { plugin.command(Command::Paint); });
        EXPECT_EQ(primitives, subject.primitives);
        return seconds;
    };
}

// The screen is wiped between the two, so that neither can live off the other's picture.
void ExpectBareFrameToMatch(Plugin& plugin, const Subject& subject) {
    const Picture ours = plugin.picture();
    BareFrame(plugin, [] {});
    EXPECT_TRUE(WaitUntil([&] { return Capture(plugin.view()) != ours; })) << "the plug-in has drawn nothing";
    plugin.command(Command::Paint);
    BareFrame(plugin, [] {});
    BareFrame(plugin, subject.drawBare);
    EXPECT_TRUE(WaitUntil([&] { return Capture(plugin.view()) == ours; })) << "the bare picture is another";
}

class Drawing : public PluginTest {
protected:
    // A window that is at rest, and then all of a scene of announced size but for its last byte.
    std::pair<Plugin&, std::unique_ptr<browser::Stream>> begin(const Subject& subject, Parameters parameters = {}) {
        constexpr size_t kBlockSize = 64 << 10;
        parameters.insert(parameters.end(), {{"WIDTH", "640"}, {"HEIGHT", "480"}});
        Plugin& plugin = embed(parameters);
        plugin.settle();
        auto stream = plugin.open("scene.qsf", static_cast<uint32_t>(subject.scene.size()));
        const std::string_view early(subject.scene.data(), subject.scene.size() - 1);
        for (size_t sent = 0; sent < early.size(); sent += kBlockSize) stream->write(early.substr(sent, kBlockSize));
        plugin.settle();
        return {plugin, std::move(stream)};
    }

    static void Finish(Plugin& plugin, browser::Stream& stream, const Subject& subject) {
        stream.write(std::string_view(&subject.scene.back(), 1));
        stream.finish();
        EXPECT_TRUE(WaitUntil([&] { return plugin.state().sceneComplete; }));
        EXPECT_EQ(plugin.state().mainWndProp.primitiveCount, subject.primitives);
    }

    Plugin& load(const Subject& subject, const Parameters& parameters = {}) {
        const auto [plugin, stream] = begin(subject, parameters);
        Finish(plugin, *stream, subject);
        plugin.settle();
        return plugin;
    }

    Medians compareFrames(const Subject& subject, int rounds, const Parameters& parameters = {}) {
        Plugin& plugin = load(subject, parameters);
        ExpectBareFrameToMatch(plugin, subject);
        return Compare(rounds, Frames(plugin, subject), BareFrames(plugin, subject));
    }
};

TEST_F(Drawing, FaceSet) {
    const Subject sheet = LargeSheet();
    Plugin& plugin = load(sheet);
    ExpectBareFrameToMatch(plugin, sheet);
    const FreshContext fresh(plugin.state().mainWndProp);
    ASSERT_TRUE(fresh);
    const Picture ours = plugin.picture();
    fresh.frame(sheet.drawBare);
    EXPECT_TRUE(WaitUntil([&] { return Capture(fresh.window()).differences(ours, kRoundingLevels) == 0; }))
        << "the fresh picture is another";
    const Trial freshFrames = Timed([&] { fresh.frame(sheet.drawBare); });
    const std::vector<double> medians =
        CompareAll(kRounds, {Frames(plugin, sheet), BareFrames(plugin, sheet), freshFrames});
    ReportTimes("frame of a 500,000-triangle FaceSet", {medians[0], medians[1]}, 1.1);
    ReportTimes("the same, against a fresh context", {medians[0], medians[2]}, 1.1);
}

TEST_F(Drawing, SmallObjects) {
    ReportTimes("frame of 20,000 small objects", compareFrames(Cubes(Sized(20'000, 100)), kSlowRounds), 1.15);
}

TEST_F(Drawing, ParticlesAsPoints) {
    ReportTimes("frame of 100,000 particles as points",
                compareFrames(Points(Scatter(Sized(100'000, 100))), kRounds, {{"SPHEREMODE", "POINT"}}), 1.15);
}

TEST_F(Drawing, ParticlesAsSpheres) {
    ReportTimes("frame of 100,000 particles as spheres",
                compareFrames(Spheres(Scatter(Sized(100'000, 100))), kSlowRounds, {{"QUADRICLQ"}}), 1.15);
}

// Each round has a new instance, whose context has drawn no triangle yet. The bare frame's has.
TEST_F(Drawing, FirstPicture) {
    const Subject sheet = LargeSheet();
    Plugin& warm = load(sheet);
    const Picture expected = warm.picture();
    const Trial firstPicture = [&] {
        const auto [plugin, stream] = begin(sheet);
        const double seconds = SecondsOf([&] { Finish(plugin, *stream, sheet); });
        EXPECT_EQ(Capture(plugin.view()), expected);
        destroy(plugin);
        return seconds;
    };
    ReportTimes("last byte of the FaceSet to its first picture",
                Compare(kSlowRounds, firstPicture, BareFrames(warm, sheet)), 2);
}

// With the instance and its window, and after a paint.
TEST_F(Drawing, Memory) {
    constexpr double kMostMegabytes = 2;
    const Subject sheet = LargeSheet();
    module();
    page();
    const double before = HeldBytes();
    load(sheet);
    const double held = (HeldBytes() - before) / kMegabyte, scene = sheet.scene.size() / kMegabyte;
    EXPECT_GT(held, scene) << "the count misses the scene";
    Report({"memory held for the FaceSet, its size announced", Format("%.2f MB", held), Format("%.2f MB", scene),
            Format("%+.2f MB", held - scene), Format("at most %+g MB", kMostMegabytes),
            held - scene <= kMostMegabytes});
}

TEST_F(Drawing, TenTimesTheTriangles) {
    const Subject large = LargeSheet(), small = Sheet(Sized(250, 10), Sized(100, 10));
    EXPECT_EQ(large.primitives, 10 * small.primitives);
    ReportTimes("frame of 500,000 triangles against 50,000",
                Compare(kRounds, Frames(load(large), large), Frames(load(small), small)), 11);
}

}  // namespace
}  // namespace korvala::test
