/*
 * Turns the text of a stream description into the scenes and settings of the instance's
 * StreamClientState. ParseStreamDescription first clears what an earlier description left, then
 * ReadLines matches each line against the prefixes in kKeys and calls the function found there.
 * These functions share a Parser, whose slot says which scene a line describes until SCENEEND
 * moves it on. The first error ends the reading, and any failure, also of the buffer allocation
 * that follows, clears everything again.
 */
#include "stream/description.h"

#include "instance/numbers.h"
#include "instance/text.h"
#include "stream/frames.h"
#include "stream/session.h"
#include "stream/steering.h"
#include "stream/transport.h"

namespace korvala {
namespace {

// Longer input is cut to these lengths, not rejected.
constexpr size_t kMaxLineLength = 515, kMaxHostLength = 255, kMaxPathLength = 255;
constexpr float kShortestShownDuration = 10;
// Each one holds the window for as long as the name service takes, and no honest description needs more.
constexpr int kMaxLookUps = 32;

constexpr char kIllegalMedium[] = "Illegal MED-Type";
constexpr char kIllegalAddress[] = "Illegal ADR-VALUE";

// The state shared by the key functions during one parse. `line` points into the caller's text, so
// that must outlive the parser. A non-empty `error` stops ReadLines before the next line.
struct Parser {
    PluginInstance* inst;
    StreamClientState& client;
    int slot = 0;
    int lookUps = 0;
    std::string_view line{};
    std::string error{};

    StreamScene& scene() { return client.scenes[slot]; }
    void rejectLine() { error = "Illegal values: " + std::string(line); }
    // The count goes up before the tests, so an empty name uses up a try as well. Past the limit
    // the result is the same as for a host that was not found.
    std::optional<Host> lookUp(const std::string& name) {
        return ++lookUps <= kMaxLookUps && !name.empty() ? LookUpHost(name) : std::nullopt;
    }
};

// A count outside 1 to kMaxStreamScenes is an error, and streamCount then keeps its value.
void ReadSceneCount(Parser& parser, std::string_view value) {
    const int count = LeadingInteger(value);
    if (count < 1 || count > kMaxStreamScenes) return parser.rejectLine();
    parser.inst->streamCount = count;
    // Lines before this one may have described the first scene, but not its server.
    const StreamScene fresh;
    // MAXBYTES=, FRAMES= and FRAMES_P_SEC= lines that came before the count lose their effect
    // here, while a server and path already read stay.
    for (StreamScene& scene : StreamScenes(parser.inst)) {
        scene.maxBytes = fresh.maxBytes;
        scene.frameCount = fresh.frameCount;
        scene.framesPerSec = fresh.framesPerSec;
    }
}

// Only the start of the value counts, so "TCP/IP" selects TCP too.
void ReadMedium(Parser& parser, std::string_view value) {
    if (value.starts_with("TCP")) {
        parser.client.transport = &kTcpTransport;
    } else if (value.starts_with("ATM")) {
        parser.client.transport = &kAtmTransport;
    } else {
        parser.error = kIllegalMedium;
    }
}

// Stores the path of "rtsp://host/path" and returns the host.
std::optional<std::string> ReadUrl(Parser& parser, std::string_view value) {
    TextReader in(value);
    if (!in.skip("rtsp://")) {
        parser.error = kIllegalAddress;
        return std::nullopt;
    }
    const std::string_view host = in.until('/');
    parser.scene().path = in.rest().substr(0, kMaxPathLength);
    return std::string(host.substr(0, kMaxHostLength));
}

// Control and data go to the same machine and differ only in the port.
void SetServer(StreamScene& scene, const Host& host) {
    scene.serverName = host.name.substr(0, kMaxHostLength);
    scene.addresses[kControlConnection] = {host.address, kDefaultControlPort};
    scene.addresses[kDataConnection] = {host.address, kDefaultDataPort};
}

void ReadAddress(Parser& parser, std::string_view value) {
    const std::optional<std::string> name = ReadUrl(parser, value);
    if (!name) return;
    // An address written in numbers needs no name service and does not count as a look-up. Its
    // dotted form then serves as the server's name.
    if (const std::optional<uint32_t> address = ParseDottedAddress(*name)) {
        SetServer(parser.scene(), {DottedAddress(*address), *address});
    } else if (const std::optional<Host> host = parser.lookUp(*name)) {
        SetServer(parser.scene(), *host);
    } else {
        parser.error = "Unknown host: " + *name;
    }
}

// Nobody connects to the audio slot, so its host is not worth a look-up. Outside an audio block the line counts for
// the scene.
void ReadAudioAddress(Parser& parser, std::string_view value) {
    // The URL is read before the slot is checked, so a malformed one is an error even inside an
    // audio block. A host that cannot be found is not: the scene keeps the server it had.
    const std::optional<std::string> name = ReadUrl(parser, value);
    if (!name || parser.slot == kAudioSlot) return;
    if (const std::optional<Host> host = parser.lookUp(*name)) {
        SetServer(parser.scene(),
                  {LookUpHostName(host->address).value_or(DottedAddress(host->address)), host->address});
    }
}

void ReadFrameCount(Parser& parser, std::string_view value) {
    const int count = LeadingInteger(value);
    if (count < 1) return parser.rejectLine();
    parser.scene().frameCount = count;
}

// With two scenes, the first SCENEEND moves the slot to 1, and the second makes it 2, which equals
// streamCount and completes the description. Inside an audio block the slot stays where it is.
void NextScene(Parser& parser, std::string_view) {
    if (parser.slot == kAudioSlot || ++parser.slot != parser.inst->streamCount) return;
    ComputeStreamMaxima(parser.inst);
    // Set here in any case, because ComputeStreamMaxima leaves this value alone when the duration
    // is unchanged. ForgetDescription keeps the old duration, so a new description of equal length
    // would otherwise inherit an end set for the earlier one.
    parser.client.durationMin10 = std::max(parser.client.duration, kShortestShownDuration);
}

// A line matches when it begins with the prefix, in the same case. With firstSceneOnly set, the
// line is ignored without an error once the slot has left 0.
struct Key {
    std::string_view prefix;
    void (*read)(Parser& parser, std::string_view value);
    bool firstSceneOnly = false;
};

// Other lines have no effect: comments, SYNC_MASTER=, SAMPLINGRATE=, CHANNELS= and AUDIOEND.
constexpr Key kKeys[] = {
    {"SCENES=", ReadSceneCount, true},
    {"MED=", ReadMedium, true},
    {"MAXBYTES=", [](Parser& p, std::string_view value) { p.scene().maxBytes = LeadingInteger(value); }},
    {"ADR=", ReadAddress},
    {"FRAMES=", ReadFrameCount},
    {"FRAMES_P_SEC=", [](Parser& p, std::string_view value) { p.scene().framesPerSec = ToFloat(LeadingReal(value)); }},
    {"SCENEEND", NextScene},
    {"AUDIO=1", [](Parser& p, std::string_view) { p.slot = kAudioSlot; }},
    {"AUDIOADR=", ReadAudioAddress},
    {"GUI=", [](Parser& p, std::string_view value) { AddGuiParameter(p.client, value); }},
};

// A carriage return before the newline is dropped, so "FRAMES=20\r" gives "FRAMES=20". A NUL cuts
// the text short, but reading still goes on behind the newline.
std::string_view NextLine(TextReader& in) {
    std::string_view line = in.until('\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line.substr(0, std::min(line.find('\0'), kMaxLineLength));
}

// The text of the first error; empty when there is none.
std::string ReadLines(PluginInstance* inst, std::string_view text) {
    Parser parser{inst, inst->streamClient};
    for (TextReader in(text); !in.atEnd() && parser.error.empty();) {
        parser.line = NextLine(in);
        for (const Key& key : kKeys) {
            // No prefix in the table is the beginning of another, so at most one key takes a line
            // although the loop does not stop at a match.
            if (parser.line.starts_with(key.prefix) && !(key.firstSceneOnly && parser.slot != 0)) {
                key.read(parser, parser.line.substr(key.prefix.size()));
            }
        }
    }
    // ForgetDescription has set the transport to null, so it is still null here if no MED= line
    // was accepted. An error from a line goes first.
    return parser.error.empty() && !parser.client.transport ? kIllegalMedium : parser.error;
}

// The user's options stay, and requests go on being numbered from where they were.
void ForgetDescription(PluginInstance* inst) {
    EndStreaming(inst);
    StreamClientState& client = inst->streamClient;
    for (StreamScene& scene : client.scenes) {
        const int cseqSent = scene.cseqSent;
        // This resets the scene's back buffer as well, so AllocateFrameBuffers has to run again
        // before frames can be received.
        scene = {};
        scene.cseqSent = cseqSent;
    }
    client.transport = nullptr;
    client.startTime = client.endTime = 0;
    client.maxRateScene = 0;
    client.gui = {};
    client.guiCount = 0;
}

}  // namespace

bool ParseStreamDescription(PluginInstance* inst, std::string_view text, std::string& errorText) {
    ForgetDescription(inst);
    errorText = ReadLines(inst, text);
    // The buffers come last because their sizes depend on the scene count and the MAXBYTES= values
    // just read.
    if (errorText.empty() && !AllocateFrameBuffers(inst)) errorText = "malloc error";
    if (!errorText.empty()) ForgetDescription(inst);
    return errorText.empty();
}

void ComputeStreamMaxima(PluginInstance* inst) {
    StreamClientState& client = inst->streamClient;
    const std::span<StreamScene> scenes = StreamScenes(inst);
    // Among equal rates the first scene wins: 25, 30 and 30 give index 1.
    client.maxRateScene =
        static_cast<int>(std::ranges::max_element(scenes, {}, &StreamScene::framesPerSec) - scenes.begin());
    float duration = 0;
    for (const StreamScene& scene : scenes) duration = std::max(duration, TimeOfFrame(scene, scene.frameCount));
    // An end that the user has set holds until the length changes.
    if (duration != client.duration) client.durationMin10 = std::max(duration, kShortestShownDuration);
    // Stored only after the comparison above, which needs the previous length. Scenes of 100
    // frames at 25 and 90 at 30 last 4 and 3 seconds, so the duration is 4 and durationMin10
    // becomes 10.
    client.duration = duration;
}

// Frame 50 at 25 frames per second is due at 2 seconds. Testing the rate first avoids a division
// by zero.
float TimeOfFrame(const StreamScene& scene, int frame) {
    return scene.framesPerSec > 0 ? ToFloat(frame / double{scene.framesPerSec}) : 0;
}

}  // namespace korvala
