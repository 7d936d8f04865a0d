/*
 * Creates and ends plug-in instances, and holds a few helpers that read or parse their state. A
 * new instance takes its values from the shared settings, then from its MIME type, and enters the
 * instance table last. Release takes it out of the table at once, but the memory lasts until the
 * hold count reaches zero.
 */
#include "instance/instance.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "instance/settings.h"
#include "instance/text.h"
#include "platform/clock.h"

namespace korvala {
namespace {

// A release under one InstanceHold takes the count from 2 to 1, and the end of that hold frees the
// object. It was built by placement new, so destructor and memory go separately. The caller must
// not touch the instance afterwards.
void EndHold(PluginInstance* inst) {
    if (--inst->holds > 0) return;
    inst->~PluginInstance();
    FreeMemory()(inst);
}

void CopySettings(PluginInstance* inst) {
    // Clamped so that the count fits the kMaxTools entries of toolStreams.
    inst->toolCount = std::clamp(settings.maxTool, 0, kMaxTools);
    inst->maxSubCamera = settings.maxSubCameras;
    inst->nearDist = settings.nearDist;
    inst->farDist = settings.farDist;
    inst->optimizedRoutines = settings.useRenderingOptimization;
    inst->materialChange = settings.changeMaterial;
    inst->matrixChange = settings.changeMatrix;
    inst->antiAliasing = settings.antiAliasing;
    inst->antiAliasingSamples = settings.antiAliasingSamples;
    inst->textureQuality = settings.textureQuality;
    inst->textureMode = settings.textureMode;
    inst->cms = settings.useCMS;
    inst->displayListMode = settings.useDisplayList;
    inst->socketBufferSize = settings.socketBufferSize;
    inst->remoteState.ownPort = settings.remoteOwnPort;
    inst->remoteState.destinationHost = settings.remoteDestinationHost[0];
    inst->remoteState.destinationPort = settings.remoteDestinationPort[0];
    ParseColor(settings.backgroundColor, inst->backgroundColor);
}

// Must follow CopySettings, which would otherwise overwrite the display list mode chosen here for
// streamed scenes.
void ApplyTypeDefaults(PluginInstance* inst) {
    constexpr std::string_view kImageTypes[] = {"image/x-rgb", "image/tiff", "image/x-tiff"};
    if (std::ranges::count(kImageTypes, inst->mimeType) > 0) {
        inst->progressive = inst->doubleBuffer = 0;
        inst->pointerMode = kPointerTranslateXY;
    }
    if (IsStreamed(inst)) {
        inst->displayListMode = kNoDisplayList;
        inst->streamCount = 0;
    }
}

}  // namespace

PluginInstance::PluginInstance(std::string_view type) : mimeType(type) {
    mainWndProp.This = fullScreenWndProp.This = this;
    // Points into the object itself, as the window properties do, so an instance must stay at its
    // address.
    cameras[0] = {.name = "(Default)", .values = &defaultCamera};
}

InstanceHold::~InstanceHold() {
    EndHold(inst_);
}

PluginInstance* CreateInstance(NPP npp, std::string_view mimeType) {
    if (settings.instanceCount == kMaxInstances) return nullptr;
    MemoryBlock memory = AllocMemory(sizeof(PluginInstance));
    if (!memory) return nullptr;

    auto* inst = new (memory.release()) PluginInstance(mimeType);
    inst->npp = npp;
    inst->sequenceStartTime = PerformanceCounter();
    CopySettings(inst);
    ApplyTypeDefaults(inst);
    settings.instances[settings.instanceCount++] = inst;
    return inst;
}

void ReleaseInstance(PluginInstance* inst) {
    const auto first = settings.instances.begin(), last = first + settings.instanceCount;
    // Removing B from A, B, C leaves A, C, null and a count of 2.
    const auto live = std::remove(first, last, inst);
    std::fill(live, last, nullptr);  // so that no freed instance stays behind the live ones
    settings.instanceCount = static_cast<int>(live - first);
    // Set before the hold ends, since EndHold may free the instance; code that still holds it then
    // finds IsDestroyed true.
    inst->npp = nullptr;
    EndHold(inst);
}

const CameraEntry* FindCamera(const PluginInstance* inst, int number) {
    if (number < 0 || number > LastCamera(inst) || inst->cameras[number].empty()) return nullptr;
    return &inst->cameras[number];
}

int64_t ReceivedBytes(PluginInstance* inst) {
    const LockGuard locked = LockInstance(inst);
    int64_t bytes = 0;
    for (int index = 0; index < inst->streamCount; ++index) bytes += inst->streams[index].length;
    return bytes;
}

void ParseColor(std::string_view text, Rgb& colour) {
    if (text.size() == 7 && text[0] == '#') {
        uint32_t rgb = 0;
        if (std::from_chars(&text[1], text.data() + text.size(), rgb, 16).ec != std::errc()) return;
        // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.5 and 0.
        for (int i = 0; i < 3; ++i) colour[i] = static_cast<float>(rgb >> (16 - 8 * i) & 0xFF) / 255;
    } else if (!text.empty() && IsDigit(text[0])) {
        TextReader(text).floats(colour);
    }
}

}  // namespace korvala
