/*
 * Tests the bound on which way a record's faces look, and the lighting from one side that depends
 * on it. The first tests call BoundFacing and ShowsNoBack directly on raw payloads and judge a
 * passed view by the winding worked out from each triangle's corners. The picture tests then paint
 * the same surface in two ways, as a large record and as small ones or from a display list, and
 * expect no difference. The last one shows that lighting the back is visible at all.
 */
#include "render/facing.h"

#include <random>

#include "render/math.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using enum FaceTopology;

// Squares of a rippled sheet about the origin, each as two triangles of normals and corners, wound counter-clockwise
// as seen from +z. Coloured corners have their colour first.
Words Sheet(int columns, int rows, float half, float ripple, bool coloured = false) {
    Words payload;
    for (int square = 0; square < columns * rows; ++square) {
        for (const auto& [right, up] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
            // Neighbouring squares get equal values for a shared edge, since both divide the same
            // whole number by columns, so the sheet has no cracks.
            const float x = std::lerp(-half, half, static_cast<float>(square % columns + right) / columns);
            const float y = std::lerp(-half, half, static_cast<float>(square / columns + up) / rows);
            if (coloured) payload.add(PackedColor{static_cast<uint8_t>(square % 256), 160, 60});
            // The normal stays (0, 0, 1) although the surface tilts, so the payload's normals say
            // nothing of the ripple. The slope is at most ripple * sqrt 2: 0.3 tilts the faces by
            // up to about 23 degrees, 0.8 by up to about 49.
            payload.add(Vec3{0, 0, 1}, Vec3{x, y, ripple * (std::sin(x) + std::cos(y))});
        }
    }
    return payload;
}

// A strip along x, every triangle of it facing +z.
Words Strip(int squares) {
    Words payload;
    for (int column = 0; column <= squares; ++column) {
        const auto x = static_cast<float>(column);
        // The upper point comes before the lower one, which winds the first triangle, (0, 1), (0,
        // 0), (1, 1), counter-clockwise. 20 squares give 42 points and 40 triangles.
        payload.add(Vec3{0, 0, 1}, Vec3{x, 1, 0}, Vec3{0, 0, 1}, Vec3{x, 0, 0});
    }
    return payload;
}

// A record as the walk hands it over, in host order.
class HostRecord {
public:
    explicit HostRecord(const Words& payload) : bytes_(sizeof(RecordHeader)) {
        const uint32_t length = 4 * payload.size();
        // The length in bytes is stored with its most significant byte first, at bytes 4 to 7,
        // while the payload words below are copied as they are.
        for (int byte = 0; byte < 4; ++byte) bytes_[4 + byte] = static_cast<uint8_t>(length >> (24 - 8 * byte));
        for (const uint32_t word : payload) {
            bytes_.resize(bytes_.size() + 4);
            std::memcpy(&bytes_[bytes_.size() - 4], &word, 4);
        }
    }

    WordReader reader() const { return WordReader(*reinterpret_cast<const RecordHeader*>(bytes_.data())); }

private:
    std::vector<uint8_t> bytes_;
};

Mat4 Perspective(double heightAngle, double closest, double farthest) {
    const auto f = static_cast<float>(1 / std::tan(heightAngle / 2));
    const auto depth = static_cast<float>((farthest + closest) / (closest - farthest));
    const auto w = static_cast<float>(2 * farthest * closest / (closest - farthest));
    // The matrix is stored by columns. The -1 makes w equal to -z, so what lies in front of the
    // eye, at negative z, has a positive w.
    return {f, 0, 0, 0, 0, f, 0, 0, 0, 0, depth, -1, 0, 0, w, 0};
}

Mat4 Orthographic(float half) {
    return {1 / half, 0, 0, 0, 0, 1 / half, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
}

// From the eye towards the target.
Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The up vector must not run along forward, or their cross product vanishes and there is no
    // side.
    const Vec3 forward = VecNormalize(VecSub(target, eye)), side = VecNormalize(VecCross(forward, up));
    const Vec3 top = VecCross(side, forward);
    // The rows are side, top and -forward, written column by column. The eye is moved to the
    // origin before the rotation, which leaves the view looking along -z.
    const Mat4 rotation{side.x, top.x, -forward.x, 0, side.y, top.y, -forward.y, 0,
                        side.z, top.z, -forward.z, 0, 0,      0,     0,          1};
    return MultiplyMatrices(rotation, TranslationMatrix(VecScale(eye, -1)));
}

struct Clip {
    // There is no z, as the winding on the screen follows from x, y and w.
    double x, y, w;
};

Clip ToClip(const Mat4& matrix, Vec3 p) {
    const auto row = [&](int r) {
        return double{matrix[r]} * p.x + double{matrix[4 + r]} * p.y + double{matrix[8 + r]} * p.z + matrix[12 + r];
    };
    return {row(0), row(1), row(3)};
}

// Whether each triangle is wound as a front face on the screen, straight from its corners.
std::vector<bool> FrontsSeen(const Words& payload, FaceTopology topology, const Mat4& projection, const Mat4& modelView,
                             bool counterClockwise) {
    std::vector<Vec3> corners;
    std::vector<float> words;
    for (const uint32_t word : payload) words.push_back(std::bit_cast<float>(word));
    // Each corner has six words, normal first, so positions begin at word 3. Coloured payloads
    // have seven to a corner and do not fit here.
    for (size_t at = 3; at + 3 <= words.size(); at += 6) corners.push_back({words[at], words[at + 1], words[at + 2]});
    const Mat4 matrix = MultiplyMatrices(projection, modelView);
    const bool strip = topology == TriangleStrip;
    std::vector<bool> fronts;
    for (size_t first = 0; first + 2 < corners.size(); first += strip ? 1 : 3) {
        const bool turned = strip && first % 2 == 1;
        // An odd triangle of a strip exchanges its first two corners: at first = 1 they are 2, 1,
        // 3.
        const Clip a = ToClip(matrix, corners[first + turned]), b = ToClip(matrix, corners[first + !turned]),
                   c = ToClip(matrix, corners[first + 2]);
        // This determinant has the sign of the screen winding where w is positive, without a
        // division by w. Corners (0, 0), (1, 0), (0, 1) with w = 1 give 1, which is
        // counter-clockwise.
        const double winding =
            a.x * (b.y * c.w - c.y * b.w) - b.x * (a.y * c.w - c.y * a.w) + c.x * (a.y * b.w - b.y * a.w);
        // A triangle seen exactly edge on gives 0 and counts as no front under either winding.
        fronts.push_back(counterClockwise ? winding > 0 : winding < 0);
    }
    return fronts;
}

TEST(Facing, NoViewThatPassesSeesTheBackOfAnyFace) {
    const struct {
        const char* name;
        FaceTopology topology;
        Words payload;
    } meshes[] = {
        {"a flat sheet", Triangles, Sheet(8, 8, 3, 0)},
        {"a rippled sheet", Triangles, Sheet(12, 12, 3, 0.3f)},
        {"a strip", TriangleStrip, Strip(20)},
    };
    // A fixed seed repeats the same views from run to run, so the number in a failure message
    // leads back to its view.
    std::mt19937 random(7);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    for (const auto& [name, topology, payload] : meshes) {
        const HostRecord record(payload);
        const std::optional<FacingBound> bound = BoundFacing(topology, 6, record.reader());
        ASSERT_TRUE(bound) << name;
        int passed = 0;
        constexpr int kViews = 2000;
        for (int view = 0; view < kViews; ++view) {
            const Vec3 direction =
                VecNormalize(Vec3{static_cast<float>(uniform(-1, 1)), static_cast<float>(uniform(-1, 1)),
                                  static_cast<float>(uniform(-0.3, 1))});
            const Vec3 eye = VecScale(direction, uniform(4, 60));
            Mat4 modelView = LookAt(eye, {static_cast<float>(uniform(-2, 2)), 0, 0}, {0, 1, 0.1f});
            // Mirroring, parallel projection and clockwise fronts come round every 3, 4 and 5
            // views, so every combination occurs within 60. Mirroring and clockwise fronts each
            // turn the winding round and cancel out when they meet.
            if (view % 3 == 0) modelView = MultiplyMatrices(modelView, ScaleMatrix({-1, 1, 1}));
            const Mat4 projection = view % 4 == 0 ? Orthographic(8) : Perspective(uniform(0.3, 1.6), 0.1, 100);
            const bool counterClockwise = view % 5 != 0;
            // A refused view is no failure here, but a passed one must show no back at all. The
            // limits on passed below, 400 and 1600 of 2000, rule out a bound that refuses or
            // passes nearly everything.
            if (!ShowsNoBack(*bound, projection, modelView, counterClockwise)) continue;
            ++passed;
            const std::vector<bool> fronts = FrontsSeen(payload, topology, projection, modelView, counterClockwise);
            EXPECT_EQ(std::ranges::count(fronts, false), 0) << name << ", view " << view;
        }
        // From in front, most views see nothing but fronts; from behind or from the side, none do.
        EXPECT_GT(passed, kViews / 5) << name;
        EXPECT_LT(passed, kViews * 4 / 5) << name;
    }
}

TEST(Facing, FacesThatTurnEveryWayOrAreNotNumbersHaveNoBound) {
    Words folded = Sheet(4, 4, 3, 0);
    // One face against the 32 of the sheet is enough to leave no bound.
    for (const Vec3 corner : {Vec3{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}) folded.add(Vec3{0, 0, 1}, corner);  // turned away
    Words notANumber = Sheet(4, 4, 3, 0);
    notANumber.add(Vec3{0, 0, 1}, Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{kNaN, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0});
    Words flat;
    for (int corner = 0; corner < 30; ++corner) flat.add(Vec3{0, 0, 1}, Vec3{1, 2, 3});
    const struct {
        const char* name;
        Words payload;
        bool bounded;
    } cases[] = {
        {"a sheet", Sheet(4, 4, 3, 0), true},
        {"a sheet with one face turned away", folded, false},
        {"a corner that is not a number", notANumber, false},
        {"faces without area", flat, false},
        {"no whole face", Words(Vec3{0, 0, 1}, Vec3{}), false},
    };
    for (const auto& [name, payload, bounded] : cases) {
        // The temporary HostRecord lives until the end of the whole expression, so its bytes are
        // there while BoundFacing reads them.
        EXPECT_EQ(BoundFacing(Triangles, 6, HostRecord(payload).reader()).has_value(), bounded) << name;
    }
}

// The same sheet as one large record, and as records too small to be lit from one side.
class OneSidedLighting : public RendererTest {
protected:
    static constexpr int kColumns = 40, kRows = 40, kSmallRecord = 100;

    static SceneWriter SheetScene(bool whole, bool mirrored, Bindings bindings) {
        SceneWriter scene = Stage();
        if (mirrored) scene.matrix(ScaleMatrix({-1, 1, 1}));
        const bool coloured = bindings.colours == Colours::PerVertex;
        const Words sheet = Sheet(kColumns, kRows, 6, 0.8f, coloured);
        const std::vector<uint32_t> words(sheet.begin(), sheet.end());
        // A part has to hold whole triangles. Without colours it is 100 * 3 * 6 = 1800 words, so
        // the 3200 triangles of the sheet, 57600 words, become 32 records.
        const size_t part = whole ? words.size() : kSmallRecord * 3 * (coloured ? 7 : 6);
        for (size_t first = 0; first < words.size(); first += part) {
            Words payload;
            for (size_t at = first; at < std::min(first + part, words.size()); ++at) payload.add(words[at]);
            scene.faceSet(Triangles, bindings, payload);
        }
        return scene;
    }

    // The second paint, by which a record has been measured.
    Picture turned(const SceneWriter& scene, AxisAngle rotation) {
        // The list and the rotation left by the previous case must go first, so that the first
        // paint of each scene is from in front.
        inst->displayListValid = false;
        SetOrientation(inst->objectRotation[kSceneObject], {});
        load(scene);
        paint();
        SetOrientation(inst->objectRotation[kSceneObject], AxisToQuat(rotation.axis, rotation.angle));
        paint();
        return paint();
    }
};

TEST_F(OneSidedLighting, ALargeRecordLooksAsItsFacesDoInSmallRecordsFromEverySide) {
    const auto degrees = [](float angle) { return angle * std::numbers::pi_v<float> / 180; };
    constexpr Bindings kColoured{.normals = Normals::PerVertex, .colours = Colours::PerVertex};
    const struct {
        const char* name;
        AxisAngle rotation;
        bool counterClockwise = true, mirrored = false;
        int displayListMode = kNoDisplayList;
        Bindings bindings{.normals = Normals::PerVertex};
    } cases[] = {
        {"from in front", {{0, 1, 0}, 0}},
        {"turned a little", {{0, 1, 0}, degrees(30)}},
        {"nearly edge on", {{0, 1, 0}, degrees(80)}},
        {"just past edge on", {{0, 1, 0}, degrees(100)}},
        {"from behind", {{0, 1, 0}, degrees(180)}},
        {"from below and behind", {{1, 0, 0}, degrees(130)}},
        {"clockwise fronts, from in front", {{0, 1, 0}, 0}, false},
        {"clockwise fronts, from behind", {{0, 1, 0}, degrees(180)}, false},
        {"mirrored, from in front", {{0, 1, 0}, 0}, true, true},
        {"mirrored, from behind", {{0, 1, 0}, degrees(180)}, true, true},
        {"from behind, after the display list was made in front",
         {{0, 1, 0}, degrees(180)},
         true,
         false,
         kCompileAfterDrawing},
        {"coloured corners, from in front", {{0, 1, 0}, 0}, true, false, kNoDisplayList, kColoured},
        {"coloured corners, from behind", {{0, 1, 0}, degrees(180)}, true, false, kNoDisplayList, kColoured},
        {"glowing corners, from behind",
         {{0, 1, 0}, degrees(180)},
         true,
         false,
         kNoDisplayList,
         {.normals = Normals::PerVertex, .colours = Colours::PerVertex, .emissive = true}},
    };
    for (const auto& [name, rotation, counterClockwise, mirrored, displayListMode, bindings] : cases) {
        inst->frontFaceCCW = counterClockwise;
        inst->displayListMode = displayListMode;
        // The small records serve as the reference. The large one must match them whether or not
        // it is lit from one side in this view.
        const Picture small = turned(SheetScene(false, mirrored, bindings), rotation);
        EXPECT_EQ(turned(SheetScene(true, mirrored, bindings), rotation).differences(small), 0) << name;
    }
}

// A grid cannot be cut into small ones without moving its points, so its own display list, made while it is lit
// from both sides, shows what it must look like.
TEST_F(OneSidedLighting, ALargeGridLooksAsItsDisplayListDoesFromEverySide) {
    constexpr int kPoints = 40;
    Words heights;
    for (int point = 0; point < kPoints * kPoints; ++point) {
        // The remainder gives the column and the whole quotient the row, so waves run along both
        // axes.
        heights.add(0.6 * std::sin(point % kPoints * 0.4) + 0.4 * std::cos(point / kPoints * 0.3));
    }
    SceneWriter scene = Stage();
    // 40 points 0.3 apart span 39 * 0.3 = 11.7 units, so starting at -6 puts the grid nearly
    // centred on the origin.
    scene.matrix(Placement({-6, 0, -6})).elevationGrid(kPoints, kPoints, 0.3f, 0.3f, heights);
    const auto degrees = [](float angle) { return angle * std::numbers::pi_v<float> / 180; };
    const struct {
        const char* name;
        AxisAngle rotation;
        bool counterClockwise = true;
    } cases[] = {
        {"from above", {{1, 0, 0}, degrees(80)}},
        {"from above, at a slant", {{1, 0, 0}, degrees(40)}},
        {"from below", {{1, 0, 0}, degrees(-80)}},
        {"from the side", {{1, 0, 0}, 0}},
        {"clockwise fronts, from above", {{1, 0, 0}, degrees(80)}, false},
    };
    for (const auto& [name, rotation, counterClockwise] : cases) {
        inst->frontFaceCCW = counterClockwise;
        inst->displayListMode = kCompileAndReplay;
        const Picture listed = turned(scene, rotation);
        inst->displayListMode = kNoDisplayList;
        EXPECT_EQ(turned(scene, rotation).differences(listed), 0) << name;
    }
}

// Otherwise the comparison above would see nothing.
TEST_F(OneSidedLighting, ShowsOnTheBackOfTheSheet) {
    const AxisAngle behind{{0, 1, 0}, std::numbers::pi_v<float>};
    const SceneWriter scene = SheetScene(false, false, {.normals = Normals::PerVertex});
    const Picture twoSided = turned(scene, behind);
    // The reference has to be painted before this, while both sides are still lit.
    inst->twoSide = 0;
    EXPECT_GT(turned(scene, behind).differences(twoSided, 10), 10'000);
}

}  // namespace
}  // namespace korvala::test
