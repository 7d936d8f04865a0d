#include "ui/dialogs/actions.h"

#include "command/interpreter.h"

namespace korvala {

void Perform(std::span<const Action> actions, Dialog& dialog, const Input& input) {
    for (const Action& action : actions) {
        if (input.is(action.control, action.trigger)) return action.run(dialog, input);
    }
}

void SetText(PluginInstance* inst, const char* property, const std::string& value) {
    RunCommandLine(inst, "set", Format("%s %s", property, value.c_str()));
}

void SetInteger(PluginInstance* inst, const char* property, int value) {
    SetText(inst, property, std::to_string(value));
}

void SetFloat(PluginInstance* inst, const char* property, float value) {
    SetText(inst, property, Format("%.24g", value));
}

std::vector<std::string> StreamSceneEntries(PluginInstance* inst) {
    std::vector<std::string> entries;
    for (const StreamScene& scene : StreamScenes(inst)) {
        const int number = static_cast<int>(entries.size()) + 1;
        entries.push_back(Format("%d. rtsp://%s/%s", number, scene.serverName.c_str(), scene.path.c_str()));
    }
    return entries;
}

void ChooseLastScene(PluginInstance* inst, const char* property, int chosenScene) {
    const int last = std::max(inst->streamCount - 1, 0);
    if (chosenScene != last) SetInteger(inst, property, last);
}

}  // namespace korvala
