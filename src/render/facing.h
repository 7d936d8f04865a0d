// Two-sided lighting makes a software renderer light every vertex twice and treat every triangle on its own, yet it
// changes only faces that show their back. So a large FaceSet of triangles is lit from one side wherever the view
// cannot show the back of any of its faces, which leaves the picture as it is.
#pragma once

#include <optional>

#include "instance/instance.h"
#include "render/word_reader.h"

namespace korvala {

// The triangles of a record of that topology, each vertex `vertexWords` long and ending in its position. Nothing when
// they have no face, a corner that is not a number, or faces that turn too far apart for a view to see only fronts.
std::optional<FacingBound> BoundFacing(FaceTopology topology, int vertexWords, WordReader in);

// True when the matrices, OpenGL's, show no face within the bound from behind. `counterClockwise`: the winding of a
// front face on the screen.
bool ShowsNoBack(const FacingBound& bound, const Mat4& projection, const Mat4& modelView, bool counterClockwise);

// For DrawFaceSet, after it has chosen colour material: whether the record may be drawn without two-sided lighting
// although that is on. Learns the record's bound the second time it is asked.
bool MayLightOneSide(WndProp* wp, const RecordHeader& record, WordReader in);

}  // namespace korvala
