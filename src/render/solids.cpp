/*
 * Turns record payloads into OpenGL calls and adds to the window's primitive count. The cube is
 * sent corner by corner, while cone and cylinder share one routine that stretches unit display
 * lists, choosing parts from a table. The height field is read row by row and sent as one quad
 * strip between each pair of neighbouring rows.
 */
#include "render/solids.h"

#include <span>

#include "instance/record_formats.h"
#include "render/draw_state.h"
#include "render/facing.h"
#include "render/quadrics.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

struct CubeFace {
    Vec3 normal;
    Vec3 corners[4];  // counter-clockwise from outside
};

// Corners lie at plus or minus 1, so multiplying them by half the box's size gives its real
// corners.
constexpr CubeFace kCubeFaces[] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
};

enum class Place { Side, Top, Bottom };

// One row of a part table. The bit is tested against the record's subtype, and the member pointer
// picks the quality setting, so a solid's side and its disks can differ in quality.
struct RoundPart {
    SolidPart bit;
    Place place;
    Quadric shape;
    Flag PluginInstance::*highQuality;
};

constexpr RoundPart kConeParts[] = {
    {kSolidSide, Place::Side, Quadric::Cone, &PluginInstance::coneHQ},
    {kConeBottom, Place::Bottom, Quadric::Disk, &PluginInstance::diskHQ},
};

constexpr RoundPart kCylinderParts[] = {
    {kSolidSide, Place::Side, Quadric::Cylinder, &PluginInstance::cylinderHQ},
    {kCylinderTop, Place::Top, Quadric::Disk, &PluginInstance::diskHQ},
    {kCylinderBottom, Place::Bottom, Quadric::Disk, &PluginInstance::diskHQ},
};

void DrawRoundPart(WndProp* wp, const RoundPart& part) {
    const bool highQuality = wp->This->*part.highQuality;
    if (part.place != Place::Side) glPushMatrix();
    if (part.place == Place::Top) glTranslatef(0, 0, 1);
    // Half a turn about x makes the disk at z = 0 face down, away from the solid.
    if (part.place == Place::Bottom) glRotatef(180, 1, 0, 0);
    glCallList(QuadricList(part.shape, highQuality));
    if (part.place != Place::Side) glPopMatrix();
    wp->primitiveCount += QuadricResolution(highQuality);
}

void DrawRoundSolid(WndProp* wp, std::span<const RoundPart> parts, int chosen, WordReader in) {
    if (!wp->This->renderingEnabled || !in.has(2)) return;
    const float radius = in.real();
    const float height = in.real();
    UsePlainMaterial(wp);

    glPushMatrix();
    // Vertices meet these transforms in reverse order. For height 4, z from 0 to 1 is scaled to 0
    // to 4, shifted to -2 to 2, and then turned onto the y axis.
    glRotatef(-90, 1, 0, 0);  // the lists stand on the z axis
    glTranslatef(0, 0, -height / 2);
    glScalef(radius, radius, height);
    for (const RoundPart& part : parts) {
        if (chosen == kAllParts || (chosen & part.bit)) DrawRoundPart(wp, part);
    }
    glPopMatrix();
}

struct GridHeader {
    int32_t columns, rows;
    float xSpacing, zSpacing;
};

// Takes one point from the reader, height first and then any texture coordinate, leaving it at the
// next column's point.
void SendGridPoint(WordReader& row, bool textured, float x, float z) {
    const float height = row.real();
    if (textured) SendTexCoord(row);
    glVertex3f(x, height, z);
}

}  // namespace

void DrawCube(WndProp* wp, RecordHeader&, WordReader in) {
    if (!wp->This->renderingEnabled || !in.has<Vec3>()) return;
    const Vec3 half = VecScale(in.vec3(), 0.5);
    UsePlainMaterial(wp);

    glBegin(GL_QUADS);
    for (const CubeFace& face : kCubeFaces) {
        glNormal3fv(face.normal.data());
        for (const Vec3& corner : face.corners) glVertex3f(corner.x * half.x, corner.y * half.y, corner.z * half.z);
    }
    glEnd();
    wp->primitiveCount += 2 * std::size(kCubeFaces);
}

void DrawCone(WndProp* wp, RecordHeader& record, WordReader in) {
    DrawRoundSolid(wp, kConeParts, record.subType, in);
}

void DrawCylinder(WndProp* wp, RecordHeader& record, WordReader in) {
    DrawRoundSolid(wp, kCylinderParts, record.subType, in);
}

void DrawElevationGrid(WndProp* wp, RecordHeader& record, WordReader in) {
    const bool textured = record.flags & kGridTextured;
    SetTexturing(wp, textured);
    BlendAsNeeded(wp);
    if (!in.has<GridHeader>()) return;
    const auto grid = in.read<GridHeader>();
    const int pointWords = 1 + (textured ? kTexCoordWords : 0);
    // The product is formed in 64 bits because a huge column count could overflow an int. Once one
    // row is known to fit in the payload, the int product below is in range.
    if (grid.columns <= 0 || grid.rows <= 0 || !in.has(int64_t{grid.columns} * pointWords)) return;
    const int rowWords = grid.columns * pointWords;
    // A short payload limits the grid to its whole rows: 10 declared rows of 6 words with only 45
    // words left give 7.
    const int rows = std::min(grid.rows, in.remaining() / rowWords);
    const GridShape shape{grid.columns, rows, pointWords, grid.xSpacing, grid.zSpacing};
    const LitFromOneSide lit(MayLightGridOneSide(wp, record, shape, in));

    for (int row = 0; row + 1 < rows; ++row) {
        WordReader thisRow = in.block(rowWords);
        // Taking the block has moved the reader on by one row, so this copy starts at the
        // following row and leaves the reader there for the next pass. Inner rows are thus read
        // twice, and 3 rows give 2 strips.
        WordReader nextRow = in;
        glBegin(GL_QUAD_STRIP);
        glNormal3f(0, 1, 0);
        for (int column = 0; column < grid.columns; ++column) {
            const float x = static_cast<float>(column) * grid.xSpacing;
            SendGridPoint(thisRow, textured, x, static_cast<float>(row) * grid.zSpacing);
            SendGridPoint(nextRow, textured, x, static_cast<float>(row + 1) * grid.zSpacing);
        }
        glEnd();
    }
    wp->primitiveCount += grid.columns * rows;
}

}  // namespace korvala
