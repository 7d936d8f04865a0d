/*
 * Binds the encoder library at run time and keeps its handle and entry points in one record, so
 * the program also starts where the library is not installed. MakeMPEG calls through that record
 * without a check, so LoadBbMPEG must have returned true before.
 */
#include "command/mpeg_encoder.h"

#include <windows.h>

#include "instance/text.h"
#include "platform/message_box.h"

namespace korvala {
namespace {

struct Encoder {
    HMODULE library;
    int (*init)();
    int (*make)(MPEGEncoderRecord*);
    void (*shutdown)();
    void (*setFocus)();  // required of the library, though we have no use for it
} encoder;

// Returns false so that it can end a chain of conditions.
bool Fail(const std::string& text) {
    ErrorBox(text, {.icon = BoxIcon::Stop, .caption = "Startup bbMPEG.dll error"});
    UnloadBbMPEG();
    return false;
}

template <typename Function>
bool Resolve(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(encoder.library, name)));
    return function || Fail(Format("Could not get %s function address from bbMPEG.dll.", name));
}

}  // namespace

bool LoadBbMPEG() {
    // Replacing the whole record nulls the entry points, so an unload after a partial failure
    // calls only what was found. A missing library ends the chain here, without a message.
    encoder = {.library = LoadLibraryA("bbmpeg.dll")};
    return encoder.library && Resolve(encoder.init, "bbMPEGInit") && Resolve(encoder.make, "bbMPEGMakeMPEG") &&
           Resolve(encoder.shutdown, "bbMPEGShutdown") && Resolve(encoder.setFocus, "bbMPEGSetFocus") &&
           (encoder.init() == 0 || Fail("Could not initialize bbMPEG.dll."));
}

void UnloadBbMPEG() {
    // Must come before FreeLibrary, which unmaps the code that this calls.
    if (encoder.shutdown) encoder.shutdown();
    if (encoder.library) FreeLibrary(encoder.library);
    encoder = {};
}

void MakeMPEG(const std::string& fileName, int width, int height, int frameCount, MPEGFrameCallback getFrame) {
    MPEGEncoderRecord record{.video = 1,
                             .width = width,
                             .height = height,
                             .lastFrame = frameCount - 1,
                             .fileName = fileName.c_str(),
                             .getFrame = getFrame};
    encoder.make(&record);
}

}  // namespace korvala
