// Recording a session: each action of the user is written to the session file as the command line that repeats it.
//
// A line is "<stamp>: Pre: <command> <arguments>" before the action and the same with "Post:" after it. Stamps are
// milliseconds since the first action of the process.
#pragma once

#include <string>
#include <string_view>

#include "instance/instance.h"
#include "instance/text.h"

namespace korvala {

inline constexpr char kPreKind[] = "Pre:", kPostKind[] = "Post:";

// Ends a recording first; an empty name does only that. False when the file cannot be written.
bool OpenRecordFile(PluginInstance* inst, const std::string& name);
void CloseRecordFile(PluginInstance* inst);

// Records the action that is done within its scope, and formats nothing while the instance does not record:
//
//     const RecordedAction recorded(inst, "straighten", "camera %d", on);
class [[nodiscard]] RecordedAction {
public:
    KORVALA_PRINTF(4) RecordedAction(PluginInstance* inst, const char* command, const char* argumentFormat, ...);
    ~RecordedAction();
    RecordedAction(const RecordedAction&) = delete;
    RecordedAction& operator=(const RecordedAction&) = delete;

private:
    PluginInstance* recorder_ = nullptr;  // null when the action began outside a recording
    const char* command_;
    std::string arguments_;
};

// Records a "set" line with no action of its own, for a side effect that a replay would otherwise miss.
void RecordSetting(PluginInstance* inst, const char* property, int value);

// The guard's two halves, for a command that may end in another instance than it began in.
void RecordPre(PluginInstance* inst, std::string_view command, std::string_view arguments);
void RecordPost(PluginInstance* inst, std::string_view command, std::string_view arguments);

}  // namespace korvala
