/*
 * Builds a scene as one growing byte string. Each method of SceneWriter turns its arguments into a
 * payload of 32-bit words and passes it to record(), which makes the words big-endian and leaves
 * rawRecord() to put the record's own header in front. Methods return the writer, so calls chain,
 * and their order is the order of the records in the scene. The writer also remembers where the
 * latest record and the latest Header start, from which lastRecord() and lastPayloadWord() derive
 * the offsets that interpolators and time sensors store. The free functions prepare materials,
 * matrices and cameras to pass in.
 */
#include "scene_writer/scene_writer.h"

#include <cmath>

namespace korvala {
namespace {

void AppendBigEndian(std::string& bytes, uint32_t word) {
    // The cast keeps the low eight bits, so 0x01020304 gives the bytes 01 02 03 04 whatever the
    // machine's own byte order.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(word >> shift);
}

Rgba WithAlpha(Rgb colour, float alpha) {
    return {colour[0], colour[1], colour[2], alpha};
}

// The part of v along the axis stays, and the part across it turns towards the cross product. The
// axis need not have unit length, the angle is in radians.
Vec3 Rotate(Vec3 v, AxisAngle rotation) {
    const Vec3 axis = VecNormalize(rotation.axis);
    const Vec3 along = VecScale(axis, VecDot(axis, v));
    const Vec3 across = VecScale(VecSub(v, along), std::cos(rotation.angle));
    return VecAdd(along, VecAdd(across, VecScale(VecCross(axis, v), std::sin(rotation.angle))));
}

// Position fills words 0 to 2, orientation 3 to 6, focal distance 7 and height angle 8, so
// lastPayloadWord(3) right after camera() addresses the orientation.
Words CameraWords(const CameraValues& camera) {
    return Words(camera.position, camera.orientation, camera.focalDistance, camera.heightAngle);
}

// The keys follow two words and a gap as long as one value.
template <typename Value>
Words InterpolatorWords(uint32_t target, const std::vector<Keyframe<Value>>& keys) {
    // For Vec3 values the keys start at word 5 and take four words each, so two keys make 13
    // words. For AxisAngle they start at word 6 and take five.
    Words payload(0, target, Value{});
    for (const auto& key : keys) payload.add(key.time, key.value);
    return payload;
}

}  // namespace

Material Plastic(Rgb colour, float alpha, float gloss) {
    return {.ambient = WithAlpha(colour, 1),
            .diffuse = WithAlpha(colour, alpha),
            .specular = {gloss, gloss, gloss, 1},
            .shininess = 48};
}

// Black ambient and diffuse leave the lights nothing to add. The opacity still travels in the
// diffuse alpha, as in Plastic.
Material Glowing(Rgb colour, float alpha) {
    return {.ambient = {0, 0, 0, 1}, .diffuse = {0, 0, 0, alpha}, .emission = WithAlpha(colour, 1)};
}

// The turned and scaled axes come first, four values each, and the position last, at indices 12 to
// 14. A scale of 2 with a quarter turn about z starts with 0, 2, 0, 0.
Mat4 Placement(Vec3 position, AxisAngle rotation, float scale) {
    const Vec3 x = Rotate({scale, 0, 0}, rotation);
    const Vec3 y = Rotate({0, scale, 0}, rotation);
    const Vec3 z = Rotate({0, 0, scale}, rotation);
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
}

CameraValues LookAt(Vec3 position, Vec3 target, float heightAngle) {
    // The view runs along the camera's -z, so its +z axis is turned to point from the target back
    // to the camera. A camera at (5, 0, 0) looking at the origin gets a yaw of 90 degrees, no
    // pitch, and a focal distance of 5.
    const Vec3 back = VecSub(position, target);
    const float halfYaw = std::atan2(back.x, back.z) / 2;
    const float halfPitch = -std::atan2(back.y, std::hypot(back.x, back.z)) / 2;
    // The quaternion of the pitch about x, followed by the yaw about y.
    Vec3 axis{std::cos(halfYaw) * std::sin(halfPitch), std::sin(halfYaw) * std::cos(halfPitch),
              -std::sin(halfYaw) * std::sin(halfPitch)};
    // The length of axis is still the sine of half the angle here, so this must come before axis
    // is normalized.
    const auto angle = static_cast<float>(2 * std::atan2(VecLength(axis), std::cos(halfYaw) * std::cos(halfPitch)));
    const AxisAngle orientation = NormalizeVector(axis) ? AxisAngle{axis, angle} : AxisAngle{};
    return {position, orientation, static_cast<float>(VecLength(back)), heightAngle};
}

SceneWriter& SceneWriter::rawRecord(RecordType type, int subType, int flags, std::string_view payload, int control) {
    // Taken before anything is added, so it is the offset of the record's first byte. A Header
    // moves the origin too, which makes its own lastRecord() 0.
    lastRecord_ = bytes_.size();
    if (type == RecordType::Header) lastHeader_ = lastRecord_;
    // Each value is cut to one byte: a subType of 256 would be written as 0. These four bytes and
    // the four of the size must together match sizeof(RecordHeader), which lastPayloadWord()
    // skips.
    for (const int byte : {static_cast<int>(type), subType, flags, control}) bytes_ += static_cast<char>(byte);
    AppendBigEndian(bytes_, static_cast<uint32_t>(payload.size()));
    bytes_ += payload;
    return *this;
}

SceneWriter& SceneWriter::record(RecordType type, int subType, int flags, const Words& payload, int control) {
    std::string bytes;
    for (const uint32_t word : payload) AppendBigEndian(bytes, word);
    return rawRecord(type, subType, flags, bytes, control);
}

SceneWriter& SceneWriter::append(const SceneWriter& other) {
    // Only bytes are copied. lastRecord() and lastPayloadWord() go on describing the last record
    // written through this writer itself.
    bytes_ += other.bytes_;
    return *this;
}

SceneWriter& SceneWriter::header(int frameNumber) {
    return record(RecordType::Header, 0, 0, Words(0, 0, frameNumber));
}

SceneWriter& SceneWriter::end() {
    return record(RecordType::End);
}

SceneWriter& SceneWriter::steering(int frameCount) {
    return record(RecordType::Steering, 0, 0, Words(frameCount));
}

SceneWriter& SceneWriter::info(InfoKind kind, std::string_view text, std::optional<std::string_view> second) {
    std::string both(text);
    // The NUL parts the two strings, and the flag tells that a second one is there, even an empty
    // one. "Title" and "x" make seven characters, which with the closing NUL fill two words.
    if (second) both.append(1, '\0').append(*second);
    return record(RecordType::Info, static_cast<int>(kind), second.has_value(), Words(both));
}

SceneWriter& SceneWriter::background(Rgb colour) {
    return keyValue(kBackgroundColorKey,
                    std::to_string(colour[0]) + ' ' + std::to_string(colour[1]) + ' ' + std::to_string(colour[2]));
}

SceneWriter& SceneWriter::keyValue(std::string_view key, std::string_view value) {
    return info(InfoKind::KeyValue, key, value);
}

SceneWriter& SceneWriter::cameraName(std::string_view name) {
    return info(InfoKind::CameraName, name);
}

// The flag of 1 is all that distinguishes this record from an orthographic camera's.
SceneWriter& SceneWriter::camera(const CameraValues& values) {
    return record(RecordType::Camera, 0, 1, CameraWords(values));
}

SceneWriter& SceneWriter::orthographicCamera(const CameraValues& values) {
    return record(RecordType::Camera, 0, 0, CameraWords(values));
}

// The light's number travels in the flags byte, since the kind takes the subtype.
SceneWriter& SceneWriter::light(int number, LightKind kind, const LightValues& values) {
    return record(RecordType::Light, static_cast<int>(kind), number,
                  Words(values.diffuse, values.specular, values.position, values.spotDirection,
                        values.linearAttenuation, values.spotCutOff));
}

SceneWriter& SceneWriter::maxLight(int number) {
    return record(RecordType::MaxLight, number);
}

SceneWriter& SceneWriter::material(const Material& material) {
    return record(RecordType::Material, 0, 0,
                  Words(material.ambient, material.diffuse, material.specular, material.emission, material.shininess));
}

SceneWriter& SceneWriter::matrix(const Mat4& matrix) {
    return record(RecordType::ProjectionMatrix, 0, 0, Words(matrix));
}

SceneWriter& SceneWriter::texture(std::string_view url) {
    return info(InfoKind::Texture, url);
}

SceneWriter& SceneWriter::textureMatrix(const Mat4& matrix) {
    return record(RecordType::Texture2Matrix, 0, 0, Words(matrix));
}

SceneWriter& SceneWriter::beginBillboard(const Mat4& matrix) {
    return record(RecordType::Billboard, 0, 0, Words(Vec3{}, matrix));
}

// The empty payload marks the end, where beginBillboard() writes three zero words and a matrix.
SceneWriter& SceneWriter::endBillboard() {
    return record(RecordType::Billboard);
}

SceneWriter& SceneWriter::beginAnchor(std::string_view url, std::string_view target) {
    // An empty target must not reach info() as a second string, which would set the flag.
    return target.empty() ? info(InfoKind::Anchor, url) : info(InfoKind::Anchor, url, target);
}

SceneWriter& SceneWriter::endAnchor() {
    // Goes round info(), because even an empty text would become one zero word and the payload has
    // to be empty.
    return record(RecordType::Info, static_cast<int>(InfoKind::Anchor));
}

SceneWriter& SceneWriter::faceSet(FaceTopology topology, Bindings bindings, const Words& payload) {
    return record(RecordType::FaceSet, static_cast<int>(topology), bindings.byte(), payload);
}

SceneWriter& SceneWriter::lineSet(LineTopology topology, Bindings bindings, const Words& payload) {
    return record(RecordType::LineSet, static_cast<int>(topology), bindings.byte(), payload);
}

SceneWriter& SceneWriter::pointSet(Bindings bindings, const Words& payload) {
    return record(RecordType::PointSet, 0, bindings.byte(), payload);
}

SceneWriter& SceneWriter::particles(int flags, int trailLength, const Words& payload) {
    return record(RecordType::Sphere, trailLength, flags, payload);
}

SceneWriter& SceneWriter::elevationGrid(int columns, int rows, float xSpacing, float zSpacing, const Words& points,
                                        bool textured) {
    // The integer and float arguments keep their types as words. The points are added as they are,
    // without a check against columns and rows.
    return record(RecordType::ElevationGrid, 0, textured ? kGridTextured : 0,
                  Words(columns, rows, xSpacing, zSpacing, points));
}

SceneWriter& SceneWriter::cube(Vec3 size) {
    return record(RecordType::Cube, 0, 0, Words(size));
}

SceneWriter& SceneWriter::sphere(float radius) {
    return particles(0, 0, Words(radius));
}

SceneWriter& SceneWriter::cone(float radius, float height, int parts) {
    return record(RecordType::Cone, parts, 0, Words(radius, height));
}

SceneWriter& SceneWriter::cylinder(float radius, float height, int parts) {
    return record(RecordType::Cylinder, parts, 0, Words(radius, height));
}

SceneWriter& SceneWriter::rectangle(float left, float bottom, float right, float top, float z, bool textured) {
    Words quad;
    // Counter-clockwise as seen from +z, in line with the normal. Each corner takes six words, or
    // eight with its texture coordinates in front, so a textured quad has 32.
    for (const TexCoord corner : {TexCoord{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        if (textured) quad.add(corner);
        quad.add(Vec3{0, 0, 1}, Vec3{corner.s == 0 ? left : right, corner.t == 0 ? bottom : top, z});
    }
    return faceSet(FaceTopology::Quads, {.normals = Normals::PerVertex, .textured = textured}, quad);
}

SceneWriter& SceneWriter::text(const std::vector<std::string>& lines, const TextStyle& style) {
    // Compares addresses, not contents, so a later line with the same text as the first is still a
    // continuation. Without lines, only the AsciiText record is written.
    for (const std::string& line : lines) textLine(line, &line == &lines.front());
    return asciiText(style);
}

SceneWriter& SceneWriter::textLine(std::string_view line, bool first) {
    return record(RecordType::Info, static_cast<int>(InfoKind::TextLine), !first, Words(line));
}

SceneWriter& SceneWriter::asciiText(const TextStyle& style) {
    return record(RecordType::AsciiText, 0, 0,
                  Words(style.spacing, style.justification, 0.0, style.size, style.family, 0));
}

SceneWriter& SceneWriter::pushTransform(const TransformFields& fields) {
    Words payload;
    int mask = 0;
    // A missing field leaves no gap, so the mask alone tells what the payload holds. With
    // translation and scale only, the scale starts at word 3, not 7, which matters when
    // lastPayloadWord() is to address it.
    const auto write = [&](TransformField bit, const auto& field) {
        if (!field) return;
        mask |= bit;
        payload.add(*field);
    };
    write(kTransformTranslation, fields.translation);
    write(kTransformRotation, fields.rotation);
    write(kTransformScale, fields.scale);
    write(kTransformScaleOrientation, fields.scaleOrientation);
    write(kTransformCenter, fields.center);
    return record(RecordType::Transform, mask, 0, payload);
}

SceneWriter& SceneWriter::popTransform() {
    // The control byte sets this apart from a pushTransform() without fields, whose mask and
    // payload are empty as well.
    return record(RecordType::Transform, 0, 0, Words(), kTransformPop);
}

SceneWriter& SceneWriter::vectorInterpolator(uint32_t target, const std::vector<Keyframe<Vec3>>& keys) {
    return record(RecordType::Interpolator, kInterpolateVector, 0, InterpolatorWords(target, keys));
}

SceneWriter& SceneWriter::rotationInterpolator(uint32_t target, const std::vector<Keyframe<AxisAngle>>& keys) {
    return record(RecordType::Interpolator, kInterpolateRotation, 0, InterpolatorWords(target, keys));
}

SceneWriter& SceneWriter::timeSensor(int index, float cycleSeconds, bool loop, const std::vector<uint32_t>& routes) {
    // The count comes first because the list varies in length. Routes 100 and 200 with a cycle of
    // 3 seconds give 2, 100, 200, 0, 3.0. Each route has to be read from lastRecord() right after
    // its interpolator is written, before another record replaces it.
    Words payload(static_cast<int>(routes.size()));
    for (const uint32_t route : routes) payload.add(route);
    return record(RecordType::TimeSensor, index, loop ? kTimeSensorLoops : 0, payload.add(0, cycleSeconds));
}

}  // namespace korvala
