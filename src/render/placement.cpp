/*
 * Places geometry by setting OpenGL's model-view matrix and noting the modelling matrix in `wp`.
 * Before the animation has started, projection matrix and billboard records go through
 * PlaceGeometry, which starts again from the camera each time. Afterwards that function does
 * nothing, and transform records push and pop nested matrices instead. Both ways rely on the
 * camera's matrix lying saved on OpenGL's stack.
 */
#include "render/placement.h"

#include "instance/record_formats.h"
#include "platform/gl.h"
#include "render/billboard.h"
#include "render/math.h"

namespace korvala {
namespace {

struct BillboardPayload {
    Vec3 axis;  // of no effect: a billboard turns about every axis
    Mat4 matrix;
};

// The push leaves the camera's matrix saved once more, so that this can be called again.
void ReturnToCamera() {
    glPopMatrix();
    glPushMatrix();
}

// Its view is the scene's, so its own movements are applied here, in the scene's units.
void MoveAttachedAnnotation(const PluginInstance* inst, int object) {
    const Vec3 offset = inst->objectTranslation[object].offset;
    const float scale = inst->objectScale[object].scale;
    // A point is scaled first, then turned, then shifted: with scale 2, no rotation and offset (1,
    // 0, 0), the point (3, 0, 0) lands at (7, 0, 0).
    glTranslatef(offset.x, offset.y, offset.z);
    glMultMatrixf(inst->objectRotation[object].matrix.data());
    glScalef(scale, scale, scale);
}

// A null matrix stands for the identity, so opening or closing a billboard drops the placement
// before it.
void PlaceGeometry(WndProp* wp, const Mat4* modelMatrix) {
    if (!wp->This->matrixChange || wp->This->animationStarted) return;
    ReturnToCamera();
    if (wp->billboard) glMultMatrixf(wp->billboardMatrix.data());
    wp->modelMatrix = modelMatrix ? *modelMatrix : kIdentity;
    if (modelMatrix) {
        if (wp->attachedAnnotationObject != 0) MoveAttachedAnnotation(wp->This, wp->attachedAnnotationObject);
        glMultMatrixf(modelMatrix->data());
    }
    if (!wp->billboard) return;
    BillboardRotate(BillboardViewer(wp), wp->billboardMatrix);
    wp->followedView = true;
}

Mat4 ReadTransform(const RecordHeader& record, WordReader in) {
    const auto field = [&]<typename Value>(TransformField bit, Value fallback) {
        if (!((record.subType | record.flags) & bit)) return fallback;
        if (in.has<Value>()) return in.read<Value>();
        in.skip(in.remaining());  // a shorter field must not take the remains of this one
        return fallback;
    };
    // Each call takes its words from `in`, so these must stay in the record's order.
    const Vec3 translation = field(kTransformTranslation, Vec3{});
    const AxisAngle rotation = field(kTransformRotation, AxisAngle{});
    const Vec3 scale = field(kTransformScale, Vec3{1, 1, 1});
    const AxisAngle scaleOrientation = field(kTransformScaleOrientation, AxisAngle{});
    const Vec3 center = field(kTransformCenter, Vec3{});

    // Scales and turns about the center: with center (1, 0, 0), scale 2 and nothing else, the
    // point (3, 0, 0) becomes (2, 0, 0), then (4, 0, 0), then (5, 0, 0).
    Mat4 matrix = TranslationMatrix(VecAdd(translation, center));
    for (const Mat4& step :
         {RotationMatrix(rotation), RotationMatrix(scaleOrientation), ScaleMatrix(scale),
          RotationMatrix({scaleOrientation.axis, -scaleOrientation.angle}), TranslationMatrix(VecScale(center, -1))}) {
        matrix = MultiplyMatrices(matrix, step);
    }
    return matrix;
}

// The stack holds modelling matrices and not OpenGL's model-view, which would bring the camera into a display list.
void PushTransform(WndProp* wp, const Mat4& transform) {
    // Levels past the limit are counted but not saved, so that the pops which follow still match
    // their pushes.
    if (wp->transformDepth < kMaxTransformDepth) wp->transformStack[wp->transformDepth] = wp->modelMatrix;
    ++wp->transformDepth;
    wp->modelMatrix = MultiplyMatrices(wp->modelMatrix, transform);
    glMultMatrixf(transform.data());
}

void PopTransform(WndProp* wp) {
    // A pop without a push does nothing, and the pop of an unsaved level only counts down.
    if (wp->transformDepth == 0 || --wp->transformDepth >= kMaxTransformDepth) return;
    wp->modelMatrix = wp->transformStack[wp->transformDepth];
    ReturnToCamera();
    glMultMatrixf(wp->modelMatrix.data());
}

}  // namespace

void DrawProjectionMatrix(WndProp* wp, RecordHeader&, WordReader in) {
    if (!in.has<Mat4>()) return;
    const Mat4 matrix = in.read<Mat4>();
    PlaceGeometry(wp, &matrix);
}

void DrawBillboard(WndProp* wp, RecordHeader&, WordReader in) {
    const bool opens = in.has(1);
    // A payload that is too short neither opens nor closes a billboard.
    if (opens && !in.has<BillboardPayload>()) return;
    wp->billboard = opens;
    if (opens) wp->billboardMatrix = in.read<BillboardPayload>().matrix;
    PlaceGeometry(wp, nullptr);
}

void DrawTransform(WndProp* wp, RecordHeader& record, WordReader in) {
    if (!wp->This->animationStarted) return;
    if (record.control & kTransformPop) return PopTransform(wp);
    PushTransform(wp, ReadTransform(record, in));
}

}  // namespace korvala
