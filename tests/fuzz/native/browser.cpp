// The browser's side, and the settings that every page starts with.

#include <algorithm>
#include <string>
#include <vector>

#include "instance/settings.h"
#include "instance/text.h"
#include "native/native.h"
#include "platform/browser.h"
#include "plugin/life_cycle.h"
#include "plugin/stream_reception.h"

namespace korvala::native {
namespace {

// Reading what the plug-in hands over lets the sanitizer see a text that has no end or is gone.
void Read(std::string_view text) {
    static volatile size_t sink;
    sink = sink + std::ranges::count(text, '<');
}

NPError GetUrl(NPP, const char* url, const char* target) {
    Read(url);
    Read(target ? target : "");
    return NPERR_NO_ERROR;
}

NPNetscapeFuncs browserTable{
    .version = NPVERS_HAS_NOTIFICATION,
    .geturl = GetUrl,
    .newstream = [](NPP, NPMIMEType, const char*, NPStream** stream) -> NPError {
        static NPStream page;
        *stream = &page;
        return NPERR_NO_ERROR;
    },
    .write =
        [](NPP, NPStream*, int32_t length, void* bytes) {
            Read({static_cast<const char*>(bytes), static_cast<size_t>(length)});
            return length;
        },
    .destroystream = [](NPP, NPStream*, NPReason) -> NPError { return NPERR_NO_ERROR; },
    .status = [](NPP, const char* text) { Read(text); },
    .uagent = [](NPP) { return "Fuzzer"; },
    .geturlnotify = [](NPP npp, const char* url, const char* target, void*) { return GetUrl(npp, url, target); },
};

}  // namespace

Page::Page(std::string_view mimeType, std::string_view parameters) {
    browserFuncs = &browserTable;
    // There is no such file, but the fonts and the tool scenes lie beside it.
    settings.configPath = KORVALA_PLUGINS_DIR "/none";

    std::vector<std::string> lines;
    for (TextReader in(parameters); !in.atEnd() && lines.size() < INT16_MAX;) lines.emplace_back(in.until('\n'));
    std::vector<char*> names, values;
    for (std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) line[equals] = '\0';
        names.push_back(line.data());
        values.push_back(equals != std::string::npos ? &line[equals + 1] : nullptr);
    }
    NPP_New(std::string(mimeType).data(), &handle_, NP_EMBED, static_cast<int16_t>(names.size()), names.data(),
            values.data(), nullptr);
    NPP_SetWindow(&handle_, nullptr);
}

Page::~Page() {
    NPP_Destroy(&handle_, nullptr);
    ForgetServers();
    settings = {};
}

void Page::deliver(const char* url, Bytes bytes, size_t blockSize) {
    // A buffer is made as large as the first block if less was announced, so there is no room behind the bytes where a
    // read beyond their end would go unnoticed.
    NPStream stream{.url = url, .end = 1};
    NPP_NewStream(&handle_, nullptr, &stream, false, nullptr);
    for (size_t offset = 0; offset < bytes.size();) {
        const size_t size = std::min(blockSize, bytes.size() - offset);
        NPP_Write(&handle_, &stream, static_cast<int32_t>(offset), static_cast<int32_t>(size),
                  const_cast<uint8_t*>(&bytes[offset]));
        offset += size;
        pump();
    }
    NPP_DestroyStream(&handle_, &stream, NPRES_DONE);
    pump();
}

void Page::pump() {
    RunHandedOverTasks();
    PumpWindow(inst());
}

}  // namespace korvala::native

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const korvala::native::MemoryBound bound(size);
    korvala::native::Fuzz({data, size});
    return 0;
}
