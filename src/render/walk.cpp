/*
 * Draws one object by going through its record buffer from front to back. DrawScene picks the main
 * buffers or a tool's buffer, and DrawRecords converts each complete record to host order before
 * DrawRecord looks up its handler in RecordTypeTable. Handlers share their state through WndProp,
 * so a material or transform affects the geometry that comes after it and the order of records
 * matters. While the scene is arriving, each main buffer's `resume` carries the position from one
 * walk to the next.
 */
#include "render/walk.h"

#include "platform/gl.h"
#include "render/annotations.h"
#include "render/ascii_text.h"
#include "render/attributes.h"
#include "render/camera_record.h"
#include "render/face_set.h"
#include "render/info_records.h"
#include "render/lines.h"
#include "render/particles.h"
#include "render/placement.h"
#include "render/solids.h"

namespace korvala {

// DrawRecord uses a record's type number as the index here, so the order of the rows must match
// the values of RecordType.
const std::array<RecordTypeEntry, kRecordTypeCount> RecordTypeTable = {{
    {"Header", RecordKind::Header, DrawHeader},
    {"AsciiText", RecordKind::Geometry, DrawAsciiText},
    {"Cone", RecordKind::Geometry, DrawCone},
    {"Cube", RecordKind::Geometry, DrawCube},
    {"Cylinder", RecordKind::Geometry, DrawCylinder},
    {"FaceSet", RecordKind::Geometry, DrawFaceSet},
    {"LineSet", RecordKind::Geometry, DrawLineSet},
    {"PointSet", RecordKind::Geometry, DrawPointSet},
    {"Sphere", RecordKind::Geometry, DrawSphere},
    {"Info", RecordKind::State, DrawInfo},
    {"Material", RecordKind::State, DrawMaterial},
    {"ProjectionMatrix", RecordKind::State, DrawProjectionMatrix},
    {"Texture2", RecordKind::State},
    {"Texture2Matrix", RecordKind::State, DrawTexture2Matrix},
    {"Camera", RecordKind::State, DrawCamera},
    {"Light", RecordKind::State, DrawLight},
    {"MaxLight", RecordKind::State, DrawMaxLight},
    {"End", RecordKind::State},
    {"Billboard", RecordKind::State, DrawBillboard},
    {"Transform", RecordKind::State, DrawTransform},
    {"Interpolator", RecordKind::State},
    {"TimeSensor", RecordKind::State, DrawTimeSensor},
    {"Steering", RecordKind::State},
    {"ElevationGrid", RecordKind::State, DrawElevationGrid},
    {"TensorField", RecordKind::FieldData},
}};

namespace {

uint32_t WalkStart(const PluginInstance* inst, int stream) {
    return inst->sceneComplete ? 0 : inst->streams[stream].resume;
}

// The alpha tested is that of the material in force when the record is reached, so records of the
// other kinds run in both passes. An alpha of 1 puts geometry in the opaque pass, 0.4 in the
// transparent one.
bool BelongsToPass(const WndProp* wp, Pass pass, RecordKind kind) {
    if (pass == Pass::All || kind != RecordKind::Geometry) return true;
    const float alpha = wp->material.diffuse[3];
    return pass == Pass::Opaque ? alpha == 1 : alpha < 1;
}

// A type beyond the table is passed over without being counted. Geometry left to the other pass is
// not counted here either.
void DrawRecord(WndProp* wp, Pass pass, RecordHeader& record) {
    const auto type = static_cast<size_t>(record.type);
    if (type >= RecordTypeTable.size()) return;
    const RecordTypeEntry& entry = RecordTypeTable[type];
    if (!BelongsToPass(wp, pass, entry.kind)) return;

    // Handlers add to one running total. If it goes from 100 to 112 during the call, 12 primitives
    // are credited to this type.
    const int64_t primitivesBefore = wp->primitiveCount;
    if (entry.handler) entry.handler(wp, record, WordReader(record));
    RecordStats& stats = wp->recordStats[type];
    ++stats.count;
    stats.bytes += record.size();
    stats.primitives += wp->primitiveCount - primitivesBefore;
}

// Returns the offset of the first record that is not complete.
uint32_t DrawRecords(WndProp* wp, Pass pass, const StreamBuffer& buffer, uint32_t offset) {
    // With complete records of 24 and 40 bytes and a third still arriving, the offset goes 0, 24,
    // 64, and 64 is returned for the next walk to begin at.
    while (RecordHeader* record = CompleteRecordAt(buffer, offset)) {
        SwapToHostOrder(*record);
        DrawRecord(wp, pass, *record);
        offset += record->size();
    }
    return offset;
}

void ClearStatistics(WndProp* wp) {
    wp->primitiveCount = 0;
    wp->recordStats = {};
    wp->faceSetStats = {};
    RecordMeasurement(wp->This, Measure::PolygonReset, wp->eye);
}

void DrawMainBuffers(WndProp* wp, Pass pass) {
    PluginInstance* inst = wp->This;
    // A walk that resumes goes on counting, or cameras that arrive late would take the numbers of earlier ones.
    if (WalkStart(inst, 0) == 0) {
        wp->cameraNumber = 0;
        wp->text = {};
        // The transparent pass adds to what the opaque pass has counted, so it must not clear the
        // numbers.
        if (pass != Pass::Transparent) ClearStatistics(wp);
    }
    for (int stream = 0; stream < inst->streamCount; ++stream) {
        if (IsStreamed(inst) && !inst->streamClient.scenes[stream].rendered) continue;
        StreamBuffer& buffer = inst->streams[stream];
        buffer.resume = DrawRecords(wp, pass, buffer, WalkStart(inst, stream));
    }
}

void SetClipPlanes(bool on) {
    for (int plane = 0; plane < kClipPlanes; ++plane) SetGLCapability(GL_CLIP_PLANE0 + plane, on);
}

// The six planes bound a box, each in its own tool's coordinates. The last switches all of them on, and since tools
// are drawn after the scene, they clip the scene of the next paint.
void DefineClipPlane(int plane) {
    double equation[4] = {0, 0, 0, kClipBoxHalfSize};
    equation[plane % 3] = plane < 3 ? 1 : -1;
    if (plane > 0) glDisable(GL_CLIP_PLANE0 + plane - 1);
    // OpenGL applies the model-view in force at this call and keeps the plane in eye coordinates,
    // so later matrix changes do not move it. Plane 0 keeps x >= -kClipBoxHalfSize, and plane 3
    // keeps x <= kClipBoxHalfSize.
    glClipPlane(GL_CLIP_PLANE0 + plane, equation);
    if (plane == kClipPlanes - 1) SetClipPlanes(true);
}

}  // namespace

// The payload may still be big-endian, as nothing is converted here. Call SwapToHostOrder before
// reading its words.
RecordHeader* NextCompleteRecord(PluginInstance* inst, int stream) {
    return CompleteRecordAt(inst->streams[stream], WalkStart(inst, stream));
}

void DrawScene(WndProp* wp, Pass pass, int object) {
    wp->attachedAnnotationObject = IsAttachedAnnotation(object) ? object : 0;
    if (object == kSceneObject) {
        DrawMainBuffers(wp, pass);
    } else {
        // Tools are numbered from 1, so object 1 has toolStreams[0]. Their buffers are walked from
        // the start each time, and the end offset is not kept.
        DrawRecords(wp, pass, wp->This->toolStreams[object - 1], 0);
        DrawAnnotation(wp, object);
    }

    if (object >= kFirstClipPlaneObject) {
        DefineClipPlane(object - kFirstClipPlaneObject);
    } else if (pass != Pass::Opaque) {  // the transparent pass is still to be cut
        SetClipPlanes(false);
    }
}

// The words are converted in place and later paints walk the same bytes, so the flag in the record
// keeps a second call from swapping them back. The bytes 3F 80 00 00 become the word 0x3F800000,
// which is 1.0 as a float.
void SwapToHostOrder(RecordHeader& record) {
    if (record.control & kRecordConverted) return;
    record.control |= kRecordConverted;
    uint8_t* const end = record.payload() + sizeof(uint32_t) * record.words();
    for (uint8_t* bytes = record.payload(); bytes != end; bytes += sizeof(uint32_t)) {
        const uint32_t word = BigEndian32(bytes);
        std::memcpy(bytes, &word, sizeof word);
    }
}

}  // namespace korvala
