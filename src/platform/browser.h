// Calls into the browser, for the window thread only. A call that the browser is too old for fails without reaching
// it, and so does a call for an instance that the browser has already destroyed (a null handle).
#pragma once

#include <string>
#include <string_view>

#include "platform/npapi.h"

namespace korvala {

// The browser's table, from NP_Initialize to NP_Shutdown.
extern NPNetscapeFuncs* browserFuncs;

bool BrowserHasVersion(int minorVersion);

NPError NPN_GetURL(NPP npp, const char* url, const char* target);
NPError NPN_GetURLNotify(NPP npp, const char* url, const char* target, void* notifyData);
NPError NPN_NewStream(NPP npp, std::string type, const char* target, NPStream** stream);
int32_t NPN_Write(NPP npp, NPStream* stream, std::string_view bytes);
NPError NPN_DestroyStream(NPP npp, NPStream* stream, NPReason reason);
void NPN_Status(NPP npp, const std::string& message);
std::string_view NPN_UserAgent(NPP npp);

}  // namespace korvala
