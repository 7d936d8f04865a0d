#include "ui/command_bus.h"

#include "render/frame.h"
#include "render/sequence.h"
#include "ui/information_commands.h"
#include "ui/stream_commands.h"

namespace korvala {
namespace {

void Paint(const CommandCall& call) {
    PluginInstance* inst = call.inst;
    WndProp* wp = call.wp;
    inst->paintTimerPending = false;
    const bool wasComplete = inst->sceneComplete;
    RecordMeasurement(inst, Measure::Update, 0);

    RenderFrame(wp);
    if (inst->splitView) {
        wp->view = 1;
        RenderFrame(wp);
        wp->view = 0;
    }
    // Both windows share the one timer, so a request of the window in use may have been merged into this one.
    if (wp != inst->pWndProp) RequestRedraw(inst);

    // With progressive display, a transfer counts until its last record is on screen.
    if (inst->progressive && inst->sceneComplete && !wasComplete) NoteTransferEnd(inst);
}

// One handler for an id, or for a range of them.
struct Route {
    using Handler = void (*)(const CommandCall&);

    constexpr Route(Command only, Handler function) : Route(only, only, function) {}
    constexpr Route(Command from, Command to, Handler function) : first(from), last(to), handler(function) {}

    Command first, last;
    Handler handler;
};

constexpr Route kRoutes[] = {
    {Command::Paint, Paint},
    {Command::CommitSequenceFrame, [](const CommandCall& call) { CommitSequenceFrame(call.inst); }},
    {Command::AboutTransfer, Command::SaveMeasurement, RunInformationCommand},
    {Command::PlayStream, PlayStreamCommand},
    {Command::PauseStream, PauseStreamCommand},
    {Command::StopStream, StopStreamCommand},
    {Command::ToggleStream, ToggleStreamCommand},
    {Command::FrameCountChanged, FrameCountChangedCommand},
    {Command::FrameComplete, FrameCompleteCommand},
    {Command::StreamEnded, StreamEndedCommand},
};

}  // namespace

void RunCommand(WndProp* wp, Command command, int parameter) {
    for (const Route& route : kRoutes) {
        if (command >= route.first && command <= route.last) return route.handler({wp, wp->This, command, parameter});
    }
}

}  // namespace korvala
