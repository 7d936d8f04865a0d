// The samples that need image files: a still image, and a scene with textures. The pictures are computed.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "output/output.h"
#include "samples/samples.h"
#include "scene_writer/scene_writer.h"

namespace korvala {
namespace {

// The colour at a place, with x from 0 at the left to 1 and y from 0 at the bottom to 1.
using Painter = Rgb (*)(float x, float y);

// An uncompressed RGB image in one strip, which follows the header.
std::string TiffFile(uint32_t width, uint32_t height, Painter paint) {
    constexpr uint32_t kVersion = 42, kHeaderSize = 8, kShort = 3, kLong = 4, kRgb = 2, kChannels = 3;
    enum Tag { kWidth = 256, kHeight, kBits, kPhotometric = 262, kStripOffset = 273, kSamples = 277, kStripSize = 279 };
    const uint32_t stripSize = width * height * kChannels;

    LittleEndianWriter file{"II"};
    file.u16(kVersion);
    file.u32(kHeaderSize + stripSize);
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t column = 0; column < width; ++column) {
            for (const float level : paint((column + 0.5f) / width, (row + 0.5f) / height)) {
                file.u8(std::lround(std::clamp(level, 0.0f, 1.0f) * 255));
            }
        }
    }

    const struct {
        uint32_t tag, type, value;
    } fields[] = {
        {kWidth, kLong, width},         {kHeight, kLong, height},           {kBits, kShort, 8},
        {kPhotometric, kShort, kRgb},   {kStripOffset, kLong, kHeaderSize}, {kSamples, kShort, kChannels},
        {kStripSize, kLong, stripSize},
    };
    file.u16(std::size(fields));
    for (const auto& field : fields) {
        file.u16(field.tag);
        file.u16(field.type);
        file.u32(1);  // the number of values
        file.u32(field.value);
    }
    file.u32(0);  // no further image
    return file.bytes;
}

Rgb Shaded(Rgb colour, float brightness) {
    for (float& level : colour) level *= brightness;
    return colour;
}

Rgb JuliaSet(float x, float y) {
    constexpr int kMaxSteps = 400;
    constexpr double kEscaped = 1e4;
    constexpr std::complex<double> kSeed(-0.7885, 0.1475);
    std::complex<double> z(3.3 * (x - 0.5), 2.2 * (y - 0.5));
    int steps = 0;
    for (; steps < kMaxSteps && std::norm(z) < kEscaped; ++steps) z = z * z + kSeed;
    if (steps == kMaxSteps) return {1, 1, 1};
    // The fraction of a step keeps the shades from forming bands.
    const float heat = std::sqrt(std::max(steps + 1 - std::log2(std::log(std::norm(z))), 0.0) / kMaxSteps);
    return {2.2f * heat * heat + 0.3f * heat, 1.2f * heat, 0.15f + 1.8f * heat * (1 - heat) * (1 - heat)};
}

// Planks in a frame, with a red arrow that shows which way is up.
Rgb Crate(float x, float y) {
    constexpr Rgb kWood = {0.85f, 0.65f, 0.38f}, kPaint = {0.75f, 0.1f, 0.08f};
    constexpr float kFrame = 0.1f, kPlank = 0.2f, kGap = 0.012f;
    const float aside = std::abs(x - 0.5f), fromEdge = 0.5f - std::max(aside, std::abs(y - 0.5f));
    const float grain = 0.93f + 0.07f * std::sin(170 * y + 3 * std::sin(9 * x + 20 * y));
    if (fromEdge < kFrame) return Shaded(kWood, fromEdge > kFrame - kGap ? 0.35f : 0.72f * grain);
    const bool arrow = y > 0.55f ? aside < 0.8f - y : y > 0.2f && aside < 0.08f;
    return Shaded(arrow ? kPaint : kWood, std::fmod(y - kFrame, kPlank) < kGap ? 0.5f : grain);
}

Rgb FloorTiles(float x, float y) {
    constexpr int kTiles = 8;
    const bool dark = (static_cast<int>(x * kTiles) + static_cast<int>(y * kTiles)) % 2 != 0;
    return dark ? Rgb{0.35f, 0.45f, 0.6f} : Rgb{0.9f, 0.92f, 0.95f};
}

// A Cube record has no texture coordinates, so this is a cube of quads, each with the whole picture.
void AddCrate(SceneWriter& scene) {
    constexpr struct {
        Vec3 right, up;
    } kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, 1}},
    };
    Words quads;
    for (const auto& [right, up] : kFaces) {
        const Vec3 normal = VecCross(right, up);
        for (const TexCoord corner : {TexCoord{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            quads.add(corner, normal,
                      VecAdd(normal, VecAdd(VecScale(right, 2 * corner.s - 1), VecScale(up, 2 * corner.t - 1))));
        }
    }
    scene.faceSet(FaceTopology::Quads, {.normals = Normals::PerVertex, .textured = true}, quads);
}

}  // namespace

Sample StillImageSample() {
    return {{"julia.tif", TiffFile(720, 480, JuliaSet)}};
}

Sample TexturedSample() {
    constexpr uint32_t kTextureSize = 256;
    constexpr char kCrateFile[] = "textures/crate.tif", kFloorFile[] = "textures/floor.tif";
    constexpr Vec3 kUp{0, 1, 0};

    SceneWriter scene;
    scene.header().camera(LookAt({3, 6, 10.5f}, {0, 1, 0})).material(Plastic({1, 1, 1}));
    scene.texture(kFloorFile).matrix(Placement({0, 0, 0}, {{1, 0, 0}, -std::numbers::pi_v<float> / 2}));
    scene.rectangle(-3, -3, 3, 3, -0.01f, true);
    scene.texture(kCrateFile);
    AddCrate(scene.matrix(Placement({-1.2f, 1, 0}, {kUp, 0.1f})));
    AddCrate(scene.matrix(Placement({1.2f, 1, 0.4f}, {kUp, -0.2f})));
    AddCrate(scene.matrix(Placement({0, 3, 0.1f}, {kUp, 0.7f})));
    return {{"crates.qsf", scene.bytes()},
            {kCrateFile, TiffFile(kTextureSize, kTextureSize, Crate)},
            {kFloorFile, TiffFile(kTextureSize, kTextureSize, FloorTiles)}};
}

}  // namespace korvala
