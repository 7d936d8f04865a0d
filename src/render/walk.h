// The walk. There is no scene graph: every paint goes through the received records again and hands each to the handler
// of its type, which draws at once or changes what later records draw with.
#pragma once

#include <array>
#include <cstdint>

#include "instance/instance.h"
#include "render/word_reader.h"

namespace korvala {

// The payload is in host order. A handler reports nothing: a short record draws what its whole items allow. It runs
// under the instance lock with a context current, and so must not show a message box.
using RecordHandler = void (*)(WndProp* wp, RecordHeader& record, WordReader in);

// Only geometry is sorted into the opaque and the transparent pass.
enum class RecordKind { Header, Geometry, State, FieldData };

struct RecordTypeEntry {
    const char* name;
    RecordKind kind;
    RecordHandler handler = nullptr;  // none: the record is only counted
};

extern const std::array<RecordTypeEntry, kRecordTypeCount> RecordTypeTable;

enum class Pass { All, Opaque, Transparent };

// The record that the next walk of a main buffer would begin with, if it is complete. While the scene is arriving,
// that is where the last walk ended.
RecordHeader* NextCompleteRecord(PluginInstance* inst, int stream);

// Walks one object. The caller holds the instance lock and has set up the view.
void DrawScene(WndProp* wp, Pass pass, int object);

// Turns the record's words from big-endian to host order, unless that has been done.
void SwapToHostOrder(RecordHeader& record);

}  // namespace korvala
