#include "command/recording.h"

#include <algorithm>

#include "platform/clock.h"

namespace korvala {
namespace {

// From the kind to the line feed. A longer line is left out, since a part of it would mean something else.
constexpr size_t kMaxSessionLine = 1023;

// Every action asks, recorded or not, so that the first one of the process sets the base.
uint32_t SessionTimeBase() {
    static const uint32_t sessionTimeBase = TickCount();
    return sessionTimeBase;
}

void RecordLine(PluginInstance* inst, const char* kind, std::string_view command, std::string_view arguments) {
    const uint32_t base = SessionTimeBase();
    if (!inst->session.recordFile) return;

    std::string line = std::string(kind).append(" ").append(command).append(" ").append(arguments);
    if (line.size() >= kMaxSessionLine) return;
    // To a command a line break is white space, but in the file it would begin a command of its own.
    std::ranges::replace_if(
        line, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(inst->session.recordFile.get(), "%d: %s\n", static_cast<int32_t>(TickCount() - base), line.c_str());
}

}  // namespace

bool OpenRecordFile(PluginInstance* inst, const std::string& name) {
    CloseRecordFile(inst);
    if (name.empty()) return true;
    inst->session.recordFile = OpenFile(name, "w");
    return inst->session.recordFile != nullptr;
}

void CloseRecordFile(PluginInstance* inst) {
    inst->session.recordFile.reset();
}

RecordedAction::RecordedAction(PluginInstance* inst, const char* command, const char* argumentFormat, ...)
    : command_(command) {
    SessionTimeBase();
    if (!inst->session.recordFile) return;
    recorder_ = inst;
    va_list values;
    va_start(values, argumentFormat);
    arguments_ = FormatList(argumentFormat, values);
    va_end(values);
    RecordPre(recorder_, command_, arguments_);
}

RecordedAction::~RecordedAction() {
    if (recorder_) RecordPost(recorder_, command_, arguments_);
}

void RecordSetting(PluginInstance* inst, const char* property, int value) {
    const RecordedAction recorded(inst, "set", "%s %d", property, value);
}

void RecordPre(PluginInstance* inst, std::string_view command, std::string_view arguments) {
    RecordLine(inst, kPreKind, command, arguments);
}

void RecordPost(PluginInstance* inst, std::string_view command, std::string_view arguments) {
    RecordLine(inst, kPostKind, command, arguments);
}

}  // namespace korvala
