// The trails of particles: plain or illuminated polylines, or illuminated segments sorted from back to front.
#pragma once

#include <optional>

#include "instance/instance.h"
#include "render/word_reader.h"

namespace korvala {

// A trail where it lies in the payload. Vertex 0 is its particle's position; the others are its points.
struct Trail {
    WordReader words;                        // from vertex 0 on
    int length;                              // the number of points, and of segments
    int pointWords;                          // each ends with its coordinates
    bool pointColours;                       // each begins with a packed colour
    std::optional<uint32_t> particleColour;  // packed

    Vec3 vertex(int index) const { return words.after(index * pointWords).vec3(); }
};

// These need lighting off, and leave the current colour changed. A trail without colours is drawn in `plainColour`.
void DrawTrail(const PluginInstance* inst, const Trail& trail, const Rgba& plainColour);
// The others belong between BeginIlluminatedLines and EndIlluminatedLines.
void DrawIlluminatedTrail(const PluginInstance* inst, const Trail& trail);

// Keeps the trail's segments for DrawSortedTrails, which must follow within the same record. False when there is no
// memory for them.
bool CollectTrail(WndProp* wp, const Trail& trail);
void DrawSortedTrails(WndProp* wp);

}  // namespace korvala
