/*
 * Carries out the commands that choose a display mode, and works out from the instance which of
 * them is in force. The mode is not stored as such: it is spread over the full-screen, split-view
 * and eye flags and the stereo flag of each window. SetFullScreenMode writes those flags and
 * DisplayModeOf reads them back, so a new mode has to be added to both. A window is created only
 * on the way into full screen; changing between full-screen modes sets the flags and redraws.
 */
#include "ui/display_modes.h"

#include <windows.h>

#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/message_box.h"
#include "render/frame.h"
#include "ui/dialogs/dialogs.h"
#include "ui/space_mouse.h"
#include "ui/stereo_driver.h"
#include "ui/window.h"

namespace korvala {
namespace {

void RefuseStereo() {
    ErrorBox(kStereoExtensionRequired, {.icon = BoxIcon::Exclamation});
}

void SetEmbeddedMode(PluginInstance* inst, bool stereo) {
    // The refusal comes before any state changes, so the current mode stays in force.
    if (stereo && !inst->mainWndProp.quadBuffer) return RefuseStereo();
    if (inst->fullScreen) return LeaveFullScreen(inst);
    inst->mainWndProp.stereo = stereo;
    RequestRedraw(inst);
}

// At least the screen, and more where the page asks for it or the two eyes need a screen each.
void SizeFullScreen(WndProp* wp, Command mode) {
    PluginInstance* inst = wp->This;
    // With a screen 1920 wide, asking for 0 gives 1920 and asking for 2560 gives 2560, which
    // becomes 5120 for full-screen stereo in the double-width style. The product is formed in 64
    // bits, so doubling cannot overflow before WindowSize gets it.
    const auto size = [&](int asked, int capability, int doublingStyle) {
        const int screens = mode == Command::FullScreenStereo && settings.stereoOldStyle == doublingStyle ? 2 : 1;
        const int64_t pixels = std::max(asked, GetDeviceCaps(wp->hdc, capability));
        return WindowSize(pixels * screens);
    };
    inst->fullScreenWndProp.width = size(inst->fullScreenWidth, HORZRES, kStereoDoubleWidth);
    inst->fullScreenWndProp.height = size(inst->fullScreenHeight, VERTRES, kStereoDoubleHeight);
}

void EnterFullScreen(WndProp* wp, Command mode) {
    PluginInstance* inst = wp->This;
    // The flag is set before the window exists, and LeaveFullScreen takes it back if creation
    // fails. The size also has to be known by then, as the window is made from the same structure.
    inst->fullScreen = true;
    SizeFullScreen(wp, mode);
    if (!CreateInlineWindow(&inst->fullScreenWndProp)) return LeaveFullScreen(inst);

    // Dialogs and space mouse follow only now, because they need a window that was really created.
    MoveDialogsTo(inst, inst->fullScreenWndProp.hwnd);
    RetargetSpaceMouse(inst);
    // Opened from the new window, the dialog lies over it.
    if (inst->startStreamingControl && IsStreamed(inst) && inst->streamCount > 0) {
        PostCommand(inst, Command::StreamingControl);
    }
}

void SetFullScreenMode(WndProp* wp, Command mode) {
    PluginInstance* inst = wp->This;
    const bool bothEyes = mode == Command::FullScreenStereo || mode == Command::DualWallStereo;
    const bool oneEye = mode == Command::FullScreenLeftEye || mode == Command::FullScreenRightEye;
    // A new window finds out for itself whether the driver has stereo.
    if (bothEyes && inst->fullScreen && !inst->fullScreenWndProp.quadBuffer && !settings.stereoOldStyle) {
        return RefuseStereo();
    }

    // A single eye counts as a stereo window too; singleEyeWindow tells the cases apart.
    inst->stereoWindow = bothEyes || oneEye;
    inst->singleEyeWindow = oneEye;
    // In the other modes singleEye keeps its last value, which DisplayModeOf reads only while
    // singleEyeWindow is set.
    if (oneEye) inst->singleEye = mode == Command::FullScreenLeftEye ? kLeftEye : kRightEye;
    inst->splitView = mode == Command::DualWallStereo;
    inst->fullScreenWndProp.stereo = mode == Command::FullScreenStereo;
    // The flags above are complete before a window is created from them. One that is already up is
    // kept and just drawn anew.
    if (!inst->fullScreen) EnterFullScreen(wp, mode);
    RequestRedraw(inst);
}

}  // namespace

void SetDisplayMode(WndProp* wp, Command mode) {
    if (mode == Command::EmbeddedMono || mode == Command::EmbeddedStereo) {
        SetEmbeddedMode(wp->This, mode == Command::EmbeddedStereo);
    } else {
        SetFullScreenMode(wp, mode);
    }
}

Command DisplayModeOf(const PluginInstance* inst) {
    // The main window's stereo flag counts only outside full screen, and the flags tested below
    // only inside it.
    if (!inst->fullScreen) return inst->mainWndProp.stereo ? Command::EmbeddedStereo : Command::EmbeddedMono;
    // This test has to precede the last one: the dual wall leaves the full-screen window's stereo
    // flag false, and would be reported as mono.
    if (inst->splitView) return Command::DualWallStereo;
    if (inst->singleEyeWindow) {
        return inst->singleEye == kLeftEye ? Command::FullScreenLeftEye : Command::FullScreenRightEye;
    }
    return inst->fullScreenWndProp.stereo ? Command::FullScreenStereo : Command::FullScreenMono;
}

}  // namespace korvala
