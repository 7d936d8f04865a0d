/*
 * Feeds face set records to the renderer and inspects the traced triangles: which vertices they
 * join, in which winding, and with which normal, colour and texture coordinate. A payload is
 * described by a short spelling; Payload turns it into words, and ItemFor works out from the same
 * spelling which value a corner should carry. expectLayout compares the two and also the primitive
 * counts. The tests run such layouts through the draw table, the other vertex paths and the
 * general reader, and then cover polygons, colour runs and statistics.
 */
#include "instance/settings.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using enum FaceTopology;

// A payload is spelt with a letter for each item. N, P and T belong to the next vertex; n and p hold for the face that
// the following vertices complete. k begins a fan's run. Faces are spelt by the numbers of their vertices.
struct Layout {
    std::vector<int> bindings;
    FaceTopology topology;
    std::string items;
    std::string faces;
    // The primitive count the renderer should report, which need not be the number of triangles
    // drawn: two quads are drawn as four triangles, but count as 4 in the table and as 2 in the
    // general reader.
    int counted;
};

// Each item's value is its place in the spelling, so that a traced vertex tells where its attributes came from.
Words Payload(std::string_view items) {
    Words whole, run;
    int vertices = 0;
    // The loop goes one step past the end, where an assumed K flushes the last run.
    for (int place = 0; place <= std::ssize(items); ++place) {
        const char letter = place < std::ssize(items) ? static_cast<char>(std::toupper(items[place])) : 'K';
        // Counting from 2 keeps 0 free for an absent item. Colours store the value in a byte, so a
        // colour's place may be at most 253.
        const auto value = static_cast<float>(place + 2);
        // Vertex i lies at (i, i * i), so x tells its number and no three vertices are in line.
        if (letter == 'V') run.add(Vec3{static_cast<float>(vertices), static_cast<float>(vertices * vertices), 0});
        if (letter == 'N') run.add(Vec3{0, 0, value});
        if (letter == 'T') run.add(TexCoord{value, 0});
        if (letter == 'P') run.add(PackedColor{static_cast<uint8_t>(value), 10, 20, 128});
        vertices += letter == 'V';
        if (letter != 'K' || run.size() == 0) continue;
        // A fan's run starts with its length in words: for nVVV that is 3 + 9 = 12.
        if (items.front() == 'k') whole.add(run.size());
        whole.add(std::exchange(run, Words()));
    }
    return whole;
}

// What a corner should carry: the last such item before it, or before the face's last vertex. 0 when there is none.
int ItemFor(const std::string& items, char letter, int vertex, int lastVertex) {
    const bool perVertex = items.find(letter) != std::string::npos;
    size_t place = items.find('V');
    for (int i = 0; i < (perVertex ? vertex : lastVertex); ++i) place = items.find('V', place + 1);
    // Searching backwards from the vertex finds the item in force there. In "nVVV nVVV nV" the
    // normal of vertex 4 is sought from vertex 5, the last of face 345, at place 8; the n at place
    // 5 gives 5 + 2 = 7.
    place = items.rfind(perVertex ? letter : static_cast<char>(std::tolower(letter)), place);
    return place == std::string::npos ? 0 : static_cast<int>(place) + 2;
}

void ExpectTriangleOfFace(const std::vector<TracedVertex>& triangle, const std::string& face,
                          const std::string& items) {
    ASSERT_EQ(triangle.size(), 3u);
    // The highest number is the vertex that completes the face, wherever it stands in the
    // spelling: 3 for "213", but 2 for "012".
    const int lastVertex = std::ranges::max(face) - '0';
    size_t corners[3];
    for (int i = 0; i < 3; ++i) {
        const TracedVertex& corner = triangle[i];
        const int vertex = static_cast<int>(std::lround(corner.position.x));
        corners[i] = face.find(static_cast<char>('0' + vertex));
        ASSERT_NE(corners[i], std::string::npos) << "vertex " << vertex << " in face " << face;
        const int normal = ItemFor(items, 'N', vertex, lastVertex), colour = ItemFor(items, 'P', vertex, lastVertex);
        EXPECT_NEAR(corner.normalZ, normal, 0.01);
        EXPECT_NEAR(corner.s, ItemFor(items, 'T', vertex, lastVertex), 0.01);
        EXPECT_EQ(corner.colour, colour ? (std::array{colour, 10, 20, 128}) : (std::array{0, 0, 0, 255}));
    }
    // Going round the corners in the face's order rises twice and falls once, whichever corner
    // comes first: places 0, 1, 2 and 1, 2, 0 both give 2. A reversed triangle gives 1.
    const int rises = (corners[0] < corners[1]) + (corners[1] < corners[2]) + (corners[2] < corners[0]);
    EXPECT_EQ(rises, 2) << "face " << face << " is wound the wrong way";
}

class FaceSets : public RendererTest {
protected:
    // Lighting would alter the traced colours, and normalizing the traced normals, which carry
    // places in the spelling.
    FaceSets() { inst->lighting = inst->normalize = 0; }

    Trace draw(FaceTopology topology, int bindings, const Words& payload) {
        return trace(SceneWriter().record(RecordType::FaceSet, static_cast<int>(topology), bindings, payload));
    }

    // Two stray words follow the payload, which are too few for any vertex.
    void expectLayout(const Layout& layout) {
        for (const int bindings : layout.bindings) {
            SCOPED_TRACE(testing::Message() << "bindings " << bindings << ", topology "
                                            << static_cast<int>(layout.topology) << ": " << layout.items);
            const Trace drawn = draw(layout.topology, bindings, Payload(layout.items).add(7, 7));
            std::istringstream faces(layout.faces);
            size_t next = 0;
            for (std::string face; faces >> face;) {
                // A face of n corners is drawn as n - 2 triangles, which must come in the order of
                // the spelling. With no faces spelt, no primitives may be drawn.
                for (size_t i = 2; i < face.size(); ++i, ++next) {
                    ASSERT_LT(next, drawn.primitives.size());
                    ExpectTriangleOfFace(drawn.primitives[next], face, layout.items);
                }
            }
            EXPECT_EQ(drawn.primitives.size(), next);
            EXPECT_EQ(drawn.counted, layout.counted);
            EXPECT_EQ(wp->faceSetStats[static_cast<int>(layout.topology)][bindings].primitives, layout.counted);
        }
    }
};

std::string Times(int count, const std::string& items) {
    return count == 0 ? "" : items + Times(count - 1, items);
}

// In a strip every second triangle names its first two corners in exchanged order, as in 213,
// which keeps the winding the same. In "nVVV nV nV nV" the first normal serves the triangle of
// vertices 0 to 2, and each later n the triangle that its own vertex completes. The trailing "nV"
// under Triangles begins a face that is never completed and must draw nothing.
const std::vector<Layout> kTableLayouts = {
    {{0, 2}, Triangles, "nVVV nVVV nV", "012 345", 2},
    {{0, 2}, TriangleStrip, "nVVV nV nV nV", "012 213 234 435", 4},
    {{0, 2}, TriangleFans, "k nVVV nV nV k nVVV", "012 023 034 567", 4},
    {{0, 2}, Quads, "nVVVV nVVVV", "0123 4567", 4},
    {{1}, Triangles, Times(7, "NV"), "012 345", 2},
    {{1}, TriangleStrip, Times(5, "NV"), "012 213 234", 3},
    {{1}, TriangleFans, "k NV NV NV k NV NV NV NV", "012 345 356", 3},
    {{1}, Quads, Times(8, "NV"), "0123 4567", 4},
    {{4}, Triangles, Times(2, "n PV PV PV"), "012 345", 2},
    {{4}, TriangleStrip, "n PV PV PV n PV n PV", "012 213 234", 3},
    {{4}, Quads, Times(2, "n PV PV PV PV"), "0123 4567", 4},
    {{5}, Triangles, Times(6, "PNV"), "012 345", 2},
    {{5}, TriangleStrip, Times(4, "PNV"), "012 213", 2},
    {{5}, TriangleFans, Times(4, "PNV"), "012 023", 0},
    {{5}, Quads, Times(8, "PNV"), "0123 4567", 4},
    {{5}, QuadStrip, Times(6, "PNV"), "0132 2354", 0},
    {{7}, TriangleStrip, "n PV PV PV PV", "012 213", 2},
    {{8, 10}, Triangles, Times(2, "pn VVV"), "012 345", 2},
    {{8, 10}, Quads, Times(2, "pn VVVV"), "0123 4567", 4},
    {{9}, Triangles, Times(2, "p NV NV NV"), "012 345", 2},
    {{9}, TriangleStrip, "p NV NV NV p NV p NV", "012 213 234", 3},
    {{9}, Quads, Times(2, "p NV NV NV NV"), "0123 4567", 4},
    {{16, 18}, Triangles, Times(2, "n TV TV TV"), "012 345", 2},
    {{16, 18}, TriangleStrip, "n TV TV TV n TV n TV", "012 213 234", 3},
    {{16, 18}, Quads, Times(2, "n TV TV TV TV"), "0123 4567", 4},
    {{17}, Triangles, Times(6, "TNV"), "012 345", 2},
    {{17}, TriangleStrip, Times(5, "TNV"), "012 213 234", 3},
    {{17}, Quads, Times(8, "TNV"), "0123 4567", 4},
    {{20, 22}, Triangles, Times(2, "n PTV PTV PTV"), "012 345", 2},
    {{20, 22}, TriangleStrip, "n PTV PTV PTV n PTV n PTV", "012 213 234", 3},
    {{20, 22}, Quads, Times(2, "n PTV PTV PTV PTV"), "0123 4567", 4},
    {{21}, Triangles, Times(6, "TPNV"), "012 345", 6},
    {{21}, TriangleStrip, Times(4, "TPNV"), "012 213", 4},
    {{21}, TriangleFans, Times(4, "TPNV"), "012 023", 4},
    {{21}, Quads, Times(8, "TPNV"), "0123 4567", 8},
    {{21}, QuadStrip, Times(6, "TPNV"), "0132 2354", 6},
    {{24, 26}, Triangles, Times(2, "p TnV TV TV"), "012 345", 2},
};

TEST_F(FaceSets, TheDrawTableDrawsItsLayoutsAndNoOthers) {
    for (const Layout& layout : kTableLayouts) expectLayout(layout);

    for (const FaceTopology topology : {Triangles, TriangleStrip, Quads, QuadStrip, TriangleFans}) {
        for (int bindings = 0; bindings < 32; ++bindings) {
            const auto covers = [&](const Layout& layout) {
                return layout.topology == topology && std::ranges::count(layout.bindings, bindings) > 0;
            };
            if (std::ranges::none_of(kTableLayouts, covers))
                expectLayout({{bindings}, topology, Times(9, "NV"), "", 0});
        }
    }
    // It looks at the lower of the two texture bits only.
    expectLayout({{0x21}, Triangles, Times(3, "NV"), "012", 1});
}

TEST_F(FaceSets, ExtensionArraysAndImmediateModeDrawWhatVertexArraysDo) {
    ASSERT_TRUE(settings.openglVertexArrayActive && settings.extVertexArrayActive);
    // The switches stay off once cleared: the first pass leaves the extension arrays, the second
    // leaves neither and so takes immediate mode.
    for (int* path : {&settings.openglVertexArrayActive, &settings.extVertexArrayActive}) {
        *path = 0;
        for (const Layout& layout : kTableLayouts) {
            // This keeps bindings 1 and 17, a normal for each vertex without and with texture
            // coordinates.
            if (layout.bindings[0] % 16 == 1) expectLayout(layout);
        }
    }
}

TEST_F(FaceSets, TheGeneralReaderTakesEveryBindingsByte) {
    inst->optimizedRoutines = 0;
    for (int bindings = 0; bindings < 64; ++bindings) {
        // The two low bits place the normals and the next two the colours. Bindings 22 give n = 2
        // and m = 1, so a triangle reads "nTPVTPVTPV" and a strip vertex "TPNV": with n = 2 the
        // normal belongs to the face in separate faces and to the vertex in strips and fans. Here
        // T comes before P, whereas the table has P first for bindings 20 and 22.
        const int n = bindings & 3, m = bindings >> 2 & 3;
        const auto when = [](bool condition, const char* item) { return std::string(condition ? item : ""); };
        const auto face = [&](int corners, bool open) {
            const std::string vertex =
                when(bindings >= 16, "T") + when(m == 1, "P") + when(n == 1 || (n == 2 && open), "N");
            return when(m == 2, "p") + when(n == 0 || (n == 2 && !open), "n") + Times(corners, vertex + "V");
        };
        // With n = 3 one normal holds for the whole record, or for each run of a fan.
        const std::string run = when(n == 3, "n");
        expectLayout({{bindings}, Triangles, run + Times(2, face(3, false)), "012 345", 2});
        expectLayout({{bindings}, Quads, run + Times(2, face(4, false)), "0123 4567", 2});
        expectLayout({{bindings}, TriangleStrip, run + face(5, true), "012 213 234", 3});
        expectLayout({{bindings}, QuadStrip, run + face(6, true), "0132 2354", 3});
        expectLayout(
            {{bindings}, TriangleFans, "k" + run + face(3, true) + "k" + run + face(4, true), "012 345 356", 5});
    }
}

TEST_F(FaceSets, AFanWhoseRunClaimsTooMuchEndsWithThePayload) {
    for (const int optimized : {0, 1}) {
        inst->optimizedRoutines = optimized;
        for (const int claimed : {1000, -1, INT_MAX}) {
            // The leading 0 is an empty run to step over. The next run holds four vertices, which
            // make 2 triangles whatever length it claims.
            EXPECT_EQ(draw(TriangleFans, 1, Words(0, claimed, Payload(Times(4, "NV")))).primitives.size(), 2u);
        }
    }
}

TEST_F(FaceSets, AConcavePolygonIsFilledWithOpaqueColoursAndNoTexture) {
    // The 4 by 4 square has an area of 16, and the notch takes away a triangle of 4 * 3 / 2 = 6,
    // which leaves 10.
    constexpr Vec3 kNotched[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}};
    Words perFace(PackedColor{1, 2, 3, 4}, Vec3{0, 0, 7}), perVertex;
    for (const Vec3 corner : kNotched) {
        perFace.add(corner);
        perVertex.add(PackedColor{static_cast<uint8_t>(corner.x), 2, 3, 4}, Vec3{0, 0, corner.y}, corner);
    }
    for (const auto& [bindings, payload] : {std::pair{0x18, perFace}, {0x0A, perFace}, {0x05, perVertex}}) {
        const Trace drawn = draw(FaceTopology::Polygon, bindings, payload);
        double area = 0;
        for (const auto& t : drawn.primitives) {
            // The area is signed, so a triangle wound the wrong way lowers the sum, and filling
            // the notch raises it.
            area += VecCross(VecSub(t[1].position, t[0].position), VecSub(t[2].position, t[0].position)).z / 2;
        }
        EXPECT_NEAR(area, 10, 0.01);
        EXPECT_EQ(drawn.counted, 1);
        for (const TracedVertex& v : drawn.vertices()) {
            const bool own = bindings == 0x05;
            // With colours per vertex, the red of a corner was set to its x and the z of its
            // normal to its y, so both can be told from the position. The alpha of 4 must come out
            // as 255.
            EXPECT_EQ(v.colour, (std::array{own ? static_cast<int>(std::lround(v.position.x)) : 1, 2, 3, 255}));
            EXPECT_NEAR(v.normalZ, own ? v.position.y : 7, 0.01);
        }
    }
}

TEST_F(FaceSets, ALargePolygonIsFilledAndALargeTangleIsGivenUpAtOnce) {
    constexpr int kCorners = 5001;
    Words gear, tangle;
    for (int corner = 0; corner < kCorners; ++corner) {
        // The angle falls through one full turn, so the corners run clockwise. At 2000 times the
        // angle each step covers about 0.4 of a turn, so the edges of the tangle cut across one
        // another.
        const float angle = -4 * kQuarterTurn * static_cast<float>(corner) / kCorners;
        const float radius = corner % 2 ? 50 : 49;
        gear.add(Vec3{radius * std::cos(angle), radius * std::sin(angle), 0});
        tangle.add(Vec3{radius * std::cos(2000 * angle), radius * std::sin(2000 * angle), 0});
    }
    inst->culling = inst->cullFront = 1;  // it runs clockwise
    EXPECT_NEAR(draw(FaceTopology::Polygon, 3, gear).primitives.size(), kCorners - 2, 10);
    EXPECT_THAT(draw(FaceTopology::Polygon, 3, tangle).primitives, testing::IsEmpty());
}

TEST_F(FaceSets, ColoursDriveWhatTheRecordThatSwitchedThemOnAskedFor) {
    inst->lighting = 1;
    inst->headLightIntensity = 50;
    inst->ambientLight = 0;
    const Words red(PackedColor{200, 0, 0}, Vec3{0, 0, 1}, Vec3{}, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    const Bindings lit{.colours = Colours::PerFace}, emissive{.colours = Colours::PerFace, .emissive = true};
    SceneWriter scene;
    scene.faceSet(Triangles, lit, red).faceSet(Triangles, emissive, red);
    // The material record ends the run, so the last set glows at its full 200. The second set
    // keeps the lit target of the first and shows 200 * 0.5 = 100.
    const Trace drawn = trace(scene.material(Glowing({})).faceSet(Triangles, emissive, red));
    ASSERT_EQ(drawn.primitives.size(), 3u);
    EXPECT_EQ(drawn.primitives[0][0].colour[0], 100);
    EXPECT_EQ(drawn.primitives[1][0].colour[0], 100);
    EXPECT_EQ(drawn.primitives[2][0].colour[0], 200);
}

TEST_F(FaceSets, AreCountedWhileRenderingIsOffUnlessTheirTopologyIsUnknown) {
    inst->renderingEnabled = 0;
    EXPECT_THAT(draw(Triangles, 0, Payload("nVVV")).primitives, testing::IsEmpty());
    const RecordStats& stats = wp->faceSetStats[2][0];
    // The payload of 12 words takes 48 bytes, and the record's header the other 8.
    EXPECT_EQ(std::tuple(stats.count, stats.bytes, stats.primitives), std::tuple(1, 56, 0));

    inst->renderingEnabled = 1;
    EXPECT_THAT(draw(FaceTopology{7}, 0, Payload("nVVV")).primitives, testing::IsEmpty());
    EXPECT_EQ(wp->faceSetStats[7][0].count, 0);
}

}  // namespace
}  // namespace korvala::test
