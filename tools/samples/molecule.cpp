// The default sample: a stretch of DNA, with its bases as balls and sticks between two backbones. Lengths are in
// angstroms.

#include <algorithm>
#include <cmath>

#include "samples/props.h"
#include "samples/samples.h"

namespace korvala {
namespace {

// One letter for each base pair, read along the first strand; the second strand takes the
// partners. Each letter must have an entry in kBases, because BaseOf dereferences whatever its
// search returns.
constexpr std::string_view kSequence = "GATTACAGCTGACGTCATGC";
// Ten base pairs make a full turn, 33.8 along the axis, so the twenty letters make about two
// turns.
constexpr float kRise = 3.38f, kTwist = kTurn / 10;              // from one base pair to the next
// Bonds are not listed in the tables: atoms closer than these limits get joined.
constexpr float kBondLength = 1.6f, kHydrogenBondLength = 3.1f;  // at most
// The angle is about 107 degrees from x towards y. With the other strand mirrored, the backbones
// are some 146 degrees apart on one side and 214 on the other, which leaves one groove narrower
// than the other.
constexpr float kBackboneRadius = 8.6f, kBackboneAngle = 1.87f, kTubeRadius = 1.0f;
constexpr float kTilt = 0.42f;  // of the helix, from the horizontal

constexpr Rgb kCarbon{0.80f, 0.82f, 0.85f}, kNitrogen{0.22f, 0.42f, 1.0f}, kOxygen{0.98f, 0.20f, 0.18f};
constexpr Rgb kPhosphorus{1.0f, 0.95f, 0.80f};
constexpr Rgb kStrandColours[] = {{1.0f, 0.52f, 0.10f}, {0.08f, 0.68f, 0.78f}};

// In the plane of its base pair, with the axis of the helix at the origin.
struct Atom {
    char element;
    float x, y;
};

struct Base {
    char letter, partner;
    const char* name;
    Rgb colour;
    // The order matters, since the points become a polygon. The two-ringed bases list only their
    // rim; the bond that both rings share is found by distance.
    std::vector<Atom> outline;  // of its rings, from the atom that holds on to the backbone
    std::vector<Atom> sideAtoms;
};

// clang-format off
const Base kBases[] = {
    {'A', 'T', "Adenine", {0.35f, 0.85f, 0.40f},
     {{'N', -1.29f, 4.50f}, {'C', 0.02f, 4.90f}, {'N', 0.88f, 3.90f}, {'C', 0.07f, 2.77f}, {'C', 0.37f, 1.40f},
      {'N', -0.67f, 0.53f}, {'C', -1.91f, 1.02f}, {'N', -2.32f, 2.29f}, {'C', -1.27f, 3.12f}},
     {{'N', 1.61f, 0.91f}}},
    {'T', 'A', "Thymine", {1.0f, 0.40f, 0.55f},
     {{'N', -1.28f, 4.50f}, {'C', -0.02f, 5.06f}, {'C', 1.11f, 4.34f}, {'C', 0.99f, 2.90f}, {'N', -0.30f, 2.41f},
      {'C', -1.46f, 3.14f}},
     {{'O', -2.56f, 2.61f}, {'O', 1.94f, 2.12f}, {'C', 2.47f, 4.96f}}},
    {'G', 'C', "Guanine", {1.0f, 0.85f, 0.25f},
     {{'N', -1.29f, 4.55f}, {'C', 0.02f, 4.96f}, {'N', 0.87f, 3.97f}, {'C', 0.07f, 2.83f}, {'C', 0.42f, 1.46f},
      {'N', -0.70f, 0.64f}, {'C', -2.00f, 1.09f}, {'N', -2.34f, 2.36f}, {'C', -1.27f, 3.18f}},
     {{'O', 1.55f, 0.96f}, {'N', -2.95f, 0.14f}}},
    {'C', 'G', "Cytosine", {0.68f, 0.52f, 1.0f},
     {{'N', -1.29f, 4.54f}, {'C', -0.02f, 5.07f}, {'C', 1.06f, 4.28f}, {'C', 0.84f, 2.87f}, {'N', -0.39f, 2.34f},
      {'C', -1.47f, 3.16f}},
     {{'O', -2.63f, 2.71f}, {'N', 1.88f, 2.03f}}},
};
// clang-format on

constexpr Atom kSugarCarbon{'C', -2.48f, 5.37f};

const Base& BaseOf(char letter) {
    return *std::ranges::find(kBases, letter, &Base::letter);
}

// Where a point of a base pair's plane lies in the scene. The second strand mirrors the first, and a step is the
// number of a base pair, which may have a fraction.
Vec3 InHelix(int strand, float step, float x, float y) {
    if (strand == 1) y = -y;
    // The middle of the sequence falls on the origin: with 20 letters, step 0 lies at -32.11 along
    // the axis and step 19 at 32.11.
    const float along = (step - (kSequence.size() - 1) / 2.0f) * kRise;
    // The point is first turned about the axis by the twist of its step; the return line then
    // tilts the axis in the xy plane.
    const float up = x * std::cos(step * kTwist) - y * std::sin(step * kTwist);
    const float front = x * std::sin(step * kTwist) + y * std::cos(step * kTwist);
    return {along * std::cos(kTilt) - up * std::sin(kTilt), along * std::sin(kTilt) + up * std::cos(kTilt), front};
}

Vec3 OnBackbone(int strand, float step, float radius = kBackboneRadius) {
    return InHelix(strand, step, radius * std::cos(kBackboneAngle), radius * std::sin(kBackboneAngle));
}

struct Ball {
    Vec3 position;
    float radius;
    Rgb colour;
};

struct PlacedAtom {
    char element;
    Vec3 position;
};

// The order is a contract with AddBase: the outline first, so that atoms[i] is a corner of the
// plate for i below outline.size(), and the sugar carbon last, so that back() finds it.
std::vector<PlacedAtom> PlaceAtoms(const Base& base, int strand, float step) {
    std::vector<PlacedAtom> atoms;
    for (const auto& group : {base.outline, base.sideAtoms, {kSugarCarbon}}) {
        for (const Atom& atom : group) atoms.push_back({atom.element, InHelix(strand, step, atom.x, atom.y)});
    }
    return atoms;
}

bool Within(const PlacedAtom& a, const PlacedAtom& b, float distance) {
    return VecLength(VecSub(a.position, b.position)) < distance;
}

std::vector<PlacedAtom> AddBase(SceneWriter& scene, std::vector<Ball>& balls, const Base& base, int strand,
                                float step) {
    std::vector<PlacedAtom> atoms = PlaceAtoms(base, strand, step);
    // The plate's normal, along the axis of the helix, comes before its corners. Mirroring
    // reverses the sense in which the outline runs, so the second strand needs the opposite sign.
    Words plate(VecScale(Vec3{std::cos(kTilt), std::sin(kTilt), 0}, strand == 0 ? -1 : 1));
    for (size_t i = 0; i < base.outline.size(); ++i) plate.add(atoms[i].position);
    scene.material(Plastic(base.colour, 1, 0.3f)).matrix(kIdentity).faceSet(FaceTopology::Polygon, {}, plate);

    for (size_t i = 0; i < atoms.size(); ++i) {
        const char element = atoms[i].element;
        balls.push_back({atoms[i].position, 0.46f, element == 'C' ? kCarbon : element == 'N' ? kNitrogen : kOxygen});
        // Taking only earlier atoms tests each pair once. In adenine the fourth and the ninth atom
        // are about 1.4 apart and get a stick, which closes both rings.
        for (size_t j = 0; j < i; ++j) {
            if (Within(atoms[i], atoms[j], kBondLength)) AddStick(scene, atoms[i].position, atoms[j].position, 0.27f);
        }
    }
    AddStick(scene, atoms.back().position, OnBackbone(strand, step), 0.34f);
    return atoms;
}

void AddBasePairs(SceneWriter& scene, std::vector<Ball>& balls) {
    Words hydrogenBonds;
    for (size_t pair = 0; pair < kSequence.size(); ++pair) {
        const Base& base = BaseOf(kSequence[pair]);
        const auto left = AddBase(scene, balls, base, 0, static_cast<float>(pair));
        const auto right = AddBase(scene, balls, BaseOf(base.partner), 1, static_cast<float>(pair));
        for (const PlacedAtom& a : left) {
            for (const PlacedAtom& b : right) {
                // Only nitrogen and oxygen take part. The limit lets through two bonds between A
                // and T and three between G and C; the next closest pairs are more than 3.5 apart.
                if (a.element == 'C' || b.element == 'C' || !Within(a, b, kHydrogenBondLength)) continue;
                hydrogenBonds.add(a.position, b.position);
            }
        }
    }
    scene.material(Plastic({0.8f, 0.85f, 0.9f})).matrix(kIdentity).lineSet(LineTopology::Lines, {}, hydrogenBonds);
}

void AddBackbone(SceneWriter& scene, std::vector<Ball>& balls, int strand) {
    constexpr int kRingsPerStep = 8, kSides = 16;
    constexpr int kRings = kRingsPerStep * static_cast<int>(kSequence.size());
    const auto stepOf = [](int ring) { return static_cast<float>(ring) / kRingsPerStep - 0.5f; };

    scene.material(Plastic(kStrandColours[strand], 1, 0.7f)).matrix(kIdentity);
    for (int side = 0; side < kSides; ++side) {
        Words strip;
        for (int ring = 0; ring <= kRings; ++ring) {
            const Vec3 centre = OnBackbone(strand, stepOf(ring));
            const Vec3 outward = VecNormalize(VecSub(centre, OnBackbone(strand, stepOf(ring), 0)));
            // Square to both the tube's direction and outward, so that outward and across span the
            // circle of the ring.
            const Vec3 across = VecNormalize(VecCross(VecSub(OnBackbone(strand, stepOf(ring + 1)), centre), outward));
            // Each strip zigzags between two edges, and its neighbour computes the shared edge
            // again, so the strips meet. Edge 16 comes to a full turn and closes the tube.
            for (const int edge : {side, side + 1}) {
                const float angle = kTurn * static_cast<float>(edge) / kSides;
                const Vec3 normal = VecAdd(VecScale(outward, std::cos(angle)), VecScale(across, std::sin(angle)));
                strip.add(normal, VecAdd(centre, VecScale(normal, kTubeRadius)));
            }
        }
        scene.faceSet(FaceTopology::TriangleStrip, {.normals = Normals::PerVertex}, strip);
    }
    // One ball halfway between neighbouring base pairs and one at each end, 21 in all. With radius
    // 1.3 against the tube's 1, the end balls cover its open ends.
    for (int ring = 0; ring <= kRings; ring += kRingsPerStep) {
        balls.push_back({OnBackbone(strand, stepOf(ring)), 1.3f, Mix(kStrandColours[strand], kPhosphorus, 0.35f)});
    }
}

void AddBalls(SceneWriter& scene, const std::vector<Ball>& balls) {
    Words particles;
    for (const Ball& ball : balls) particles.add(ball.radius, Pack(ball.colour), ball.position);
    scene.material(Plastic({1, 1, 1}, 1, 0.7f)).matrix(kIdentity);
    scene.particles(kParticleRadii | kParticleColours, 0, particles);
}

void AddCaptions(SceneWriter& scene) {
    AddLabel(scene, {-21, 18, 0}, {"DNA"}, 6, {0.95f, 0.96f, 1});
    AddLabel(scene, {-21, 14.5f, 0}, {"Drag to turn it.", "Right-click for the menu."}, 1.7f, {0.6f, 0.68f, 0.8f});
    float y = -11;
    // The names take the colours of the plates and so serve as their key. y drops before each use:
    // -13.7, -16.4, -19.1, -21.8.
    for (const Base& base : kBases) AddLabel(scene, {25, y -= 2.7f, 0}, {base.name}, 2, base.colour);
}

}  // namespace

Sample MoleculeSample() {
    constexpr float kLens = 0.5f;
    SceneWriter scene;
    scene.header().background({0.04f, 0.06f, 0.11f});
    scene.cameraName("Side").camera(LookAt({0, 0, 112}, {}, kLens));
    scene.cameraName("Base pairs").camera(LookAt({16, 14, 34}, {}, kLens));
    // Step 34 lies past the last pair, 82.81 from the middle, so the camera looks down the axis
    // from outside the helix.
    scene.cameraName("Along the axis").camera(LookAt(InHelix(0, 34, 0, 0), {}, kLens));
    scene.light(1, LightKind::Directional, {.diffuse = {0.35f, 0.32f, 0.26f, 1}, .position = {-0.5f, 0.9f, 0.4f, 0}});
    scene.light(2, LightKind::Directional,
                {.diffuse = {0.15f, 0.22f, 0.40f, 1}, .specular = {0, 0, 0, 1}, .position = {0.6f, -0.6f, -0.5f, 0}});

    std::vector<Ball> balls;
    AddBasePairs(scene, balls);
    for (const int strand : {0, 1}) AddBackbone(scene, balls, strand);
    // The calls above add to balls, so they have to come before the single particle record is
    // written.
    AddBalls(scene, balls);
    AddCaptions(scene);
    return {{"molecule.qsf", scene.bytes()}};
}

}  // namespace korvala
