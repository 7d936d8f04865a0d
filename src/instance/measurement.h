// The log of timed events that each instance keeps for the measurement page.
#pragma once

#include <array>
#include <cstdint>

namespace korvala {

// A forward declaration has to do here, because instance.h includes this header for the event type
// and the log size.
struct PluginInstance;

// The numbers are written into measurement files. Codes without a name here are never recorded.
enum class Measure : uint32_t {
    // Starts at 1 because index 0 of MeasurementEventNames is "Nothing". The numbering runs on
    // from here, so a code put in between would shift those after it and change their meaning in
    // files already written.
    New = 1,
    Destroy,
    Update,
    Redraw,
    RenderingOptimization,
    OpenglVertexArray,
    ExtVertexArray,
    OpenglTextureObject,
    ExtTextureObject,
    DisplayList,
    PaintInit,
    PaintStart,
    PaintEnd,
    PaintSwapped,
    PolygonReset,
    PolygonCount,
    // Skips 17, which the name table calls "Play", so that DataInput, DataRead and NewFrame are
    // 18, 19 and 20, in step with their names.
    DataInput = 18,
    DataRead,
    NewFrame,
};

// Indexed by the number of a Measure: PaintStart is 12, and so is the index of its name. The table
// also names numbers that the enum lacks, 17 and 21 to 30. "Play" stands at both 17 and 24, so a
// name does not always lead back to one number.
inline constexpr std::array<const char*, 31> MeasurementEventNames = {"Nothing",
                                                                      "New",
                                                                      "Destroy",
                                                                      "Update",
                                                                      "Redraw",
                                                                      "RenderingOptimization",
                                                                      "OpenglVertexArray",
                                                                      "ExtVertexArray",
                                                                      "OpenglTextureObject",
                                                                      "ExtTextureObject",
                                                                      "DisplayList",
                                                                      "PaintInit",
                                                                      "PaintStart",
                                                                      "PaintEnd",
                                                                      "PaintSwapped",
                                                                      "PolygonReset",
                                                                      "PolygonCount",
                                                                      "Play",
                                                                      "DataInput",
                                                                      "DataRead",
                                                                      "NewFrame",
                                                                      "FrameStart",
                                                                      "FrameEnd",
                                                                      "EndOfSequence",
                                                                      "Play",
                                                                      "Pause",
                                                                      "TearDown",
                                                                      "Write",
                                                                      "Block",
                                                                      "DataPoll",
                                                                      "CheckFrameEnd"};

struct MeasurementEvent {
    Measure code;
    // The low 32 bits of the recorded value: 4294967301 is kept as 5.
    int32_t value;
    // Unsigned, so a difference taken in 32 bits holds across a wrap: 5 - 4294967290 gives 11.
    uint32_t tick;
};

// The array lies in the instance itself, so each instance carries 10000 entries of 12 bytes,
// 120000 bytes in all, used or not. In return, recording allocates nothing.
inline constexpr int kMaxMeasurements = 10000;

// From any thread. A full log drops the event.
void RecordMeasurement(PluginInstance* inst, Measure code, int64_t value);
// A full log takes events again after this.
void ResetMeasurement(PluginInstance* inst);

// Takes the time since the last browser stream was opened as the transfer time.
void NoteTransferEnd(PluginInstance* inst);

}  // namespace korvala
