// An island: a textured height field in a translucent sea, with named cameras and a signpost that is a hyperlink.

#include <algorithm>
#include <cmath>
#include <utility>

#include "samples/props.h"
#include "samples/samples.h"

namespace korvala {
namespace {

constexpr char kTextureFile[] = "terrain.rgb";
constexpr float kExtent = 100;  // of the square, which is centred on the origin; the sea's surface is at y = 0
constexpr int kGridPoints = 193, kTextureSize = 1024;
constexpr float kSeaFloor = -4, kBase = -7;
// Of unit length, near enough, since Sunlight uses it both for distances and for a cosine. The
// directional light has the same direction, so lit objects match the painted ground.
constexpr Vec3 kSun{-0.62f, 0.62f, 0.48f};
constexpr Rgb kInk{0.10f, 0.16f, 0.26f};

float SmoothStep(float from, float to, float value) {
    // from may be the larger: SmoothStep(48, 22, coast) is 0 from 48 outwards, 0.5 at 35 and 1
    // from 22 inwards. The two must differ.
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Smooth, from 0 to 1, with features about one unit across.
float Noise(float x, float z) {
    const int column = static_cast<int>(std::floor(x)), row = static_cast<int>(std::floor(z));
    const float u = SmoothStep(0, 1, x - static_cast<float>(column)), v = SmoothStep(0, 1, z - static_cast<float>(row));
    return std::lerp(std::lerp(Scatter(column, row), Scatter(column + 1, row), u),
                     std::lerp(Scatter(column, row + 1), Scatter(column + 1, row + 1), u), v);
}

// Folding the noise makes crests. Each octave is turned, so that its lattice does not show.
float Ridges(float x, float z) {
    float sum = 0;
    // Six octaves, with weights from 0.5 down to about 0.011. They add up to about 0.93, so the
    // sum stays below 1.
    for (float weight = 0.5f; weight > 0.01f; weight *= 0.47f) {
        const float crest = 1 - std::abs(2 * Noise(x, z) - 1);
        sum += weight * crest * crest;
        // Turns the point by about 37 degrees and doubles its scale. The exchange hands on the old
        // x, because z still needs it after x has changed.
        z = std::exchange(x, 1.6f * x - 1.2f * z + 3) * 1.2f + 1.6f * z;
    }
    return sum;
}

float Height(float x, float z) {
    const float coast = std::hypot(x, z) + 16 * (Noise(x / 17 + 4, z / 17 + 9) - 0.5f);
    // The second factor is 0 at the edge of the square, so the rim lies at kSeaFloor whatever the
    // noise does.
    const float land = SmoothStep(48, 22, coast) * SmoothStep(50, 43, std::max(std::abs(x), std::abs(z)));
    const float mountains = SmoothStep(36, 0, std::hypot(x + 4, z + 7));
    return kSeaFloor + land * (5 + Ridges(x / 20 + 2, z / 20 + 5) * (3 + 24 * mountains));
}

Vec3 Ground(float x, float z, float above = 0) {
    return {x, Height(x, z) + above, z};
}

Vec3 GroundNormal(float x, float z) {
    constexpr float kStep = 0.1f;
    const float here = Height(x, z);
    return VecNormalize({here - Height(x + kStep, z), kStep, here - Height(x, z + kStep)});
}

// A height field is lit as if it were flat, so its relief and its shadows are painted into the texture.
float Sunlight(Vec3 point, Vec3 normal) {
    float clearance = 1;
    // Eight points along the ray, from 0.6 to about 16 away, closer together near the start.
    for (float distance = 0.6f; distance < 25 && clearance > 0; distance *= 1.6f) {
        const Vec3 ray = VecAdd(point, VecScale(kSun, distance));
        // Divided by distance, the clearance is a slope, so a ridge that the ray barely passes
        // gives a part shadow, and shadows have soft edges.
        clearance = std::min(clearance, SmoothStep(-0.05f, 0.12f, (ray.y - Height(ray.x, ray.z)) / distance));
    }
    return clearance * std::max(static_cast<float>(VecDot(normal, kSun)), 0.0f);
}

Rgb GroundColour(float x, float z) {
    constexpr Rgb kDeep{0.05f, 0.22f, 0.42f}, kShallow{0.35f, 0.80f, 0.78f}, kSand{0.95f, 0.88f, 0.66f};
    constexpr Rgb kMeadow{0.50f, 0.68f, 0.28f}, kForest{0.20f, 0.42f, 0.20f}, kRock{0.56f, 0.51f, 0.47f};
    constexpr Rgb kSnow{1, 1, 1}, kShade{0.40f, 0.46f, 0.62f};
    const Vec3 point = Ground(x, z), normal = GroundNormal(x, z);
    const float patches = Noise(x / 3, z / 3) + 0.5f * Noise(x * 1.3f, z * 1.3f) - 0.75f;

    // Each Mix from here on paints over the one before, from the sea bed up to the snow, so their
    // order matters.
    Rgb colour = Mix(Mix(kDeep, kShallow, SmoothStep(kSeaFloor, -0.3f, point.y)), kSand, SmoothStep(-1, 0.1f, point.y));
    colour =
        Mix(colour, Mix(kMeadow, kForest, SmoothStep(1, 6, point.y + 4 * patches)), SmoothStep(0.4f, 0.9f, point.y));
    // Steep ground turns to rock lower down: with normal.y at 0.5 the last term adds 4, and rock
    // begins at height 4 instead of 8, patches aside.
    colour = Mix(colour, kRock, SmoothStep(8, 12, point.y + 3 * patches + 8 * (1 - normal.y)));
    // Snow is the other way about: level ground gets 1.5 added and steep ground less.
    colour = Mix(colour, kSnow, SmoothStep(13, 14.5f, point.y + 3 * patches + 5 * (normal.y - 0.7f)));
    const Rgb light = Mix(kShade, {1, 0.98f, 0.92f}, 1.3f * Sunlight(point, normal));
    return {colour[0] * light[0], colour[1] * light[1], colour[2] * light[2]};
}

// An uncompressed SGI image: a header, then one plane for each of red, green and blue.
std::string TextureFile() {
    constexpr int kMagic = 474, kOneBytePerComponent = 1, kDimensions = 3, kPlanes = 3;
    constexpr size_t kHeaderSize = 512, kPlaneSize = size_t{kTextureSize} * kTextureSize;
    std::string file;
    for (const int field :
         {kMagic, kOneBytePerComponent, kDimensions, kTextureSize, kTextureSize, kPlanes, 0, 0, 0, 255}) {
        // Two bytes each, the high one first: 474 becomes 1, 218. The format has two one-byte
        // fields after the magic number, for compression and component size; the second value, 1,
        // fills them with 0 and 1.
        file += {static_cast<char>(field >> 8), static_cast<char>(field)};
    }
    file.resize(kHeaderSize + kPlanes * kPlaneSize);

    const auto centre = [](size_t texel) {
        return ((static_cast<float>(texel) + 0.5f) / kTextureSize - 0.5f) * kExtent;
    };
    for (size_t texel = 0; texel < kPlaneSize; ++texel) {
        const PackedColor colour = Pack(GroundColour(centre(texel % kTextureSize), centre(texel / kTextureSize)));
        size_t place = kHeaderSize + texel;
        for (const uint8_t component : {colour.red, colour.green, colour.blue}) {
            file[std::exchange(place, place + kPlaneSize)] = static_cast<char>(component);
        }
    }
    return file;
}

void AddGround(SceneWriter& scene) {
    constexpr float kSpacing = kExtent / (kGridPoints - 1);
    Words points;
    for (int row = 0; row < kGridPoints; ++row) {
        for (int column = 0; column < kGridPoints; ++column) {
            const float x = static_cast<float>(column) * kSpacing, z = static_cast<float>(row) * kSpacing;
            // Grid coordinates run from 0 to 100, whereas Height wants the origin in the middle.
            // The texture matrix below brings the same coordinates to the range from 0 to 1.
            points.add(Height(x - kExtent / 2, z - kExtent / 2), TexCoord{x, z});
        }
    }
    scene.material(Glowing({1, 1, 1})).matrix(Placement({-kExtent / 2, 0, -kExtent / 2}));
    scene.textureMatrix(Placement({}, {}, 1 / kExtent)).texture(kTextureFile);
    scene.elevationGrid(kGridPoints, kGridPoints, kSpacing, kSpacing, points, true);

    // The top of this slab lies at -4.1, just under the ground's rim at -4, so the two surfaces do
    // not coincide.
    scene.material(Plastic({0.30f, 0.25f, 0.22f})).matrix(Placement({0, (kSeaFloor + kBase) / 2 - 0.1f, 0}));
    scene.cube({kExtent, kSeaFloor - kBase, kExtent});
}

// Where a walk from the middle of the island first comes down to the beach.
Vec3 Shore(float bearing) {
    Vec3 point = Ground(0, 0);
    // Bearing 0 leads along z, and a quarter turn along x. The walk ends because the ground beyond
    // the coast lies below the sea.
    for (float way = 0; point.y > 0.9f; way += 0.1f) point = Ground(way * std::sin(bearing), way * std::cos(bearing));
    return point;
}

void AddTrees(SceneWriter& scene) {
    scene.material(Plastic({0.10f, 0.33f, 0.16f}));
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const float size = 0.8f + 0.7f * Scatter(attempt, 2);
        const Vec3 tree = Ground((Scatter(attempt, 0) - 0.5f) * kExtent, (Scatter(attempt, 1) - 0.5f) * kExtent);
        const bool wooded = tree.y > 1.8f && tree.y < 7 && Noise(tree.x / 8, tree.z / 8) > 0.45f;
        if (wooded)
            scene.matrix(Placement(Ground(tree.x, tree.z, size / 2))).cone(0.3f * size, 1.2f * size, kSolidSide);
    }
}

void AddVillage(SceneWriter& scene, float bearing) {
    for (int house = 0; house < 14; ++house) {
        // Fourteen houses stand on seven bearings, -3 to 3, in two rows, with the odd ones further
        // inland. Scaling a plot pulls it towards the middle, and Ground then finds its height
        // afresh.
        const int alongShore = house / 2 - 3;
        const Vec3 plot = VecScale(Shore(bearing + 0.06f * static_cast<float>(alongShore)),
                                   0.98 - 0.07 * (house % 2) - 0.05 * Scatter(house, 3));
        const AxisAngle heading{{0, 1, 0}, bearing + Scatter(house, 7)};
        scene.material(Plastic({0.95f, 0.92f, 0.84f})).matrix(Placement(Ground(plot.x, plot.z, 0.2f), heading));
        // The walls reach from 0.2 below the ground at the plot to 0.6 above it, which helps to
        // hide gaps on a slope.
        scene.cube({0.75f, 0.8f, 0.75f});
        scene.material(Plastic({0.78f, 0.27f, 0.16f})).matrix(Placement(Ground(plot.x, plot.z, 0.85f)));
        scene.cone(0.62f, 0.5f);
    }
}

void AddLighthouse(SceneWriter& scene, Vec3 foot) {
    constexpr Rgb kStripes[] = {{0.85f, 0.12f, 0.10f}, {0.97f, 0.97f, 0.95f}};
    const auto at = [&](float height) { return Placement({foot.x, foot.y + height, foot.z}); };
    for (int band = 0; band < 5; ++band) {
        const auto height = static_cast<float>(band);
        // Each band is centred on its height, so the lowest is half buried and the highest ends at
        // 4.5, where the dark disc goes.
        scene.material(Plastic(kStripes[band % 2])).matrix(at(height)).cylinder(0.8f - 0.05f * height, 1);
    }
    scene.material(Glowing({1, 0.9f, 0.4f})).matrix(at(4.9f)).sphere(0.45f);
    scene.material(Plastic(kInk)).matrix(at(4.5f)).cylinder(0.85f, 0.12f).matrix(at(5.55f)).cone(0.7f, 0.6f);
}

void AddSignpost(SceneWriter& scene, Vec3 foot) {
    const Vec3 top{foot.x, foot.y + 6, foot.z};
    // Post, board and text lie between the anchor's begin and end, so each of them carries the
    // link.
    scene.beginAnchor("flow.qsf").material(Plastic({0.45f, 0.30f, 0.18f}));
    AddStick(scene, foot, VecSub(top, {0, 2, 0}), 0.2f);
    // The board sits 0.1 behind the plane of the text, which would otherwise share its depth.
    scene.material(Glowing({1, 0.97f, 0.85f})).beginBillboard(Placement(top)).rectangle(-10, -2.8f, 10, 2.4f, -0.1f);
    scene.endBillboard();
    AddLabel(scene, VecAdd(top, {0, 0.3f, 0}), {"To the whirlwind", "(double-click)"}, 1.8f, {0.05f, 0.2f, 0.75f});
    scene.endAnchor();
}

}  // namespace

Sample TerrainSample() {
    constexpr float kVillageBearing = 0.25f;
    const Vec3 village = Shore(kVillageBearing), lighthouse = Shore(1.15f);
    SceneWriter scene;
    scene.header().background({0.78f, 0.87f, 0.96f});
    scene.cameraName("Island").camera(LookAt({34, 70, 138}, {-2, -9, 4}, 0.7f));
    scene.cameraName("Village").camera(LookAt(VecAdd(village, {-4, 6, 20}), VecAdd(village, {0, 3, -6})));
    scene.cameraName("Lighthouse").camera(LookAt(VecAdd(lighthouse, {15, 5, 10}), VecAdd(lighthouse, {-3, 4, 0})));
    scene.cameraName("North face").camera(LookAt({-38, 24, -58}, {0, 6, -4}));
    scene.cameraName("From above").camera(LookAt({0, 135, 1}, {}));
    scene.light(1, LightKind::Directional,
                {.diffuse = {0.45f, 0.42f, 0.35f, 1}, .position = {kSun.x, kSun.y, kSun.z, 0}});

    AddGround(scene);
    AddTrees(scene);
    AddVillage(scene, kVillageBearing);
    AddLighthouse(scene, lighthouse);
    AddSignpost(scene, Shore(-0.65f));
    // The sea comes last, so that what lies under it has been drawn.
    scene.maxLight(0).material(Glowing({0.10f, 0.48f, 0.75f}, 0.35f)).matrix(Placement({0, kSeaFloor / 2 - 0.1f, 0}));
    // From -4.2 up to 0, and slightly wider than the slab under the ground, so their sides do not
    // coincide.
    scene.cube({kExtent + 0.1f, 0.2f - kSeaFloor, kExtent + 0.1f});
    return {{"terrain.qsf", scene.bytes()}, {kTextureFile, TextureFile()}};
}

}  // namespace korvala
