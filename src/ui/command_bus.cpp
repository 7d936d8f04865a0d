/*
 * Looks up each command in a table of id ranges and calls the handler found there with the window,
 * its instance, the id and the parameter. Ids without a route go to the dialogs instead. Most
 * handlers are thin links to the code that does the work, but Paint also draws the views and
 * watches for the end of a transfer. After a routed command the dialogs are refreshed, so handlers
 * need not do it themselves.
 */
#include "ui/command_bus.h"

#include "instance/window_services.h"
#include "remote/connections.h"
#include "remote/senders.h"
#include "render/animation.h"
#include "render/frame.h"
#include "render/sequence.h"
#include "ui/dialogs/dialogs.h"
#include "ui/display_modes.h"
#include "ui/export_commands.h"
#include "ui/information_commands.h"
#include "ui/options.h"
#include "ui/pointer.h"
#include "ui/space_mouse.h"
#include "ui/stream_commands.h"
#include "ui/view_commands.h"

namespace korvala {
namespace {

void Paint(const CommandCall& call) {
    PluginInstance* inst = call.inst;
    WndProp* wp = call.wp;
    // Cleared before drawing rather than after, so that a redraw request that sets it while the
    // frame is drawn is not wiped out.
    inst->paintTimerPending = false;
    // Read before RenderFrame, because the test at the end looks for the change from incomplete to
    // complete. A scene that was complete already does not count as a transfer ending again.
    const bool wasComplete = inst->sceneComplete;
    SendChangedMovesRemote(inst);
    RecordMeasurement(inst, Measure::Update, 0);

    RenderFrame(wp);
    if (inst->splitView) {
        // The second half is drawn with view 1. Going back to 0 matters, as the first RenderFrame
        // of the next Paint relies on it.
        wp->view = 1;
        RenderFrame(wp);
        wp->view = 0;
    }
    // Both windows share the one timer, so a request of the window in use may have been merged into this one.
    if (wp != inst->pWndProp) RequestRedraw(inst);

    // With progressive display, a transfer counts until its last record is on screen.
    if (inst->progressive && inst->sceneComplete && !wasComplete) NoteTransferEnd(inst);
}

void OnPointerMode(const CommandCall& call) {
    // Serves both the range of pointer modes and PointerWalk, which has a row of its own; the mode
    // is worked out from the id.
    SetPointerMode(call.inst, PointerModeOf(call.command));
}

void OnOption(const CommandCall& call) {
    RunOptionCommand(call.inst, call.command);
}

void OnSpaceMouse(const CommandCall& call) {
    call.inst->spaceMouse ? CloseSpaceMouse(call.inst) : OpenSpaceMouse(call.inst);
}

void ToggleServer(const CommandCall& call) {
    // The running state decides the direction, so the same command starts the server and stops it.
    if (call.inst->remoteState.serverActive) return Remote_StopServer(call.inst);
    Remote_OpenServerSocket(call.inst);
}

void ToggleClient(const CommandCall& call) {
    if (call.inst->remoteState.connected) return Remote_CloseClientSocket(call.inst);
    Remote_OpenClientSocket(call.inst);
}

// One handler for an id, or for a range of them.
struct Route {
    using Handler = void (*)(const CommandCall&);

    // A single id is stored as a range of one, so the lookup needs only one kind of test.
    constexpr Route(Command only, Handler function) : Route(only, only, function) {}
    constexpr Route(Command from, Command to, Handler function) : first(from), last(to), handler(function) {}

    // Both ends belong to the range.
    Command first, last;
    Handler handler;
};

// The first matching row wins, so a row placed behind a range that covers its id would never be
// reached. The ranges follow the numeric order of Command: an id inserted between two ends is
// routed with them, and moving an end changes what the row takes in. The lambdas capture nothing,
// which lets them convert to the plain function pointer of Handler.
constexpr Route kRoutes[] = {
    {Command::Paint, Paint},
    {Command::CommitSequenceFrame, [](const CommandCall& call) { CommitSequenceFrame(call.inst); }},
    {Command::ProductPage, OnProductPage},
    {Command::PointerPick, Command::PointerScaleObject, OnPointerMode},
    {Command::PointerWalk, OnPointerMode},
    {Command::FirstObject, Command::LastObject, OnSelectObject},
    {Command::Home, OnEnumerate},
    {Command::Straighten, OnStraighten},
    {Command::PreviousCamera, Command::NextSubCamera, OnEnumerate},
    {Command::ReplayCameras, OnReplayCameras},
    {Command::FirstCamera, Command::LastCamera, OnSelectCamera},
    {Command::FirstFrame, Command::NextFrame, OnEnumerate},
    {Command::PlaySequence, OnPlaySequence},
    {Command::LoadFrame, [](const CommandCall& call) { LoadSequenceFrame(call.inst, call.parameter); }},
    {Command::ResetAnimation, [](const CommandCall& call) { SeekAnimation(call.inst, 0); }},
    {Command::StopAnimation, [](const CommandCall& call) { AnimateTimeSensors(call.inst, Animate::Stop); }},
    {Command::StartAnimation, [](const CommandCall& call) { AnimateTimeSensors(call.inst, Animate::Start); }},
    {Command::FirstTexture, Command::LastTexture, OnShowTexture},
    {Command::AboutTransfer, Command::SaveMeasurement, RunInformationCommand},
    {Command::EmbeddedMono, Command::DualWallStereo,
     [](const CommandCall& call) { SetDisplayMode(call.wp, call.command); }},
    {Command::NewWebBrowser, OnNewWebBrowser},
    {Command::Lighting, Command::SpecularLight, OnOption},
    {Command::Normalize, Command::CullFront, OnOption},
    {Command::InterpolateCameras, OnInterpolateCameras},
    {Command::LoopCameras, OnLoopCameras},
    {Command::RenderingEnabled, Command::Cms, OnOption},
    {Command::SpaceMouse, OnSpaceMouse},
    {Command::HomePage, OnHomePage},
    {Command::SpinObject, Command::SpinFocal, [](const CommandCall& call) { SpinStep(call.inst, call.command); }},
    {Command::WalkStep, [](const CommandCall& call) { WalkStep(call.wp); }},
    {Command::SaveTiffImage, Command::SaveMpegSequence, RunExportCommand},
    {Command::PlayStream, PlayStreamCommand},
    {Command::PauseStream, PauseStreamCommand},
    {Command::StopStream, StopStreamCommand},
    {Command::ToggleStream, ToggleStreamCommand},
    {Command::ToggleServer, ToggleServer},
    {Command::ToggleClient, ToggleClient},
    {Command::FrameCountChanged, FrameCountChangedCommand},
    {Command::FrameComplete, FrameCompleteCommand},
    {Command::StreamEnded, StreamEndedCommand},
};

}  // namespace

void RunCommand(WndProp* wp, Command command, int parameter) {
    const auto route = std::ranges::find_if(
        kRoutes, [command](const Route& row) { return command >= row.first && command <= row.last; });
    // The parameter is not passed on here, and this way out skips the refresh below.
    if (route == std::end(kRoutes)) return RunDialogCommand(wp->This, command);
    // The braces fill CommandCall in the order of its members, so changing that order means
    // changing this line.
    route->handler({wp, wp->This, command, parameter});
    // Runs after Paint as well, so it comes with each frame drawn through this bus.
    RefreshDialogs(wp->This);
}

}  // namespace korvala
