// Writes scenes, record by record, for the samples, the tests and the streaming server.
//
//     SceneWriter scene;
//     scene.header().material(Glowing({1, 0, 0})).matrix(Placement({2, 0, 0})).cube({1, 1, 1});
//     scene.bytes();
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instance/record_formats.h"
#include "instance/scene_tables.h"
#include "scene_writer/words.h"

namespace korvala {

// Lit, with a white highlight of the given strength.
Material Plastic(Rgb colour, float alpha = 1, float gloss = 0);
// Shows exactly its colour, whatever the lights do.
Material Glowing(Rgb colour, float alpha = 1);

// Scales, then rotates, then moves.
Mat4 Placement(Vec3 position, AxisAngle rotation = {}, float scale = 1);

// A camera whose horizon is level, focused on the target.
CameraValues LookAt(Vec3 position, Vec3 target, float heightAngle = CameraValues{}.heightAngle);

struct TextStyle {
    float size = 1;
    int justification = 0;  // 0 left, 1 centre, 2 right
    int family = 0;         // 0 serif, 1 sans-serif, 2 typewriter
    float spacing = 1;      // between lines, in sizes
};

// Only the fields that are given are written, in this order.
struct TransformFields {
    std::optional<Vec3> translation;
    std::optional<AxisAngle> rotation;
    std::optional<Vec3> scale;
    std::optional<AxisAngle> scaleOrientation;
    std::optional<Vec3> center;
};

template <typename Value>
struct Keyframe {
    float time;  // a fraction of the cycle
    Value value;
};

class SceneWriter {
public:
    const std::string& bytes() const { return bytes_; }

    // Animation records address others by their distance from the Header. These give that of the record just written,
    // and that of one of its payload words.
    uint32_t lastRecord() const { return static_cast<uint32_t>(lastRecord_ - lastHeader_); }
    uint32_t lastPayloadWord(int word) const { return lastRecord() + sizeof(RecordHeader) + 4 * word; }

    // Any record. The second form takes the payload's bytes as they travel, of any length.
    SceneWriter& record(RecordType type, int subType = 0, int flags = 0, const Words& payload = Words(),
                        int control = 0);
    SceneWriter& rawRecord(RecordType type, int subType, int flags, std::string_view payload, int control = 0);
    SceneWriter& append(const SceneWriter& other);

    // Every scene, and every frame of a stream, begins with a Header. A frame closes with an End.
    SceneWriter& header(int frameNumber = 0);
    SceneWriter& end();
    SceneWriter& steering(int frameCount);

    SceneWriter& background(Rgb colour);
    SceneWriter& keyValue(std::string_view key, std::string_view value);
    SceneWriter& cameraName(std::string_view name);
    SceneWriter& camera(const CameraValues& values = {});
    // Its heightAngle is the height of the view.
    SceneWriter& orthographicCamera(const CameraValues& values);
    SceneWriter& light(int number, LightKind kind, const LightValues& values);
    SceneWriter& maxLight(int number);

    SceneWriter& material(const Material& material);
    // A ProjectionMatrix record, which places what follows.
    SceneWriter& matrix(const Mat4& matrix);
    SceneWriter& texture(std::string_view url);
    SceneWriter& textureMatrix(const Mat4& matrix);
    // What follows a matrix inside a billboard faces the viewer.
    SceneWriter& beginBillboard(const Mat4& matrix);
    SceneWriter& endBillboard();
    SceneWriter& beginAnchor(std::string_view url, std::string_view target = {});
    SceneWriter& endAnchor();

    // The payloads of these are laid out as their bindings or flags say: see instance/record_formats.h.
    SceneWriter& faceSet(FaceTopology topology, Bindings bindings, const Words& payload);
    SceneWriter& lineSet(LineTopology topology, Bindings bindings, const Words& payload);
    SceneWriter& pointSet(Bindings bindings, const Words& payload);
    SceneWriter& particles(int flags, int trailLength, const Words& payload);
    // A point is a height, followed in a textured grid by its TexCoord.
    SceneWriter& elevationGrid(int columns, int rows, float xSpacing, float zSpacing, const Words& points,
                               bool textured = false);

    SceneWriter& cube(Vec3 size);
    SceneWriter& sphere(float radius);
    SceneWriter& cone(float radius, float height, int parts = kAllParts);
    SceneWriter& cylinder(float radius, float height, int parts = kAllParts);
    // A quad in the plane of z that faces +z, with texture coordinates from 0 to 1 if asked.
    SceneWriter& rectangle(float left, float bottom, float right, float top, float z = 0, bool textured = false);

    // The Info records of the lines, then the AsciiText record that draws them.
    SceneWriter& text(const std::vector<std::string>& lines, const TextStyle& style = {});
    SceneWriter& textLine(std::string_view line, bool first);
    SceneWriter& asciiText(const TextStyle& style = {});

    SceneWriter& pushTransform(const TransformFields& fields);
    SceneWriter& popTransform();
    // The target is a lastPayloadWord, and the routes are the lastRecords of interpolators.
    SceneWriter& vectorInterpolator(uint32_t target, const std::vector<Keyframe<Vec3>>& keys);
    SceneWriter& rotationInterpolator(uint32_t target, const std::vector<Keyframe<AxisAngle>>& keys);
    SceneWriter& timeSensor(int index, float cycleSeconds, bool loop, const std::vector<uint32_t>& routes);

private:
    SceneWriter& info(InfoKind kind, std::string_view text, std::optional<std::string_view> second = {});

    std::string bytes_;
    size_t lastRecord_ = 0, lastHeader_ = 0;
};

}  // namespace korvala
