/*
 * Draws each visible tool through its own view into the picture that is already there, and takes
 * snapshots of the state this leaves behind, which can be compared from paint to paint.
 */
#include "render/tools.h"

#include <bit>

#include "platform/gl.h"
#include "render/annotations.h"
#include "render/lights.h"
#include "render/view.h"
#include "render/walk.h"

namespace korvala {
namespace {

constexpr LightModel kToolLights{.headOn = true, .head = 1, .ambient = 0.2f, .specular = 1, .twoSide = true};

}  // namespace

void DrawTools(WndProp* wp) {
    PluginInstance* inst = wp->This;
    const int camera = inst->currentCamera;
    const int subCamera = inst->subCamera;
    for (int tool = 1; tool <= inst->toolCount; ++tool) {
        if (!inst->objectVisible[tool]) continue;
        SetupView(wp, Clear::No, IsAttachedAnnotation(tool) ? kSceneObject : tool);
        SetLightModel(kToolLights);
        DrawScene(wp, Pass::All, tool);
        // SetupView may have switched both to the tool's own first camera, and whatever is drawn
        // next must start from the scene's.
        inst->currentCamera = camera;
        inst->subCamera = subCamera;
    }
}

ToolEffects CurrentToolEffects(const PluginInstance* inst) {
    // Without tools each snapshot is the same default, so two of them compare equal whatever the
    // clip planes do.
    if (inst->toolCount == 0) return {};
    ToolEffects effects{inst->objectFirstCamera, glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE};
    // The two views of a split view set the planes in turn, each for its wall, and would never come to rest.
    if (!effects.clipping || inst->splitView) return effects;
    for (int plane = 0; plane < kClipPlanes; ++plane) {
        std::array<double, 4> equation{};
        glGetClipPlane(GL_CLIP_PLANE0 + plane, equation.data());
        effects.planes[plane] = std::bit_cast<std::array<uint64_t, 4>>(equation);
    }
    return effects;
}

}  // namespace korvala
