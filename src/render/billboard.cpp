/*
 * Works out the eye and the scene's rotation once, then turns billboards with two rotations each.
 * The first tilts +z towards the eye, and the second rolls about that direction until +y points up
 * the screen.
 */
#include "render/billboard.h"

#include "platform/gl.h"
#include "render/math.h"

namespace korvala {

BillboardViewer::BillboardViewer(const WndProp* wp) {
    const PluginInstance* inst = wp->This;
    const RotationRecord& object = inst->objectRotation[kSceneObject];
    const RotationRecord& focal = inst->focalRotation[kSceneObject];
    const Vec3 focalToEye{0, 0, wp->focalDistance};

    // Runs the user's movements backwards from the eye: focal rotation, translation, then object
    // rotation. The offset is stored relative to the focal distance, hence the scaling.
    Vec3 point = TransformPoint(InverseRotation(focal), focalToEye);
    point = VecSub(point, VecScale(inst->objectTranslation[kSceneObject].offset, wp->focalDistance));
    point = VecSub(TransformPoint(InverseRotation(object), point), focalToEye);
    eye = VecAdd(TransformPoint(RotationMatrix(wp->cameraAxisAngle), point), wp->cameraPosition);

    toScreen = RotationMatrix(-Degrees(wp->cameraAxisAngle.angle), wp->cameraAxisAngle.axis);
    for (const RotationRecord* rotation : {&object, &focal, &inst->cameraRotation[kSceneObject]}) {
        toScreen = MultiplyMatrices(rotation->matrix, toScreen);
    }
}

void BillboardRotate(const BillboardViewer& viewer, const Mat4& billboardMatrix) {
    const Vec3 origin = TransformPoint(billboardMatrix, {});
    const std::optional<Mat4> inverse = InvertMatrix(billboardMatrix);
    Vec3 toEye = inverse ? TransformPoint(*inverse, viewer.eye) : VecSub(viewer.eye, origin);
    // An eye exactly at the billboard's origin gives no direction, so nothing is turned.
    if (!NormalizeVector(toEye)) return;

    // Rounding can push z just past 1, where acos gives NaN.
    const float tilt = Degrees(std::acos(std::clamp(toEye.z, -1.0f, 1.0f)));
    // This is +z cross toEye: an eye along +x gives a tilt of 90 about +y.
    Vec3 axis{-toEye.y, toEye.x, 0};
    // Seen from straight behind, any axis in the billboard's plane will do.
    if (!NormalizeVector(axis)) axis = {0, 1, 0};

    const Vec3 top = TransformPoint(billboardMatrix, TransformPoint(RotationMatrix(tilt, axis), {0, 1, 0}));
    const Vec3 up = TransformPoint(viewer.toScreen, VecSub(top, origin));
    glRotatef(tilt, axis.x, axis.y, 0);
    glRotatef(Degrees(std::atan2(up.x, up.y)), 0, 0, 1);
}

}  // namespace korvala
