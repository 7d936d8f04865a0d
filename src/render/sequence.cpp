#include "render/sequence.h"

#include <cmath>

#include "instance/text.h"
#include "platform/browser.h"
#include "render/cameras.h"
#include "render/frame.h"

namespace korvala {
namespace {

constexpr size_t kMaxFrameUrl = 511;

// One request at a time for the whole instance: a stream that arrives does not say which sequence asked for it.
bool CanRequest(const PluginInstance* inst, const StreamBuffer& sequence) {
    return !sequence.urlPattern.empty() && !sequence.requestPending && !IsFetchingFrame(inst);
}

std::string FrameUrl(const StreamBuffer& sequence) {
    return ExpandNumberPattern(sequence.urlPattern, sequence.currentFrame).substr(0, kMaxFrameUrl);
}

void RequestFrame(PluginInstance* inst, int stream, const std::string& url) {
    inst->streams[stream].requestPending = true;
    inst->pendingSequenceStream = stream;
    if (NPN_GetURL(inst->npp, url.c_str(), nullptr) != NPERR_NO_ERROR) inst->streams[stream].requestPending = false;
}

void Rewind(StreamBuffer& sequence) {
    sequence.currentFrame = Truncate(sequence.firstFrame - 1.0);
}

// 0 at the first frame, 1 at the last.
float Progress(const PluginInstance* inst, const StreamBuffer& sequence) {
    // A looping sequence is rewound as soon as its last frame has been asked for.
    if (inst->loopSequence && sequence.currentFrame < sequence.firstFrame) return 1;
    const double first = sequence.firstFrame;
    return static_cast<float>(std::clamp((sequence.currentFrame - first) / (sequence.lastFrame - first), 0.0, 1.0));
}

bool CamerasFollowSequence(const PluginInstance* inst) {
    const StreamBuffer& sequence = inst->streams[kFirstSequence];
    return inst->syncCameras && inst->syncFrom > 0 && inst->syncTo > inst->syncFrom &&
           sequence.lastFrame > sequence.firstFrame;
}

// Spreads the frames evenly over all steps of the flights from the first synchronised camera to the last.
void SynchroniseCamera(PluginInstance* inst) {
    const int stepsPerCamera = StepsPerCamera(inst);
    const int64_t lastStep = LastFlightStep(inst, inst->syncTo - inst->syncFrom + 1);
    const double position = Progress(inst, inst->streams[kFirstSequence]) * static_cast<double>(lastStep);
    const int64_t step = std::min<int64_t>(std::llround(position), lastStep);
    ViewCameraSub(inst, static_cast<int>(inst->syncFrom + step / stepsPerCamera),
                  static_cast<int>(step % stepsPerCamera));
}

}  // namespace

void LoadSequenceFrame(PluginInstance* inst, int frame) {
    const int stream = inst->streamCount - 1;
    if (stream < kFirstSequence) return;
    StreamBuffer& sequence = inst->streams[stream];
    if (!CanRequest(inst, sequence) || frame < sequence.firstFrame || frame > sequence.lastFrame) return;

    sequence.currentFrame = frame;
    const std::string url = FrameUrl(sequence);
    NPN_Status(inst->npp, url);
    RequestFrame(inst, stream, url);
}

void PrevSequenceFrame(PluginInstance* inst) {
    if (inst->streamCount <= kFirstSequence) return;
    const StreamBuffer& sequence = inst->streams[inst->streamCount - 1];
    if (sequence.currentFrame > sequence.firstFrame) LoadSequenceFrame(inst, sequence.currentFrame - 1);
}

void NextSequenceFrame(PluginInstance* inst) {
    for (int stream = kFirstSequence; stream < inst->streamCount; ++stream) {
        StreamBuffer& sequence = inst->streams[stream];
        if (sequence.currentFrame >= sequence.lastFrame) continue;
        if (!CanRequest(inst, sequence)) return;

        ++sequence.currentFrame;
        const std::string url = FrameUrl(sequence);
        if (inst->loopSequence && sequence.currentFrame == sequence.lastFrame) Rewind(sequence);
        RequestFrame(inst, stream, url);
        return;
    }
    SetSequencePlayer(inst, false);
}

void RestartSequence(PluginInstance* inst) {
    for (int stream = kFirstSequence; stream < inst->streamCount; ++stream) Rewind(inst->streams[stream]);
    NextSequenceFrame(inst);
}

void CommitSequenceFrame(PluginInstance* inst) {
    for (int stream = kFirstSequence; stream < inst->streamCount; ++stream) {
        StreamBuffer& incoming = inst->incomingStreams[stream];
        // A sequence keeps its frame while it has no new one, or while a later one is still arriving.
        if (incoming.length == 0 || inst->streams[stream].requestPending) continue;
        SwapBufferBytes(inst, inst->streams[stream], incoming);
        ReleaseBuffer(inst, incoming);
    }
    inst->sequenceFrameCommitted = true;

    if (CamerasFollowSequence(inst)) {
        SynchroniseCamera(inst);
    } else {
        RequestRedraw(inst);
    }
}

void SetSequencePlayer(PluginInstance* inst, bool on) {
    if (inst->playSequence && !on) inst->tiffFileName.clear();  // its frames were being saved
    inst->playSequence = on;
    if (on) NextSequenceFrame(inst);
}

}  // namespace korvala
