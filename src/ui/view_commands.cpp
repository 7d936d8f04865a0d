/*
 * Carries out the commands that choose an object, a camera or a frame, switch the players on and
 * off, and open web pages. Where the command language has the words, a handler turns the command's
 * number or a flag of the instance into a line and runs it. Camera selection goes through
 * CameraStep instead, and the pages through the browser.
 */
#include "ui/view_commands.h"

#include "command/interpreter.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "platform/browser.h"
#include "render/sequence.h"
#include "render/textures.h"
#include "ui/user_steps.h"

namespace korvala {
namespace {

constexpr char kProductPage[] = "https://example.org/korvala/about";
constexpr char kHomePage[] = "https://example.org/korvala/";

struct Enumeration {
    Command command;
    const char* arguments;  // of the command line
};

constexpr Enumeration kEnumerations[] = {
    {Command::Home, "camera begin"},         {Command::PreviousCamera, "camera previous"},
    {Command::NextCamera, "camera next"},    {Command::NextSubCamera, "camera next_sub"},
    {Command::FirstFrame, "sequence begin"}, {Command::PreviousFrame, "sequence previous"},
    {Command::NextFrame, "sequence next"},
};

void OpenInNewWindow(PluginInstance* inst, const std::string& url) {
    LeaveFullScreen(inst);
    NPN_GetURL(inst->npp, url.c_str(), "_blank");
}

}  // namespace

// What the command language can say is done as a line of it, so that a replay does exactly the same.

void OnSelectObject(const CommandCall& call) {
    // Objects count from 0, so FirstObject + 3 selects object 3, and the commands have to be
    // numbered without gaps.
    RunCommandLine(call.inst, "set", Format("object %d", call.command - Command::FirstObject));
}

void OnStraighten(const CommandCall& call) {
    // The line names the new state and does not say "toggle", so a replay ends up the same
    // whatever state it started from.
    RunCommandLine(call.inst, "straighten", Format("camera %d", !call.inst->straighten));
}

void OnEnumerate(const CommandCall& call) {
    // The sequence would drop this step, whereas a replay would wait for the frame and then take it.
    const bool stepsSequence = call.command == Command::PreviousFrame || call.command == Command::NextFrame;
    if (stepsSequence && IsFetchingFrame(call.inst)) return;
    // Only commands listed in kEnumerations may be routed here, since the entry found is used at
    // once.
    const Enumeration* step = std::ranges::find(kEnumerations, call.command, &Enumeration::command);
    RunCommandLine(call.inst, "enumerate", step->arguments);
}

void OnSelectCamera(const CommandCall& call) {
    // Cameras count from 1, unlike objects: FirstCamera + 2 is camera 3. The parameter is the step
    // of the flight, with 0 for the camera itself.
    CameraStep(call.inst, call.command - Command::FirstCamera + 1, call.parameter);
}

void OnReplayCameras(const CommandCall& call) {
    // The flag picks the verb, so one command both starts and stops the player.
    RunCommandLine(call.inst, call.inst->playCameras ? "stop" : "play", "camera");
}

void OnInterpolateCameras(const CommandCall& call) {
    RunCommandLine(call.inst, "set", Format("camera $interpolate %d", !call.inst->interpolate));
}

void OnLoopCameras(const CommandCall& call) {
    RunCommandLine(call.inst, "set", Format("camera $loop %d", !call.inst->loopCameras));
}

void OnPlaySequence(const CommandCall& call) {
    RunCommandLine(call.inst, call.inst->playSequence ? "stop" : "play", "sequence");
}

void OnProductPage(const CommandCall& call) {
    OpenInNewWindow(call.inst, kProductPage);
}

void OnHomePage(const CommandCall& call) {
    OpenInNewWindow(call.inst, kHomePage);
}

void OnNewWebBrowser(const CommandCall& call) {
    OpenInNewWindow(call.inst, call.inst->documentUrl);
}

void OnShowTexture(const CommandCall& call) {
    const int index = call.command - Command::FirstTexture;
    // The index comes straight from the command's number, so it is checked before it reaches the
    // texture list and the name is opened as an address.
    if (IsDocumentImage(call.inst, index)) OpenInNewWindow(call.inst, call.inst->textures[index].name);
}

}  // namespace korvala
