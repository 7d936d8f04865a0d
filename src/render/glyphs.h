// The solids that a particle can be drawn as: a sphere, or one of the five regular polyhedra.
#pragma once

namespace korvala {

// Draws the solid of a SphereMode with radius 1 about the origin, and returns its primitives. Any other mode draws
// nothing.
int DrawSphereGlyph(int mode, bool highQuality);

}  // namespace korvala
