#include "render/view.h"

#include "instance/settings.h"
#include "platform/gl.h"
#include "render/accumulation.h"
#include "render/draw_state.h"
#include "render/lights.h"
#include "render/math.h"

namespace korvala {
namespace {

constexpr double kPickRegionPixels = 5;

struct Viewport {
    int x, y, width, height;
};

bool EyesShareWindow(const WndProp* wp) {
    return wp->stereo && !wp->This->singleEyeWindow && !wp->This->picking && settings.stereoOldStyle;
}

Viewport ChooseViewport(const WndProp* wp) {
    if (wp->This->splitView) {
        const int half = 1 - wp->view;  // the second view is the lower or the left one
        if (settings.dualHead == kDualHeadAboveBelow) return {0, half * (wp->height / 2), wp->width, wp->height / 2};
        return {half * (wp->width / 2), 0, wp->width / 2, wp->height};
    }
    if (!EyesShareWindow(wp)) return {0, 0, wp->width, wp->height};
    const int offset = wp->eye * settings.stereoOffset;
    if (settings.stereoOldStyle == kStereoAboveBelow) return {0, offset, wp->width, settings.stereoHeight};
    return {offset, 0, settings.stereoWidth, wp->height};
}

void SetClearValues(const PluginInstance* inst) {
    const float grey = LightLevel(inst->background, inst->backgroundIntensity);
    const Rgb colour = inst->background ? Rgb{grey, grey, grey} : inst->backgroundColor;
    glClearColor(colour[0], colour[1], colour[2], 0);
    glClearDepth(1);
}

void ClearPicture(const WndProp* wp, const Viewport& viewport) {
    SetClearValues(wp->This);

    // The second picture in a window must leave the first alone.
    SetGLCapability(GL_SCISSOR_TEST, wp->view == 1 || (wp->eye == kLeftEye && EyesShareWindow(wp)));
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void ApplyRenderOptions(const PluginInstance* inst) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glLineWidth(inst->lineWidth);
    glPointSize(inst->pointWidth);
    SetGLCapability(GL_NORMALIZE, inst->normalize);
    SetGLCapability(GL_LIGHTING, inst->lighting);
    glShadeModel(inst->shading);
    glPolygonMode(GL_FRONT_AND_BACK, inst->polygonMode);
    glFrontFace(inst->frontFaceCCW ? GL_CCW : GL_CW);
    glCullFace(inst->cullFront ? GL_FRONT : GL_BACK);
    SetGLCapability(GL_CULL_FACE, inst->culling);
    SetGLCapability(GL_BLEND, inst->transparency);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (HasMultisampleExtension(inst)) SetGLCapability(GL_MULTISAMPLE, inst->antiAliasing == kMultisampling);
}

static_assert(kPolygonPoint == GL_POINT && kPolygonLine == GL_LINE && kPolygonFill == GL_FILL);
static_assert(kShadeFlat == GL_FLAT && kShadeSmooth == GL_SMOOTH);

// Where a projection's window lies in its near plane.
struct NearWindow {
    double centreX, centreY, halfWidth, halfHeight;
};

// Drivers may build glFrustum's and glOrtho's matrices in single precision, where a far plane beyond a float turns
// them into NaN and nothing is drawn. These build the same matrices in double precision, whose entries stay finite
// however far the plane lies, and leave the matrix alone where OpenGL refuses.
void MultiplyFrustum(double left, double right, double bottom, double top, double zNear, double zFar) {
    if (zNear <= 0 || zFar <= 0 || zNear == zFar || left == right || bottom == top) return;
    const double width = right - left, height = top - bottom, depth = zFar - zNear;
    const GLdouble columns[4][4] = {
        {2 * zNear / width, 0, 0, 0},
        {0, 2 * zNear / height, 0, 0},
        {(right + left) / width, (top + bottom) / height, -(zFar + zNear) / depth, -1},
        {0, 0, -2 * zFar * zNear / depth, 0},
    };
    glMultMatrixd(columns[0]);
}

void MultiplyOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    if (zNear == zFar || left == right || bottom == top) return;
    const double width = right - left, height = top - bottom, depth = zFar - zNear;
    const GLdouble columns[4][4] = {
        {2 / width, 0, 0, 0},
        {0, 2 / height, 0, 0},
        {0, 0, -2 / depth, 0},
        {-(right + left) / width, -(top + bottom) / height, -(zFar + zNear) / depth, 1},
    };
    glMultMatrixd(columns[0]);
}

// Moved by the accumulation pass's fraction of a pixel, for either projection.
void LoadJittered(const WndProp* wp, decltype(&MultiplyOrtho) load, NearWindow window, double zNear, double zFar) {
    const Jitter jitter = PassJitter(wp);
    window.centreX -= jitter.x * 2 * window.halfWidth / std::max(wp->width, 1);
    window.centreY -= jitter.y * 2 * window.halfHeight / std::max(wp->height, 1);
    load(window.centreX - window.halfWidth, window.centreX + window.halfWidth, window.centreY - window.halfHeight,
         window.centreY + window.halfHeight, zNear, zFar);
}

// Mono looks from the middle of the viewer's head. Stereo looks from one eye through the wall, off its axis.
void Frustum(const WndProp* wp, double fieldOfView) {
    const double zNear = double{settings.viewDist} * wp->This->nearDist;
    const double zFar = double{settings.viewDist} * wp->This->farDist;
    Vec3 eye{0, 0, settings.viewDist};
    double halfHeight = std::tan(fieldOfView / 2) * zNear;
    double centreX = 0;
    double centreY = 0;
    if (wp->stereoProjection) {
        const WallFrame& wall = settings.wallFrames[wp->view];
        const float side = wp->eye == kRightEye ? 0.5f : -0.5f;
        eye = TransformPoint(wall.matrix, {side * settings.eyeDist, 0, settings.viewShift + settings.viewDist});
        const double toNearPlane = eye.z == 0 ? 1 : zNear / eye.z;
        halfHeight = wall.halfHeight * toNearPlane;
        centreX = -eye.x * toNearPlane;
        centreY = -eye.y * toNearPlane;
    }
    LoadJittered(wp, MultiplyFrustum, {centreX, centreY, halfHeight * wp->aspect, halfHeight}, zNear, zFar);
    glTranslatef(-eye.x, -eye.y, -eye.z);
}

// The model-view puts the focal point at the origin and scales the scene so that the camera is viewDist from it. An
// orthographic view is therefore measured in that scale too, and looks from the same place as a perspective one.
void Orthographic(const WndProp* wp, double height) {
    const double halfHeight = height / 2;
    const double focal = wp->focalDistance;
    LoadJittered(wp, MultiplyOrtho, {0, 0, halfHeight * wp->aspect, halfHeight}, wp->This->nearDist * focal,
                 wp->This->farDist * focal);
    glTranslated(0, 0, -focal);
    const double sceneUnits = focal / settings.viewDist;
    glScaled(sceneUnits, sceneUnits, sceneUnits);
}

void LoadProjection(const WndProp* wp, bool perspective, double heightAngle) {
    const PluginInstance* inst = wp->This;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (inst->picking) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // In window coordinates, which the viewport of a split view's upper half does not start at.
        const double fromBottom = static_cast<double>(wp->height) - inst->pickY;
        gluPickMatrix(inst->pickX, fromBottom, kPickRegionPixels, kPickRegionPixels, viewport);
    }
    perspective ? Frustum(wp, heightAngle) : Orthographic(wp, heightAngle);
}

// Turns the camera rotation's up direction back onto the y axis.
void RollCorrection(const WndProp* wp) {
    if (!wp->This->straighten) return;
    const Vec3 up = TransformPoint(wp->This->cameraRotation[kSceneObject].matrix, {0, 1, 0});
    glRotatef(Degrees(std::atan2(up.x, up.y)), 0, 0, 1);
}

void ModelView(const WndProp* wp) {
    const PluginInstance* inst = wp->This;
    const int object = wp->object;
    const float focal = wp->focalDistance;
    const float toWall = settings.viewDist / focal;
    const Vec3 shift = VecScale(inst->objectTranslation[object].offset, focal);
    const float scale = inst->objectScale[object].scale;

    glScalef(toWall, toWall, toWall);
    if (object == kSceneObject) glMultMatrixf(inst->focalRotation[kSceneObject].matrix.data());
    glTranslatef(shift.x, shift.y, shift.z);
    glMultMatrixf(inst->objectRotation[object].matrix.data());
    glScalef(scale, scale, scale);
    glTranslatef(0, 0, focal);  // the object turns and grows about the focal point
    if (object == kSceneObject) {
        RollCorrection(wp);
        glMultMatrixf(inst->cameraRotation[kSceneObject].matrix.data());
    }
    glMultMatrixf(RotationMatrix({wp->cameraAxisAngle.axis, -wp->cameraAxisAngle.angle}).data());
    glTranslatef(-wp->cameraPosition.x, -wp->cameraPosition.y, -wp->cameraPosition.z);
}

void LoadModelView(WndProp* wp) {
    glMatrixMode(GL_MODELVIEW);
    for (int depth = GLInteger(GL_MODELVIEW_STACK_DEPTH); depth > 1; --depth) glPopMatrix();
    glLoadMatrixf(settings.wallFrames[wp->view].matrix.data());
    if (wp->This->headLight) {
        // Set before any camera transformation, so it stays with the viewer.
        const Vec3 direction = HeadLightDirection(wp->This);
        glLightfv(GL_LIGHT0, GL_POSITION, Rgba{direction.x, direction.y, direction.z, 0}.data());
    }
    ModelView(wp);
    glPushMatrix();
    wp->modelMatrix = kIdentity;
}

// From the camera's focal point back to the camera, for a distance of 1.
Vec3 Backwards(const CameraValues& camera) {
    return TransformPoint(RotationMatrix(camera.orientation), {0, 0, 1});
}

Vec3 FocalPoint(const CameraValues& camera) {
    return VecSub(camera.position, VecScale(Backwards(camera), camera.focalDistance));
}

void ChooseCamera(WndProp* wp) {
    PluginInstance* inst = wp->This;
    if (wp->object != kSceneObject) {
        inst->currentCamera = inst->objectFirstCamera[wp->object];
        inst->subCamera = 0;
    }
    inst->currentCamera = ShownCamera(inst, inst->currentCamera);
    if (inst->currentCamera < 0 || inst->currentCamera > LastCamera(inst)) return LoadModelView(wp);

    const int number = FindCamera(inst, inst->currentCamera) ? inst->currentCamera : 0;
    const bool flying = inst->subCamera != 0 && inst->cameraCount >= 2;
    const int next = number < inst->cameraCount ? number + 1 : 1;
    ApplyCamera(wp, inst->cameras[number], flying ? FindCamera(inst, next) : nullptr);
}

}  // namespace

void ClearWindow(const WndProp* wp) {
    SetClearValues(wp->This);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetupView(WndProp* wp, Clear clear, int object) {
    const PluginInstance* inst = wp->This;
    wp->object = object;
    wp->stereoProjection = !inst->picking && (wp->stereo || inst->singleEyeWindow);

    const Viewport viewport = ChooseViewport(wp);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    wp->aspect = static_cast<float>(std::max(viewport.width, 1)) / static_cast<float>(std::max(viewport.height, 1));
    if (inst->pixelAspect > 0) wp->aspect /= inst->pixelAspect;

    if (clear == Clear::Yes) ClearPicture(wp, viewport);
    ApplyRenderOptions(inst);
    ResetDrawState(wp);
    ChooseCamera(wp);
}

void ApplyCamera(WndProp* wp, const CameraEntry& camera, const CameraEntry* flightTarget) {
    const PluginInstance* inst = wp->This;
    CameraValues values = camera.read();
    if (flightTarget && inst->maxSubCamera > 0) {
        values = FlyCamera(values, flightTarget->read(), static_cast<double>(inst->subCamera) / inst->maxSubCamera);
    }
    wp->cameraPosition = values.position;
    wp->cameraAxisAngle = values.orientation;
    wp->focalDistance = values.focalDistance;
    LoadProjection(wp, camera.perspective, values.heightAngle);
    LoadModelView(wp);
}

CameraValues FlyCamera(const CameraValues& from, const CameraValues& to, double t) {
    CameraValues camera;
    camera.heightAngle = ToFloat(std::lerp(from.heightAngle, to.heightAngle, t));
    camera.focalDistance = ToFloat(std::lerp(from.focalDistance, to.focalDistance, t));
    camera.orientation =
        CamQuatToAxisAngle(CamQuatSlerp(CamAxisAngleToQuat(from.orientation), CamAxisAngleToQuat(to.orientation), t));
    const Vec3 focalPoint = VecAdd(VecScale(FocalPoint(from), 1 - t), VecScale(FocalPoint(to), t));
    camera.position = VecAdd(focalPoint, VecScale(Backwards(camera), camera.focalDistance));
    return camera;
}

}  // namespace korvala
