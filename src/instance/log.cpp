/*
 * Stamps a diagnostic line on the calling thread and brings it to the log pane, at once from the
 * window thread and as a counted task from any other.
 */
#include "instance/log.h"

#include <atomic>

#include "instance/handover.h"
#include "instance/instance.h"
#include "instance/window_services.h"
#include "platform/clock.h"

namespace korvala {
namespace {

constexpr size_t kMaxLineLength = 2047;
// A peer can cause lines faster than an edit control takes them. Beyond this many they are dropped.
constexpr int kMaxPendingLines = 1000;

std::string PaneText(std::string_view line) {
    std::string text = Format("%d: ", static_cast<int32_t>(TickCount()));
    // The prefix counts towards the limit: "1234: " leaves 2041 characters of the line. An edit
    // control breaks lines at "\r\n"; the added returns are not counted.
    for (const char c : line.substr(0, kMaxLineLength - text.size())) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

}  // namespace

void InstanceLog(PluginInstance* inst, const char* format, ...) {
    if (!std::atomic_ref(inst->infosLogsDialog).load(std::memory_order_relaxed)) return;

    va_list arguments;
    va_start(arguments, format);
    const std::string text = PaneText(FormatList(format, arguments));
    va_end(arguments);

    if (OnWindowThread()) return AppendToLogPane(inst, text);
    if (inst->pendingLogLines >= kMaxPendingLines) return;
    ++inst->pendingLogLines;
    PostToWindowThread(inst, [inst, text] {
        // Counted down as the task runs, which makes room for another line.
        --inst->pendingLogLines;
        AppendToLogPane(inst, text);
    });
}

}  // namespace korvala
