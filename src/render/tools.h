// Tools: small scenes from files, which are drawn after the scene and moved apart from it.
#pragma once

#include "instance/instance.h"

namespace korvala {

// Those that are switched on. The caller holds the instance lock.
void DrawTools(WndProp* wp);

// What drawing the tools leaves behind that only the following paint shows. So a paint that changes it needs another.
struct ToolEffects {
    PerObject<int> firstCameras{};
    bool clipping = false;
    std::array<std::array<uint64_t, 4>, kClipPlanes> planes{};  // as bits, so that a NaN equals itself

    bool operator==(const ToolEffects&) const = default;
};

// With the window's context current.
ToolEffects CurrentToolEffects(const PluginInstance* inst);

}  // namespace korvala
