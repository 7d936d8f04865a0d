#include "render/quadrics.h"

#include <numbers>

#include "instance/settings.h"
#include "instance/text.h"
#include "platform/browser.h"
#include "platform/gl.h"
#include "render/math.h"

namespace korvala {
namespace {

// Names for the status line, by shape.
constexpr const char* kQuadricNames[] = {"Sphere", "Cylinder", "Disk", "Cone", "DiskSphere"};
static_assert(std::size(kQuadricNames) == kQuadricCount);

// A point of the unit sphere at height z, with its normal.
void RingVertex(double slice, int slices, double z) {
    const double angle = 2 * kPi * slice / slices;
    const double radius = std::sqrt(1 - z * z);
    const double point[] = {radius * std::cos(angle), radius * std::sin(angle), z};
    glNormal3dv(point);
    glVertex3dv(point);
}

// The vertices of gluSphere, but with quad strips at the poles too. Mesa 22 crashes or hangs when a list that mixes
// kinds of primitive is called in selection mode, as every click on a scene with a sphere would do.
void DrawUnitSphere(int slices, int stacks) {
    const double seam = slices / 4.0;  // on the y axis
    for (int stack = 0; stack < stacks; ++stack) {
        glBegin(GL_QUAD_STRIP);
        for (int slice = 0; slice <= slices; ++slice) {
            for (const int ring : {stack, stack + 1}) RingVertex(seam + slice, slices, std::cos(kPi * ring / stacks));
        }
        glEnd();
    }
}

// In low quality a flat fan; in high quality a cap over one more ring.
void DrawDiskSphere(int slices, bool highQuality) {
    const double ringHeight = highQuality ? std::numbers::sqrt2 / 2 : 0;
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 0, 1);
    glVertex3f(0, 0, highQuality ? 1 : 0);
    for (int slice = 0; slice <= slices; ++slice) RingVertex(slice, slices, ringHeight);
    glEnd();
    if (!highQuality) return;

    glBegin(GL_QUAD_STRIP);
    for (int slice = 0; slice <= slices; ++slice) {
        RingVertex(slice, slices, ringHeight);
        RingVertex(slice, slices, 0);
    }
    glEnd();
}

void CompileQuadric(GLUquadric* quadric, Quadric shape, bool highQuality) {
    const int slices = QuadricResolution(highQuality);
    glNewList(QuadricList(shape, highQuality), GL_COMPILE);
    switch (shape) {
        case Quadric::Sphere: DrawUnitSphere(slices, slices / 2); break;
        case Quadric::Cylinder: gluCylinder(quadric, 1, 1, 1, slices, 1); break;
        case Quadric::Disk: gluDisk(quadric, 0, 1, slices, 1); break;
        case Quadric::Cone: gluCylinder(quadric, 1, 0, 1, slices, 1); break;
        case Quadric::DiskSphere: DrawDiskSphere(slices, highQuality); break;
    }
    glEndList();
}

}  // namespace

int QuadricResolution(bool highQuality) {
    constexpr int kMaxResolution = 1000;
    return std::clamp(highQuality ? settings.quadricResolutionHQ : settings.quadricResolutionLQ, 1, kMaxResolution);
}

void GenQuadrics(WndProp* wp) {
    // Keeps glGenLists from handing the scene's number to a texture.
    if (!glIsList(kSceneList)) {
        glNewList(kSceneList, GL_COMPILE);
        glEndList();
    }

    GLUquadric* quadric = gluNewQuadric();
    for (int index = 0; quadric && index < std::ssize(kQuadricNames); ++index) {
        const auto shape = static_cast<Quadric>(index);
        for (const bool highQuality : {false, true}) {
            if (glIsList(QuadricList(shape, highQuality))) {
                NPN_Status(wp->This->npp, Format("GenQuadrics: %s %s already exists", kQuadricNames[index],
                                                 highQuality ? "HQ" : "LQ"));
            } else {
                CompileQuadric(quadric, shape, highQuality);
            }
        }
    }
    if (quadric) gluDeleteQuadric(quadric);
}

}  // namespace korvala
