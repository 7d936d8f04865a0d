// The display lists with fixed numbers: the compiled scene, and the unit shapes that solids and particles are drawn
// with. They are made in the embedded window's context and shared with the full-screen one.
#pragma once

#include "instance/instance.h"

namespace korvala {

inline constexpr unsigned kSceneList = 1;

// Of radius 1 about the z axis; cylinder and cone reach from z = 0 to z = 1. A disk sphere is a disk shaded as a ball.
enum class Quadric { Sphere, Cylinder, Disk, Cone, DiskSphere };
inline constexpr int kQuadricCount = static_cast<int>(Quadric::DiskSphere) + 1;  // the last shape above

constexpr unsigned QuadricList(Quadric shape, bool highQuality) {
    return kSceneList + 1 + 2 * static_cast<unsigned>(shape) + (highQuality ? 1 : 0);
}

// The lists from kSceneList up to this one have fixed numbers, and are never handed out by glGenLists.
inline constexpr unsigned kLastFixedList = QuadricList(static_cast<Quadric>(kQuadricCount - 1), true);

// The number of slices.
int QuadricResolution(bool highQuality);

// Makes the lists that do not exist yet, with the context current.
void GenQuadrics(WndProp* wp);

}  // namespace korvala
