#include "plugin/life_cycle.h"

#include "command/current_instance.h"
#include "command/mpeg_export.h"
#include "command/recording.h"
#include "command/replay.h"
#include "instance/config_file.h"
#include "instance/handover.h"
#include "plugin/embed_parameters.h"
#include "remote/connections.h"
#include "stream/session.h"
#include "ui/space_mouse.h"
#include "ui/window.h"

namespace korvala {

NPError NPP_New(NPMIMEType type, NPP npp, uint16_t, int16_t argc, char* argn[], char* argv[], NPSavedData*) {
    ReadConfigFile();
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    PluginInstance* inst = CreateInstance(npp, type ? type : "");
    npp->pdata = inst;
    if (!inst) return NPERR_OUT_OF_MEMORY_ERROR;

    // Backwards, so that of two parameters that set the same thing the earlier in the tag wins.
    for (int index = argc - 1; index >= 0; --index) {
        if (argn[index]) ApplyEmbedParameter(inst, argn[index], argv[index]);
    }
    if (inst->textureQuality >= kTextureMipMap && !settings.useMipMap) inst->textureQuality = kTextureLinear;
    inst->streamClient.autorepeat = inst->loopStream;

    RecordMeasurement(inst, Measure::New, 0);
    for (int tool = 0; tool < inst->toolCount; ++tool) LoadToolFile(inst, tool, inst->toolStreams[tool]);
    return NPERR_NO_ERROR;
}

NPError NPP_SetWindow(NPP npp, NPWindow* window) {
    PluginInstance* inst = InstanceOf(npp);
    if (!inst) return WithoutInstance(npp);
    const InstanceHold hold(inst);
    SetInstanceWindow(inst, window);
    return NPERR_NO_ERROR;
}

void NPP_Print(NPP, NPPrint* print) {
    // The browser prints the page itself.
    if (print && print->mode == NP_FULL) print->print.fullPrint.pluginPrinted = false;
}

NPError NPP_Destroy(NPP npp, NPSavedData**) {
    PluginInstance* inst = InstanceOf(npp);
    if (!inst) return WithoutInstance(npp);
    npp->pdata = nullptr;

    // Threads end first, and the instance lock is not held meanwhile: they may be waiting for it.
    Remote_CloseClientSocket(inst);
    Remote_StopServer(inst);
    StopMPEGExport(inst);
    EndStreaming(inst);
    AbortReplay(inst);
    DropHandedOverTasks(inst);
    CloseSpaceMouse(inst);
    DestroyInstanceWindows(inst);
    CloseRecordFile(inst);
    ForgetChoiceOf(inst);
    ReleaseInstance(inst);
    return NPERR_NO_ERROR;
}

}  // namespace korvala
