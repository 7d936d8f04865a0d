// Two-sided lighting makes a software renderer light every vertex twice and treat every triangle on its own, yet it
// changes only faces that show their back. So a large record of triangles is lit from one side wherever the view
// cannot show the back of any of its faces, which leaves the picture as it is.
#pragma once

#include <optional>

#include "instance/instance.h"
#include "render/word_reader.h"

namespace korvala {

// The triangles of a FaceSet of that topology, each vertex `vertexWords` long and ending in its position. Nothing for
// faces of which none has an area, with a corner that is not a number, or that turn too far apart for a view to see
// only fronts; the same holds for the bounds that the records below learn.
std::optional<FacingBound> BoundFacing(FaceTopology topology, int vertexWords, WordReader in);

// The quads of an ElevationGrid, whose points are `pointWords` long and begin with their height. Every quad may be
// split either way.
struct GridShape {
    int columns, rows, pointWords;
    float xSpacing, zSpacing;
};

// True when the matrices, OpenGL's, show no face within the bound from behind. `counterClockwise`: the winding of a
// front face on the screen.
bool ShowsNoBack(const FacingBound& bound, const Mat4& projection, const Mat4& modelView, bool counterClockwise);

// Whether the record may be drawn without two-sided lighting although that is on, once the light model is what the
// record needs. A record learns its bound the second time that it asks.
bool MayLightFaceSetOneSide(WndProp* wp, const RecordHeader& record, FaceTopology topology, int vertexWords,
                            WordReader in);
bool MayLightGridOneSide(WndProp* wp, const RecordHeader& record, const GridShape& grid, WordReader points);

// Two-sided lighting is off while this lives, if it is told so.
class LitFromOneSide {
public:
    explicit LitFromOneSide(bool oneSided);
    ~LitFromOneSide();
    LitFromOneSide(const LitFromOneSide&) = delete;
    LitFromOneSide& operator=(const LitFromOneSide&) = delete;

private:
    bool oneSided_;
};

}  // namespace korvala
