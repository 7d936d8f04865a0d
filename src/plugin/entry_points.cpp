// Where the browser enters: the module's exports, and its process-wide start and end.

#include <windows.h>

#include "instance/config_file.h"
#include "instance/handover.h"
#include "platform/browser.h"
#include "platform/socket.h"
#include "plugin/life_cycle.h"
#include "plugin/stream_reception.h"
#include "ui/window.h"

namespace korvala {
namespace {

// The browser's. NP_Initialize adds the entries that depend on the browser's version.
NPPluginFuncs* pluginFuncs = nullptr;

void NPP_Initialize() {
    ReadConfigFile();
    OpenHandOver();
    RegisterInlineClass();
}

void NPP_Shutdown() {
    UnregisterInlineClass();
    CloseHandOver();
    StopSockets();
}

// There is no Java class. Browsers that ask for one do so first, which makes this the first reading of the settings.
void* NPP_GetJavaClass() {
    ReadConfigFile();
    return nullptr;
}

}  // namespace

extern "C" NPError WINAPI NP_GetEntryPoints(NPPluginFuncs* table) {
    if (!table) return NPERR_INVALID_FUNCTABLE_ERROR;
    table->version = NP_VERSION_MAJOR << 8 | NPVERS_HAS_NOTIFICATION;
    table->newp = NPP_New;
    table->destroy = NPP_Destroy;
    table->setwindow = NPP_SetWindow;
    table->newstream = NPP_NewStream;
    table->destroystream = NPP_DestroyStream;
    table->asfile = NPP_StreamAsFile;
    table->writeready = NPP_WriteReady;
    table->write = NPP_Write;
    table->print = NPP_Print;
    table->event = nullptr;
    pluginFuncs = table;
    return NPERR_NO_ERROR;
}

extern "C" NPError WINAPI NP_Initialize(NPNetscapeFuncs* funcs) {
    if (!funcs) return NPERR_INVALID_FUNCTABLE_ERROR;
    browserFuncs = funcs;
    if (funcs->version >> 8 > NP_VERSION_MAJOR) return NPERR_INCOMPATIBLE_VERSION_ERROR;
    if (pluginFuncs && BrowserHasVersion(NPVERS_HAS_NOTIFICATION)) {
        pluginFuncs->urlnotify = NPP_URLNotify;
        pluginFuncs->javaClass = NPP_GetJavaClass();
    }
    NPP_Initialize();
    return NPERR_NO_ERROR;
}

extern "C" NPError WINAPI NP_Shutdown() {
    NPP_Shutdown();
    browserFuncs = nullptr;
    return NPERR_NO_ERROR;
}

// Part of the exported interface; the plug-in paints by itself.
extern "C" void ZOVACRender() {}

}  // namespace korvala
