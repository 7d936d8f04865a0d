/*
 * Puts one check in front of each entry of the browser's table. A null handle, a table not yet set
 * or too low a minor version ends the call before the entry is read. Otherwise the arguments go
 * through and the browser's own result comes back.
 */
#include "platform/browser.h"

namespace korvala {

NPNetscapeFuncs* browserFuncs = nullptr;

// Only the low byte, the minor number, is compared: 0x0009 passes for 9, 0x0008 does not.
bool BrowserHasVersion(int minorVersion) {
    return browserFuncs && (browserFuncs->version & 0xFF) >= minorVersion;
}

namespace {

// The version check matters even at the default 0, since it also fails while the table is null.
NPError Refusal(NPP npp, int minorVersion = 0) {
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    return BrowserHasVersion(minorVersion) ? NPERR_NO_ERROR : NPERR_INCOMPATIBLE_VERSION_ERROR;
}

}  // namespace

NPError NPN_GetURL(NPP npp, const char* url, const char* target) {
    if (const NPError error = Refusal(npp)) return error;
    return browserFuncs->geturl(npp, url, target);
}

NPError NPN_GetURLNotify(NPP npp, const char* url, const char* target, void* notifyData) {
    if (const NPError error = Refusal(npp, NPVERS_HAS_NOTIFICATION)) return error;
    return browserFuncs->geturlnotify(npp, url, target, notifyData);
}

// The type is a copy because the browser's signature asks for writable characters; it lasts only
// until this call returns.
NPError NPN_NewStream(NPP npp, std::string type, const char* target, NPStream** stream) {
    if (const NPError error = Refusal(npp, NPVERS_HAS_STREAMOUTPUT)) return error;
    return browserFuncs->newstream(npp, type.data(), target, stream);
}

int32_t NPN_Write(NPP npp, NPStream* stream, std::string_view bytes) {
    if (Refusal(npp, NPVERS_HAS_STREAMOUTPUT)) return -1;
    // The browser only reads the bytes; its signature predates const.
    return browserFuncs->write(npp, stream, static_cast<int32_t>(bytes.size()), const_cast<char*>(bytes.data()));
}

NPError NPN_DestroyStream(NPP npp, NPStream* stream, NPReason reason) {
    if (const NPError error = Refusal(npp, NPVERS_HAS_STREAMOUTPUT)) return error;
    return browserFuncs->destroystream(npp, stream, reason);
}

void NPN_Status(NPP npp, const std::string& message) {
    if (!Refusal(npp)) browserFuncs->status(npp, message.c_str());
}

std::string_view NPN_UserAgent(NPP npp) {
    const char* agent = Refusal(npp) ? nullptr : browserFuncs->uagent(npp);
    return agent ? agent : "";
}

}  // namespace korvala
