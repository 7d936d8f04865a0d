// A scene as the document: walked while its buffer moves, then with other options, picked, animated and replaced.

#include "command/configuration_page.h"
#include "instance/settings.h"
#include "render/animation.h"
#include "render/cameras.h"
#include "render/frame.h"
#include "render/pick.h"
#include "targets/target.h"

namespace korvala::native {

namespace {

struct Option {
    int PluginInstance::*field;
    int first, count;
};

constexpr Option kOptions[] = {
    {&PluginInstance::optimizedRoutines, 0, 2}, {&PluginInstance::sphereMode, kSphereDisk, 9},
    {&PluginInstance::illuminateLines, 0, 2},   {&PluginInstance::illuminateSpecular, 0, 2},
    {&PluginInstance::sortTransparency, 0, 2},  {&PluginInstance::haloedLines, 0, 2},
    {&PluginInstance::trailTransparency, 0, 4}, {&PluginInstance::sphereFilterIndex, -1, 4},
    {&PluginInstance::textureMode, 0, 4},       {&PluginInstance::headLight, 0, 2},
    {&PluginInstance::displayListMode, 0, 3},   {&PluginInstance::interpolate, 0, 2},
};

}  // namespace

void Fuzz(Bytes input) {
    Choices choose(input);
    settings.quadricResolutionHQ = settings.quadricResolutionLQ;
    Page page;
    PluginInstance* inst = page.inst();
    page.deliver("scene.qsf", input, input.size() / (1 + choose.below(3)) + 1);

    for (const Option& option : kOptions) inst->*option.field = option.first + choose.below(option.count);
    settings.openglVertexArrayActive = choose.below(2);
    settings.extVertexArrayActive = choose.below(2);
    ViewNextSubCam(inst);
    page.pump();
    PickAnchor(inst->pWndProp, kWindowSize / 2, kWindowSize / 2);
    ShowConfiguration(inst);

    AnimateTimeSensors(inst, Animate::Start);
    SeekAnimation(inst, static_cast<float>(choose.below(100)) / 100);
    page.pump();

    // What the scene left in the tables must not be followed once other bytes have taken its place.
    page.deliver("scene.qsf", input.first(input.size() / 2));
    ShowConfiguration(inst);
}

}  // namespace korvala::native
