// Illuminated lines. A line has no normal to be lit by, so its tangent goes out as a texture coordinate. The texture
// matrix turns that into its cosines with the line of sight and the light, and lookup textures turn those into shading.
#pragma once

#include "instance/instance.h"

namespace korvala {

// With the scene's own texturing off. Also sets the context's lightAxis.
void BeginIlluminatedLines(WndProp* wp);
void EndIlluminatedLines(WndProp* wp);

// Between the two, for what is not a line.
void EnableLineIllumination(const PluginInstance* inst, bool on);

// For the next vertices.
void SendTangent(const PluginInstance* inst, Vec3 from, Vec3 to);

}  // namespace korvala
