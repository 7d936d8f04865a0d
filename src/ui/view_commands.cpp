#include "ui/view_commands.h"

#include "command/recording.h"
#include "instance/window_services.h"
#include "platform/browser.h"
#include "remote/shared_actions.h"
#include "render/frame.h"
#include "render/sequence.h"

namespace korvala {
namespace {

constexpr char kProductPage[] = "https://example.org/korvala/about";
constexpr char kHomePage[] = "https://example.org/korvala/";

struct Enumeration {
    Command command;
    const char* arguments;  // of the command line
    void (*run)(PluginInstance*);
};

constexpr Enumeration kEnumerations[] = {
    {Command::Home, "camera begin", ShareViewHome},
    {Command::PreviousCamera, "camera previous", SharePreviousCamera},
    {Command::NextCamera, "camera next", ShareNextCamera},
    {Command::NextSubCamera, "camera next_sub", ShareNextSubCamera},
    {Command::FirstFrame, "sequence begin", RestartSequence},
    {Command::PreviousFrame, "sequence previous", PrevSequenceFrame},
    {Command::NextFrame, "sequence next", NextSequenceFrame},
};

void OpenInNewWindow(PluginInstance* inst, const std::string& url) {
    LeaveFullScreen(inst);
    NPN_GetURL(inst->npp, url.c_str(), "_blank");
}

}  // namespace

void OnSelectObject(const CommandCall& call) {
    const int object = call.command - Command::FirstObject;
    const RecordedAction recorded(call.inst, "set", "object %d", object);
    call.inst->currentObject = object;
}

void OnStraighten(const CommandCall& call) {
    const bool on = !call.inst->straighten;
    const RecordedAction recorded(call.inst, "straighten", "camera %d", on);
    call.inst->straighten = on;
    RequestRedraw(call.inst);
}

void OnEnumerate(const CommandCall& call) {
    const Enumeration* step = std::ranges::find(kEnumerations, call.command, &Enumeration::command);
    const RecordedAction recorded(call.inst, "enumerate", "%s", step->arguments);
    step->run(call.inst);
}

void OnSelectCamera(const CommandCall& call) {
    const int camera = call.command - Command::FirstCamera + 1;
    const RecordedAction recorded(call.inst, "set", "camera %d", camera);
    ShareCamera(call.inst, camera, call.parameter);
}

void OnReplayCameras(const CommandCall& call) {
    const bool on = !call.inst->playCameras;
    const RecordedAction recorded(call.inst, on ? "play" : "stop", "camera");
    ShareCameraPlayer(call.inst, on);
}

void OnInterpolateCameras(const CommandCall& call) {
    const bool on = !call.inst->interpolate;
    const RecordedAction recorded(call.inst, "set", "camera $interpolate %d", on);
    ShareInterpolateCameras(call.inst, on);
}

void OnLoopCameras(const CommandCall& call) {
    const bool on = !call.inst->loopCameras;
    const RecordedAction recorded(call.inst, "set", "camera $loop %d", on);
    ShareLoopCameras(call.inst, on);
}

void OnPlaySequence(const CommandCall& call) {
    const bool on = !call.inst->playSequence;
    const RecordedAction recorded(call.inst, on ? "play" : "stop", "sequence");
    SetSequencePlayer(call.inst, on);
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
    if (index < call.inst->textureCount) OpenInNewWindow(call.inst, call.inst->textures[index].name);
}

}  // namespace korvala
