// Turning things to face the viewer: the geometry inside a Billboard record, and particles that are drawn as disks.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Where the viewer is, after the camera and the user's movements of the scene. One serves many billboards.
struct BillboardViewer {
    explicit BillboardViewer(const WndProp* wp);

    Vec3 eye;       // in the scene's coordinates
    Mat4 toScreen;  // turns the scene's directions into the viewer's
};

// Multiplies the model-view by the rotation that points +z at the eye and +y up the screen, for a billboard that the
// matrix places in the scene.
void BillboardRotate(const BillboardViewer& viewer, const Mat4& billboardMatrix);

}  // namespace korvala
