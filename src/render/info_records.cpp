#include "render/info_records.h"

#include "instance/record_formats.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "platform/browser.h"
#include "platform/gl.h"
#include "render/textures.h"

namespace korvala {
namespace {

constexpr size_t kMaxTextureUrl = 2048;

void AddTextLine(WndProp* wp, std::string_view line, bool first) {
    if (first) {
        wp->text = line;
        wp->textLineCount = 0;
    } else if (wp->textLineCount < kMaxTextLines) {
        wp->textLines[wp->textLineCount++] = line;
    }
}

// What is drawn until the anchor ends carries its number as a selection name.
void BeginAnchor(PluginInstance* inst, const AnchorEntry& anchor) {
    glPushName(inst->anchorCount);
    if (inst->anchorCount < kMaxAnchors) inst->anchors[inst->anchorCount] = anchor;
    ++inst->anchorCount;
}

// A browser does not fetch such a URL but runs it, with the rights of the page. It overlooks control characters.
bool IsScriptUrl(std::string_view url) {
    std::string scheme(url.substr(0, url.find(':') + 1));
    std::erase_if(scheme, [](unsigned char c) { return c <= ' '; });
    return EqualIgnoringCase(scheme, "javascript:") || EqualIgnoringCase(scheme, "vbscript:");
}

// The walk that first meets a texture only asks for it.
void ChooseTexture(WndProp* wp, std::string_view url) {
    PluginInstance* inst = wp->This;
    if (!inst->texturing || url.empty() || url.size() > kMaxTextureUrl) return;
    const auto known = std::span(inst->textures).first(inst->textureCount);
    if (const auto found = std::ranges::find(known, url, &TextureRecord::name); found != known.end()) {
        wp->textureToBind = found->glName;
        return;
    }
    if (IsScriptUrl(url)) return;  // not even listed, since the menu opens a texture's URL
    TextureRecord* texture = AddTexture(wp, url);
    if (!texture || url == kVideoTextureName) return;
    NPN_Status(inst->npp, "Loading texture " + texture->name);
    texture->awaited = true;
    const NPError error = NPN_GetURLNotify(inst->npp, texture->name.c_str(), nullptr, texture->name.data());
    if (error != NPERR_NO_ERROR) texture->awaited = false;
}

void SetBackgroundColor(WndProp* wp, std::string_view value) {
    PluginInstance* inst = wp->This;
    Rgb colour;
    if (TextReader(value).floats(colour) != colour.size()) return;
    inst->backgroundColor = colour;

    // The paints of an arriving scene began with the old colour. Where two eyes share a buffer, the first clears it.
    const bool ownsBuffer =
        wp->eye == kRightEye || inst->singleEyeWindow || settings.stereoOldStyle == kQuadBufferStereo;
    if (inst->sceneComplete || inst->background || !ownsBuffer) return;
    glClearColor(colour[0], colour[1], colour[2], 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

// After the number of routes come the routes, a word that nobody reads, and the interval.
float ReadCycleInterval(WordReader in) {
    const int routes = in.integer();
    return routes >= 0 && in.has(int64_t{routes} + 2) ? in.after(routes + 1).real() : 0;
}

}  // namespace

void DrawHeader(WndProp* wp, RecordHeader& record, WordReader) {
    wp->headerRecord = &record;
}

void DrawInfo(WndProp* wp, RecordHeader& record, WordReader) {
    TextReader texts(PayloadText(record));
    const std::string_view text = texts.until('\0');
    const std::string_view second = record.flags ? texts.until('\0') : std::string_view();
    switch (static_cast<InfoKind>(record.subType)) {
        case InfoKind::CameraName: wp->nextCameraName = text; break;
        case InfoKind::TextLine: AddTextLine(wp, text, record.flags == 0); break;
        case InfoKind::Texture: ChooseTexture(wp, text); break;
        case InfoKind::Anchor:
            if (wp->This->picking) record.length() == 0 ? glPopName() : BeginAnchor(wp->This, {text, second});
            break;
        default:
            if (text == kBackgroundColorKey) SetBackgroundColor(wp, second);
    }
}

void DrawTimeSensor(WndProp* wp, RecordHeader& record, WordReader in) {
    PluginInstance* inst = wp->This;
    if (!in.has(1)) return;
    TimeSensorEntry& sensor = inst->timeSensors[record.subType];
    if (record.subType >= inst->timeSensorCount) {
        inst->timeSensorCount = record.subType + 1;
        sensor = {.registered = true};
    }
    if (!sensor.registered || sensor.record) return;
    // New, or its buffer has moved or been filled again. The clock goes on, but the record may be another one.
    sensor.record = &record;
    sensor.headerRecord = wp->headerRecord;
    sensor.cycleInterval = ReadCycleInterval(in);
    sensor.loop = (record.flags & kTimeSensorLoops) != 0;
}

}  // namespace korvala
