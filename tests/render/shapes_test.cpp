/*
 * Draws scenes through a trace that records primitives instead of pixels, and checks their
 * positions, colours, order and the renderer's own count. Expected values come from geometry, such
 * as extents, face directions and distances from the centre, so a test does not depend on how a
 * shape is divided. Settings are written straight into the instance before a trace and stay in
 * force for later traces of the same test.
 */
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using Colour = std::array<int, 4>;
using Shapes = RendererTest;

TEST_F(Shapes, SolidsHaveTheirSizeTheirChosenPartsAndFaceOutwards) {
    inst->diskHQ = 0;  // a hexagon, whose corners point along z
    // A hexagon with corners at distance 2 along z reaches only 2 * cos(30 degrees) = sqrt(3)
    // along x.
    const float flat = std::sqrt(3.0f);
    // The counts add up by part: a cap is 6, so the cylinder's side is 32 - 12 = 20, and the cone
    // has the same side and one cap, 26.
    const struct {
        SceneWriter scene;
        Vec3 low, high;
        int counted;
    } cases[] = {
        {SceneWriter().cube({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}, 12},
        {SceneWriter().cylinder(2, 6), {-2, -3, -2}, {2, 3, 2}, 32},
        {SceneWriter().cylinder(2, 6, kCylinderTop), {-flat, 3, -2}, {flat, 3, 2}, 6},
        {SceneWriter().cylinder(2, 6, kCylinderBottom), {-flat, -3, -2}, {flat, -3, 2}, 6},
        {SceneWriter().cone(2, 6), {-2, -3, -2}, {2, 3, 2}, 26},
        {SceneWriter().cone(2, 6, kConeBottom), {-flat, -3, -2}, {flat, -3, 2}, 6},
        {SceneWriter().sphere(2), {-2, -2, -2}, {2, 2, 2}, 200},
    };
    for (const auto& [scene, low, high, counted] : cases) {
        const Trace drawn = trace(scene);
        EXPECT_THAT(drawn.extent(), AreAt({low, high}));
        EXPECT_EQ(drawn.counted, counted);
        for (const auto& t : drawn.primitives) {
            // The solids are centred on the origin, so a face that looks outwards has a normal
            // pointing the same way as its corners. The small tolerance lets triangles without
            // area pass.
            const Vec3 facing = VecCross(VecSub(t[1].position, t[0].position), VecSub(t[2].position, t[0].position));
            EXPECT_GE(VecDot(facing, t[0].position), -0.001);
        }
    }
    for (const Vec3 point : trace(SceneWriter().cone(2, 6)).positions()) {
        // The product is 0 if a point lies on the axis or is not above the middle. Only the tip
        // may be higher.
        EXPECT_NEAR(std::hypot(point.x, point.z) * std::max(point.y, 0.0f), 0, 0.01) << "the tip is up";
    }
}

TEST_F(Shapes, AGridJoinsTheWholeRowsThatItHas) {
    const Words heights(0.0, 1.0, 2.0, 3.0, 4.0, 5.0);
    for (const int rows : {2, INT_MAX}) {
        // The extra 9.0 begins a third row that is not complete, so it is left out even when
        // INT_MAX rows are announced. Columns are 1 apart and rows 2.
        const Trace drawn = trace(SceneWriter().elevationGrid(3, rows, 1, 2, Words(heights, 9.0)));
        EXPECT_EQ(drawn.primitives.size(), 4u);
        EXPECT_EQ(drawn.counted, 6);
        EXPECT_THAT(drawn.extent(), AreAt({{0, 0, 0}, {2, 5, 2}}));
        // A row adds 3 to the height over a distance of 2, hence 1.5 for each unit of z.
        for (const Vec3 p : drawn.positions()) EXPECT_NEAR(p.y, p.x + 1.5 * p.z, 0.01);
    }

    Words points;
    // Texture coordinates are derived from the height, so a vertex that took those of its
    // neighbour would be noticed below.
    for (const float height : {0, 1, 2, 3}) points.add(height, TexCoord{height + 10, height + 20});
    const auto vertices = trace(SceneWriter().elevationGrid(2, 2, 1, 1, points, true)).vertices();
    EXPECT_EQ(vertices.size(), 6u);
    for (const TracedVertex& v : vertices)
        EXPECT_THAT((Vec3{v.s - 10, v.t - 20, v.position.y}), IsAt(VecScale({1, 1, 1}, v.position.y)));
}

TEST_F(Shapes, LinesAreSegmentsBetweenTheirVertices) {
    constexpr Vec3 a{0, 0, 0}, b{5, 0, 0}, c{5, 5, 0}, d{0, 5, 1};
    Words payload;
    // Red repeats the x of the vertex, and the normal is a value that no vertex has as its
    // position. Reading a vertex at the wrong offset thus shows in the colour or the position.
    for (const Vec3 v : {a, b, c, d}) payload.add(PackedColor{static_cast<uint8_t>(v.x), 9, 9}, Vec3{7, 7, 7}, v);
    const std::pair<LineTopology, std::vector<Vec3>> cases[] = {{LineTopology::Lines, {a, b, c, d}},
                                                                {LineTopology::Strip, {a, b, b, c, c, d}},
                                                                {LineTopology::Loop, {a, b, b, c, c, d, d, a}},
                                                                {LineTopology{5}, {}}};
    for (const auto& [topology, ends] : cases) {
        const Trace drawn = trace(SceneWriter().lineSet(topology, {Normals::PerVertex, Colours::PerVertex}, payload));
        EXPECT_THAT(drawn.positions(), AreAt(ends));
        // The count is the number of vertices less one for each known topology, although Lines
        // draws two segments here and Loop four. An unknown topology draws and counts nothing.
        EXPECT_EQ(drawn.counted, ends.empty() ? 0 : 3);
        for (const TracedVertex& v : drawn.vertices()) EXPECT_NEAR(v.colour[0], v.position.x, 0.01);
    }
}

TEST_F(Shapes, LinesAndPointsGlowInTheMaterialsColourAndGiveItBack) {
    inst->ambientLight = 0;
    // With no ambient light and the headlight at 50, a face towards the viewer gets half its
    // diffuse colour.
    inst->headLightIntensity = 50;
    const Words segment(Vec3{}, Vec3{1, 0, 0});
    SceneWriter scene;
    scene.material({.diffuse = {0.8f, 0.8f, 0.8f, 0.2f}, .emission = {0.4f, 0, 0, 1}});
    scene.lineSet(LineTopology::Lines, {}, segment).pointSet({}, Words(Vec3{})).rectangle(0, 0, 1, 1);
    scene.pointSet({Normals::PerVertex, Colours::PerFace}, Words(PackedColor{0, 200, 0}, Vec3{0, 0, 1}, Vec3{}));
    const auto drawn = trace(scene).primitives;
    ASSERT_EQ(drawn.size(), 5u);
    // Without a normal the whole diffuse colour is added to the emission: red is 0.4 + 0.8, cut
    // off at 255, and the others are 0.8 * 255 = 204.
    EXPECT_EQ(drawn[0][0].colour, (Colour{255, 204, 204, 51}));
    EXPECT_EQ(drawn[1][0].colour, (Colour{255, 204, 204, 51}));
    // The rectangle is lit as usual again: red is 0.4 + 0.4 = 0.8, or 204, and green 0.4, or 102.
    // If the glow had stayed in the material, it would look like the line before it.
    EXPECT_EQ(drawn[2][0].colour, (Colour{204, 102, 102, 51}));
    EXPECT_EQ(drawn[4][0].colour, (Colour{102, 100, 0, 255})) << "a point with a normal is lit";
}

class Particles : public RendererTest {
protected:
    Particles() { inst->sphereMode = kSpherePoint; }

    static std::vector<int> Alphas(const Trace& drawn) {
        std::vector<int> alphas;
        // Trails are the primitives with two vertices; the particles themselves are points here
        // and are left out.
        for (const auto& line : drawn.primitives) {
            if (line.size() == 2) alphas.insert(alphas.end(), {line[0].colour[3], line[1].colour[3]});
        }
        return alphas;
    }
};

TEST_F(Particles, PolyhedraAreRegularAndFaceOutwards) {
    // The inradius is for corners at distance 1. Faces with more than three corners are split, so
    // the hexahedron has 6 * 2 triangles and the dodecahedron 12 * 3. Mode 99 is unknown and draws
    // nothing.
    const struct {
        int mode, triangles;
        float inradius;
    } solids[] = {{kSphereTetrahedron, 4, 0.3333f},   {kSphereOctahedron, 8, 0.5774f},
                  {kSphereHexahedron, 12, 0.5774f},   {kSphereIcosahedron, 20, 0.7947f},
                  {kSphereDodecahedron, 36, 0.7947f}, {99, 0, 0}};
    constexpr Vec3 kCentre{5, 6, 7};
    for (const auto& [mode, triangles, inradius] : solids) {
        SCOPED_TRACE(mode);
        inst->sphereMode = mode;
        const Trace drawn = trace(SceneWriter().particles(0, 0, Words(10.0, kCentre)));
        EXPECT_EQ(std::ssize(drawn.primitives), triangles);
        EXPECT_EQ(drawn.counted, triangles);
        Vec3 closure;
        for (const auto& t : drawn.primitives) {
            const Vec3 area = VecCross(VecSub(t[1].position, t[0].position), VecSub(t[2].position, t[0].position));
            const Vec3 corner = VecSub(t[0].position, kCentre);
            // The area vectors of a closed surface add up to zero; a missing or reversed triangle
            // leaves a remainder.
            closure = VecAdd(closure, area);
            EXPECT_NEAR(VecLength(corner), 10, 0.01);
            // This is the signed distance of the face's plane from the centre, 3.333 for the
            // tetrahedron of radius 10. It is positive only if the face looks outwards.
            EXPECT_NEAR(VecDot(VecNormalize(area), corner), 10 * inradius, 0.01);
            EXPECT_NEAR(t[0].normalZ, VecNormalize(area).z, 0.01);
        }
        EXPECT_THAT(closure, IsAt({}, 0.1f));
    }
}

TEST_F(Particles, CarryTheirOwnRadiiColoursAndScalarsAndAreFilteredWithTheirTrails) {
    inst->sphereMode = kSphereOctahedron;
    inst->lighting = 0;
    // The order is radius, scalars, colour, trail length, position and trail points. The word
    // after the first radius occurs once and holds the number of scalars, 2, in its second byte.
    Words payload(1.0, 2 << 8, 9.0, 0.2, PackedColor{1, 0, 0}, 1, Vec3{0, 0, 0}, Vec3{0, 0, 5});
    payload.add(2.0, 9.0, 0.5, PackedColor{2, 0, 0}, 0, Vec3{0, 10, 0});
    payload.add(3.0, 9.0, 0.8, PackedColor{3, 0, 0}, 2, Vec3{0, 20, 0}, Vec3{0, 20, 1}, Vec3{0, 20, 2});
    payload.add(4.0, 9.0, 0.5, PackedColor{4, 0, 0}, 2, Vec3{0, 30, 0}, Vec3{0, 30, 1});  // cut short
    SceneWriter scene;
    scene.particles(kParticleRadii | kParticleColours | kParticleScalars | kParticleTrailLengths, 0, payload);

    inst->sphereFilterValue = 0.5;
    // Keeping at least 0.5 leaves particles 2 and 3, from 10 - 2 = 8 to 20 + 3 = 23, with 8 + 8
    // faces and 2 trail segments. Keeping at most 0.5 leaves 1 and 2, so the limit itself passes
    // both ways. Index 2 is beyond the scalars and filters nothing: 3 * 8 + 3 = 27. The particle
    // that is cut short is missing each time.
    const struct {
        int index, mode;
        float lowest, highest;
        int counted, firstColour;
    } filters[] = {{1, kKeepAtLeast, 8, 23, 18, 2}, {1, kKeepAtMost, -1, 12, 17, 1}, {2, kKeepAtLeast, -1, 23, 27, 1}};
    for (const auto& filter : filters) {
        inst->sphereFilterIndex = filter.index;
        inst->sphereFilterMode = filter.mode;
        const Trace drawn = trace(scene);
        EXPECT_NEAR(drawn.extent()[0].y, filter.lowest, 0.01);
        EXPECT_NEAR(drawn.extent()[1].y, filter.highest, 0.01);
        EXPECT_EQ(drawn.counted, filter.counted);
        EXPECT_EQ(drawn.vertices().at(0).colour[0], filter.firstColour);
    }
    EXPECT_EQ(inst->sphereScalarCount, 2);
}

TEST_F(Particles, TrailsFadeAsTheUserChose) {
    Words payload(1.0, PackedColor{9, 9, 9, 50}, Vec3{});
    for (const uint8_t i : {1, 2, 3, 4}) payload.add(PackedColor{9, 9, 9, i}, Vec3{static_cast<float>(i), 0, 0});
    const SceneWriter scene = SceneWriter().particles(kParticleColours | kTrailColours, 4, payload);
    // Rising alpha grows by a quarter of 255 for each trail point, from 0 at the first to 191 at
    // the fourth. With illuminated lines it is one step ahead, from 64 to 255, and the end at the
    // particle keeps the particle's own 50.
    const struct {
        int transparency, illuminated;
        std::vector<int> alphas;  // at both ends of each segment
    } cases[] = {
        {kTrailOwnAlpha, 0, {50, 1, 1, 2, 2, 3, 3, 4}},
        {kTrailConstantAlpha, 0, std::vector(8, 128)},
        {kTrailRisingAlpha, 0, {0, 0, 0, 64, 64, 128, 128, 191}},
        {kTrailFallingAlpha, 0, {255, 255, 255, 191, 191, 127, 127, 64}},
        {kTrailRisingAlpha, 1, {50, 64, 64, 128, 128, 191, 191, 255}},
    };
    for (const auto& [transparency, illuminated, alphas] : cases) {
        inst->trailTransparency = transparency;
        inst->illuminateLines = illuminated;
        EXPECT_EQ(Alphas(trace(scene)), alphas);
    }
    // Transparency and illumination stay as the last case left them. With sorting, the end at the
    // particle is 0 instead of 50, and the order of the segments is not of interest.
    inst->sortTransparency = 1;
    EXPECT_THAT(Alphas(trace(scene)), testing::UnorderedElementsAre(0, 64, 64, 128, 128, 191, 191, 255));
}

TEST_F(Particles, SortedTrailsGoFromBackToFrontHoweverSmallTheScene) {
    // The depths differ by fractions of a unit, so a sort that rounded them to whole numbers would
    // lose the order.
    inst->illuminateLines = inst->sortTransparency = 1;
    const SceneWriter scene = SceneWriter().particles(
        0, 2,
        Words(1.0, Vec3{0, 0, 0.3f}, Vec3{1, 0, 0.1f}, Vec3{2, 0, 0}, Vec3{3, 0, 0.4f}, Vec3{4, 0, 0.2f}, Vec3{}));
    const auto starts = [&] {
        std::vector<long> xs;
        for (const auto& line : trace(scene).primitives) {
            if (line.size() == 2) xs.push_back(std::lround(line[0].position.x));
        }
        return xs;
    };
    // The x of its start names a segment. Their middles lie at z = 0.05 for 1, 0.1 for 4, 0.2 for
    // 0 and 0.3 for 3, and the viewer looks from positive z, so the smallest comes first.
    EXPECT_THAT(starts(), testing::ElementsAre(1, 4, 0, 3));
    // Half a turn about y puts the back in front and so reverses the order.
    inst->objectRotation[0].orientation = {0, 1, 0, 0};
    EXPECT_THAT(starts(), testing::ElementsAre(3, 0, 4, 1));
    EXPECT_EQ(wp->lightAxis, -3);
    inst->haloedLines = 1;
    // Halos need two passes over the complete sorted list, rather than two drawings of one segment
    // after another.
    EXPECT_THAT(starts(), testing::ElementsAre(3, 0, 4, 1, 3, 0, 4, 1));
}

TEST_F(Particles, DisksFaceTheViewerWhereTheirMatrixPutsThemAndLeaveItInForce) {
    inst->sphereMode = kSphereDisk;
    SceneWriter scene;
    // The turn takes (1, 0, 0) to (0, 0, -1), and the shift then to (0, 0, -7).
    scene.matrix(Placement({0, 0, -6}, {{0, 1, 0}, kQuarterTurn})).particles(0, 0, Words(2.0, Vec3{1, 0, 0}));
    // The point uses the same coordinates after the disk. If drawing the disk had lost the matrix,
    // the point would land at z = 0 and widen the extent.
    const Trace drawn = trace(scene.pointSet({}, Words(Vec3{1, 0, 0})));
    const float flat = std::sqrt(3.0f);
    EXPECT_THAT(drawn.extent(), AreAt({{-2, -flat, -7}, {2, flat, -7}}));
    EXPECT_EQ(drawn.counted, 6 + 1);
}

TEST_F(Particles, CullTheirOwnBacksOnly) {
    inst->sphereMode = kSphereOctahedron;
    inst->sphereCulling = 1;
    SceneWriter scene;
    // The rectangle runs from right to left and so shows its back. Four of the octahedron's eight
    // faces are culled, but both triangles of the rectangle must remain.
    scene.matrix(Placement({}, {{0, 1, 0}, 0.3f})).sphere(1).rectangle(1, 0, 0, 1);
    EXPECT_EQ(trace(scene).primitives.size(), 4u + 2);
}

}  // namespace
}  // namespace korvala::test
