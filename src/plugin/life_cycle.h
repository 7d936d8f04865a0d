// The browser's calls that make, show, print and end an instance.
#pragma once

#include "instance/instance.h"
#include "platform/npapi.h"

namespace korvala {

// Null for a handle without an instance.
inline PluginInstance* InstanceOf(NPP npp) {
    return npp ? static_cast<PluginInstance*>(npp->pdata) : nullptr;
}

// What a call answers that finds no instance: only a missing handle is an error.
inline NPError WithoutInstance(NPP npp) {
    return npp ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

NPError NPP_New(NPMIMEType type, NPP npp, uint16_t mode, int16_t argc, char* argn[], char* argv[], NPSavedData* saved);
NPError NPP_SetWindow(NPP npp, NPWindow* window);
void NPP_Print(NPP npp, NPPrint* print);
NPError NPP_Destroy(NPP npp, NPSavedData** save);

}  // namespace korvala
