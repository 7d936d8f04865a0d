#include "command/current_instance.h"

#include <algorithm>

#include "instance/settings.h"

namespace korvala {
namespace {

PluginInstance* currentInstance = nullptr;  // null while none has been chosen

}  // namespace

PluginInstance* CurrentInstance() {
    if (currentInstance) return currentInstance;
    return settings.instanceCount > 0 ? settings.instances[0] : nullptr;
}

// Looked up each time, because the table closes up when an instance goes.
int CurrentHandle() {
    return static_cast<int>(std::ranges::find(settings.instances, CurrentInstance()) - settings.instances.begin());
}

bool ChooseInstance(int handle) {
    if (handle < 0 || handle >= settings.instanceCount) return false;
    currentInstance = settings.instances[handle];
    return true;
}

void ForgetChoiceOf(const PluginInstance* inst) {
    if (currentInstance == inst) currentInstance = nullptr;
}

}  // namespace korvala
