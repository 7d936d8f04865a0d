// The browser's streams: the document itself, the frames of numbered sequences, and texture images. Each is received
// into a growable buffer that is chosen when it opens, and put to use when it ends.
#pragma once

#include "platform/npapi.h"

namespace korvala {

NPError NPP_NewStream(NPP npp, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* streamType);
int32_t NPP_WriteReady(NPP npp, NPStream* stream);
int32_t NPP_Write(NPP npp, NPStream* stream, int32_t offset, int32_t len, void* buffer);
NPError NPP_DestroyStream(NPP npp, NPStream* stream, NPReason reason);
void NPP_StreamAsFile(NPP npp, NPStream* stream, const char* fileName);
void NPP_URLNotify(NPP npp, const char* url, NPReason reason, void* notifyData);

}  // namespace korvala
