#include "plugin/stream_reception.h"

#include <cstring>
#include <new>
#include <utility>

#include "image/image_reader.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "plugin/life_cycle.h"
#include "render/animation.h"
#include "render/frame.h"
#include "render/textures.h"
#include "render/walk.h"
#include "stream/description.h"
#include "ui/window.h"

namespace korvala {
namespace {

constexpr int32_t kAnyBlockSize = 0x0FFFFFFF;
constexpr uint32_t kFirstCapacity = 1 << 20;
// Once a scene shows, more of it can wait a little, so that drawing does not slow the transfer.
constexpr uint32_t kProgressivePaintDelay = 200;

enum class Target { Document, Description, SequenceFrame, Texture };

// Attached to a browser stream while it is open.
struct StreamContext {
    Target target = Target::Document;
    int index = 0;        // of the sequence or the texture; else 0
    bool failed = false;  // no memory could be had: the rest of the stream is dropped

    // As the measurement log numbers streams.
    int targetIndex() const { return target == Target::Texture ? index + 1 : 0; }
};

StreamBuffer& TargetBuffer(PluginInstance* inst, const StreamContext& context) {
    if (context.target == Target::Texture) return inst->textures[context.index].fileData;
    // A description stays out of `streams`, where the frames of an earlier one may still be arriving.
    return context.target == Target::Document ? inst->streams[0] : inst->incomingStreams[context.index];
}

std::string_view FileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return path.substr((slash != std::string_view::npos ? slash : path.rfind('\\')) + 1);
}

// A stream is a texture's when its URL ends in the texture's file name. Among several, as with "red/wall.png" and
// "blue/wall.png", it is the one whose name agrees furthest with the end of the URL.
std::optional<int> MatchTexture(const PluginInstance* inst, std::string_view url) {
    std::optional<int> best;
    ptrdiff_t bestAgreement = 0;
    for (int index = kLookupTextureCount; index < inst->textureCount; ++index) {
        const std::string_view name = inst->textures[index].name;
        const ptrdiff_t agreement =
            std::mismatch(name.rbegin(), name.rend(), url.rbegin(), url.rend()).first - name.rbegin();
        if (agreement > bestAgreement && url.ends_with(FileName(name))) {
            best = index;
            bestAgreement = agreement;
        }
    }
    return best;
}

// The browser hands back what our request carried, also when it has escaped the URL or followed a redirection. Only a
// browser that knows notifications has that field in its streams, and only there can a texture be awaited.
std::optional<int> TextureOfStream(const PluginInstance* inst, const NPStream& stream, std::string_view url) {
    for (int index = kLookupTextureCount; index < inst->textureCount; ++index) {
        const TextureRecord& texture = inst->textures[index];
        if (texture.awaited && texture.name.data() == stream.notifyData) return index;
    }
    return MatchTexture(inst, url);
}

StreamContext ChooseTarget(const PluginInstance* inst, const NPStream& stream) {
    if (const std::optional<int> texture = TextureOfStream(inst, stream, inst->url)) return {Target::Texture, *texture};
    if (IsStreamed(inst)) return {Target::Description};
    if (inst->pendingSequenceStream != 0) return {Target::SequenceFrame, inst->pendingSequenceStream};
    return {};
}

// The first block takes the announced size, so that most scenes never move; but the size is the server's word, and
// only believed so far. After that the capacity doubles.
bool Reserve(PluginInstance* inst, StreamBuffer& buffer, uint32_t end, uint32_t announced) {
    if (!buffer.base) {
        const uint32_t first = announced != 0 ? std::min(announced, kMostTrustedSizeHint) : kFirstCapacity;
        return ResizeBuffer(inst, buffer, std::max(first, end));
    }
    uint32_t capacity = buffer.capacity;
    while (capacity < end) capacity *= 2;  // cannot wrap: the end is below 2^31
    return capacity == buffer.capacity || ResizeBuffer(inst, buffer, capacity);
}

void PaintProgress(PluginInstance* inst) {
    if (inst->mimeType != kSceneMimeType || !inst->progressive || !NextCompleteRecord(inst, 0)) return;
    StartPaintTimer(inst->pWndProp, inst->streams[0].resume != 0 ? kProgressivePaintDelay : 1);
}

ImageResult ReadPicture(const PluginInstance* inst, const StreamBuffer& file) {
    return ReadImage({file.bytes(), inst->cms != 0});
}

// The messages come last, here and for a texture: anything may happen to the instance while a box is up.
void FinishDocument(PluginInstance* inst) {
    inst->loading = false;
    ImageResult result = ReadPicture(inst, inst->streams[0]);
    inst->stillImage = std::move(result.image);
    // The last paint need not wait out a progressive delay.
    StopPaintTimer(inst);
    StartPaintTimer(inst->pWndProp, 1);
    ShowImageMessages(inst, result.messages);
}

void FinishDescription(PluginInstance* inst, StreamBuffer& text) {
    inst->loading = false;
    std::string errorText;
    const bool taken =
        ParseStreamDescription(inst, {reinterpret_cast<const char*>(text.base.get()), text.length}, errorText);
    ReleaseBuffer(inst, text);
    taken ? PostStartUpCommands(inst) : ErrorBox(errorText);
}

// While the sequence plays, the frame is committed when the one before has had its time.
void FinishSequenceFrame(PluginInstance* inst, StreamBuffer& sequence) {
    sequence.requestPending = false;
    int delay = 1;
    if (inst->playSequence && sequence.fps > 0) {
        const double secondsLeft = 1.0 / sequence.fps - SecondsBetween(inst->sequenceStartTime, PerformanceCounter());
        delay = std::max(Truncate(secondsLeft * 1000 + 0.5), 1);
    }
    StartSequenceTimer(inst, delay);
}

// One paint serves all textures, when the last has come or failed.
void EndWaitForTexture(PluginInstance* inst, TextureRecord& texture) {
    texture.awaited = false;
    if (AllTexturesArrived(inst)) RequestRedraw(inst);
}

void FinishTexture(PluginInstance* inst, TextureRecord& texture) {
    texture.length = texture.fileData.length;
    ImageResult result = ReadPicture(inst, texture.fileData);
    ReleaseBuffer(inst, texture.fileData);
    texture.image = std::move(result.image);
    texture.loaded = false;
    // What has been drawn or compiled so far lacks this image.
    inst->streams[0].resume = 0;
    inst->displayListValid = false;
    EndWaitForTexture(inst, texture);
    ShowImageMessages(inst, result.messages);
}

}  // namespace

NPError NPP_NewStream(NPP npp, NPMIMEType type, NPStream* stream, NPBool, uint16_t*) {
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    const char* url = stream->url ? stream->url : "";
    PluginInstance* inst = InstanceOf(npp);
    // The server has sent a page about the file in place of the file.
    if (type && std::string_view(type) == "text/html") {
        // That answers a request for a frame too, and the user may step on past it.
        if (inst && !TextureOfStream(inst, *stream, url)) {
            inst->streams[inst->pendingSequenceStream].requestPending = false;
        }
        ErrorBox(Format("%s not found.", url));
        return NPERR_INVALID_URL;
    }
    if (!inst) return NPERR_NO_ERROR;

    inst->newStreamTime = PerformanceCounter();
    inst->url = url;
    const StreamContext context = ChooseTarget(inst, *stream);
    stream->pdata = new (std::nothrow) StreamContext(context);
    ReleaseBuffer(inst, TargetBuffer(inst, context));
    if (context.target == Target::Document) {
        inst->stillImage = {};
        if (inst->documentUrl != url) ForgetAnimation(inst);
    }
    if (context.target == Target::Document || context.target == Target::Description) inst->documentUrl = url;
    RecordMeasurement(inst, Measure::New, context.targetIndex() + 1);
    return NPERR_NO_ERROR;
}

int32_t NPP_WriteReady(NPP, NPStream*) {
    return kAnyBlockSize;
}

int32_t NPP_Write(NPP npp, NPStream* stream, int32_t offset, int32_t len, void* buffer) {
    PluginInstance* inst = InstanceOf(npp);
    if (!inst || len < 1 || offset < 0 || len > INT32_MAX - offset) return 0;
    auto* context = static_cast<StreamContext*>(stream->pdata);
    if (!context || context->failed) return len;

    StreamBuffer& target = TargetBuffer(inst, *context);
    const auto start = static_cast<uint32_t>(offset);
    // Once is enough to tell: what has arrived stays, and is used when the stream ends.
    if (!Reserve(inst, target, start + len, stream->end)) {
        context->failed = true;
        ErrorBox("malloc error");
        return 0;
    }
    if (start < target.length) ForgetBuffer(inst, target);  // records that have been walked are overwritten
    if (start > target.length) std::memset(&target.base[target.length], 0, start - target.length);
    std::memcpy(&target.base[start], buffer, len);
    target.length = start + len;

    if (context->target == Target::Document) PaintProgress(inst);
    return len;
}

// The reason does not matter: a stream that ended early is used as far as it came.
NPError NPP_DestroyStream(NPP npp, NPStream* stream, NPReason) {
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    const std::unique_ptr<StreamContext> context(static_cast<StreamContext*>(std::exchange(stream->pdata, nullptr)));
    PluginInstance* inst = InstanceOf(npp);
    if (!inst || !context) return NPERR_NO_ERROR;
    const uint32_t length = TargetBuffer(inst, *context).length;
    // An empty frame still answers its request, or the sequence would wait for ever.
    if (length == 0 && context->target != Target::SequenceFrame) return NPERR_NO_ERROR;

    const InstanceHold hold(inst);
    RecordMeasurement(inst, Measure::DataRead, length);
    RecordMeasurement(inst, Measure::Destroy, context->targetIndex());
    NoteTransferEnd(inst);
    switch (context->target) {
        case Target::Document: FinishDocument(inst); break;
        case Target::Description: FinishDescription(inst, TargetBuffer(inst, *context)); break;
        case Target::SequenceFrame: FinishSequenceFrame(inst, inst->streams[context->index]); break;
        case Target::Texture: FinishTexture(inst, inst->textures[context->index]); break;
    }
    return NPERR_NO_ERROR;
}

// We never ask for a stream as a file.
void NPP_StreamAsFile(NPP, NPStream*, const char*) {}

void NPP_URLNotify(NPP npp, const char* url, NPReason reason, void* notifyData) {
    if (PluginInstance* inst = InstanceOf(npp)) {
        for (TextureRecord& texture : inst->textures) {
            if (texture.awaited && texture.name.data() == notifyData) EndWaitForTexture(inst, texture);
        }
    }
    if (reason == NPRES_DONE) return;
    ErrorBox(Format("URL %s:\n%s", reason == NPRES_NETWORK_ERR ? "not found" : "stopped by user", url ? url : ""));
}

}  // namespace korvala
