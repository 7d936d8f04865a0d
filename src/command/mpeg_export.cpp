#include "command/mpeg_export.h"

#include <atomic>
#include <span>

#include "command/mpeg_encoder.h"
#include "instance/handover.h"
#include "instance/log.h"
#include "instance/pixels.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "render/cameras.h"
#include "render/pixel_transfer.h"
#include "render/sequence.h"

namespace korvala {
namespace {

constexpr size_t kMaxFileName = 255;
constexpr int kBytesPerPixel = 4, kColoursPerPixel = 3;
// A sequence frame that the server does not have never arrives, and nobody tells us.
constexpr uint32_t kFrameTimeoutMs = 20000;

using ByteMap = std::array<uint8_t, UINT8_MAX + 1>;

// The window thread makes and ends the job. In between, the export thread reads what does not change, and the capture
// buffer while no frame is wanted.
struct MPEGJob {
    PluginInstance* inst;
    MPEGMode mode;
    int frameCount;
    std::string fileName;
    int width, height;
    ByteMap gammaTable;

    MemoryBlock capture;
    MemoryBlock window;  // the picture of a window that has another size than the video
    std::optional<int> wantedFrame;
    std::atomic<int> framesDelivered = 0;
    Event captured, stop;
    Thread thread;
};

// The encoder's callback has no argument to carry it.
std::unique_ptr<MPEGJob> job;

int64_t FrameCount(const PluginInstance* inst, MPEGMode mode) {
    if (mode == MPEGMode::Sequence) {
        if (IsStreamed(inst) || inst->streamCount <= kFirstSequence) return 0;
        const StreamBuffer& sequence = inst->streams[inst->streamCount - 1];
        return int64_t{sequence.lastFrame} - sequence.firstFrame + 1;
    }
    return inst->cameraCount == 0 ? 0 : LastFlightStep(inst, LastCamera(inst)) + 1;
}

ByteMap GammaTable(float gamma) {
    ByteMap table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const double corrected = std::pow(static_cast<double>(i) / UINT8_MAX, gamma > 0 ? 1.0 / gamma : 1.0);
        table[i] = static_cast<uint8_t>(Truncate(corrected * UINT8_MAX + 0.5));
    }
    return table;
}

enum class Shown { Yes, Soon, No };

// A frame of the video, in the instance's own terms.
struct Position {
    Command command;  // that shows it
    int parameter;
    Shown shown;
};

Position WantedPosition() {
    const PluginInstance* inst = job->inst;
    if (job->mode == MPEGMode::Cameras) {
        const int camera = std::min(*job->wantedFrame / StepsPerCamera(inst) + 1, kMaxCameras - 1);
        const int sub = *job->wantedFrame % StepsPerCamera(inst);
        const bool shown = inst->currentCamera == camera && inst->subCamera == sub;
        return {Command::FirstCamera + (camera - 1), sub, shown ? Shown::Yes : Shown::No};
    }
    const int stream = inst->streamCount - 1;
    const StreamBuffer& sequence = inst->streams[stream];
    const int frame = Truncate(static_cast<double>(sequence.firstFrame) + *job->wantedFrame);
    // The number changes when a frame is asked for, but the picture only when that frame has been committed.
    const bool underWay = sequence.requestPending || inst->incomingStreams[stream].length != 0;
    return {Command::LoadFrame, frame,
            underWay                         ? Shown::Soon
            : sequence.currentFrame == frame ? Shown::Yes
                                             : Shown::No};
}

void AskForFrame(int frame) {
    if (!job) return;
    job->wantedFrame = frame;
    const Position position = WantedPosition();
    SendCommand(job->inst, position.command, position.parameter);
}

int GetMPEGFrame(int frame, int* stride, void** pixels) {
    job->captured.reset();
    PostToWindowThread(job->inst, [frame] { AskForFrame(frame); });
    if (WaitForAny({&job->stop, &job->captured}, kFrameTimeoutMs) != &job->captured) return kMPEGNoFrame;

    *stride = job->width * kBytesPerPixel;
    *pixels = job->capture.get();
    const std::span<uint8_t> bytes(job->capture.get(), static_cast<size_t>(*stride) * job->height);
    for (size_t at = 0; at < bytes.size(); at += kBytesPerPixel) {
        for (uint8_t& channel : bytes.subspan(at, kColoursPerPixel)) channel = job->gammaTable[channel];
    }
    ++job->framesDelivered;
    return kMPEGFrameDelivered;
}

void EndJob() {
    job->stop.set();
    JoinThread(job->thread);
    job.reset();
}

// The encoder has stopped asking for frames. It may have stopped early, for want of a frame or on a failure of its own:
// the video then holds what it was given, and the user is told.
void FinishMPEGExport(PluginInstance* inst) {
    if (!job || job->inst != inst) return;
    const int delivered = job->framesDelivered, frameCount = job->frameCount;
    const std::string fileName = job->fileName;
    EndJob();
    if (delivered == frameCount) return;
    const std::string text = Format("The video \"%s\" has ended early: %d of its %d frames were written.",
                                    fileName.c_str(), delivered, frameCount);
    InstanceLog(inst, "%s\n", text.c_str());
    ErrorBox(text);
}

void SaveMPEG() {
    MakeMPEG(job->fileName, job->width, job->height, job->frameCount, GetMPEGFrame);
    PostToWindowThread(job->inst, [inst = job->inst] { FinishMPEGExport(inst); });
}

// The video keeps the size that it began with. The picture of a window that has been resized since, or gone to the
// full screen, is scaled to it.
bool CapturePicture(const WndProp* wp) {
    if (wp->width == job->width && wp->height == job->height) {
        ReadPicture(wp, GL_BGRA_EXT, job->capture.get());
        return true;
    }
    if (!ResizePixels(job->window, wp->width, wp->height, kBytesPerPixel)) return false;
    ReadPicture(wp, GL_BGRA_EXT, job->window.get());
    // Each of the four bytes is scaled on its own, whatever it stands for.
    return gluScaleImage(GL_RGBA, wp->width, wp->height, GL_UNSIGNED_BYTE, job->window.get(), job->width, job->height,
                         GL_UNSIGNED_BYTE, job->capture.get()) == 0;
}

}  // namespace

std::string MPEGExportRefusal(const PluginInstance* inst, MPEGMode mode) {
    if (!settings.mpegAvailable) return "Videos need the MPEG encoder bbmpeg.dll, which is not installed.";
    if (job) return "A video is being made. Another can start when it is done.";
    if (!inst->pWndProp->hwnd) return "There is no window to take the frames of a video from.";
    const int64_t frameCount = FrameCount(inst, mode);
    if (frameCount < 1) {
        if (mode == MPEGMode::Cameras) return "The scene has no cameras to make a video of.";
        return IsStreamed(inst) ? "A streamed scene cannot be made into a video." : "There is no sequence of scenes.";
    }
    if (frameCount > INT_MAX) return "The video would have too many frames.";
    return "";
}

std::string StartMPEGExport(PluginInstance* inst, MPEGMode mode, std::string_view fileName) {
    if (std::string refusal = MPEGExportRefusal(inst, mode); !refusal.empty()) return refusal;
    if (fileName.empty() || fileName.size() > kMaxFileName) {
        return Format("The name of a video can have up to %zu characters.", kMaxFileName);
    }
    const WndProp* wp = inst->pWndProp;
    MemoryBlock capture;
    if (!ResizePixels(capture, wp->width, wp->height, kBytesPerPixel)) return "There is no memory for the frames.";

    job.reset(new MPEGJob{inst, mode, static_cast<int>(FrameCount(inst, mode)), std::string(fileName), wp->width,
                          wp->height, GammaTable(settings.mpegGamma), std::move(capture)});
    if (!StartThread(job->thread, SaveMPEG)) {
        job.reset();
        return "_beginthread(SaveMPEG)";
    }
    // The player would move on from each frame before it had been captured.
    mode == MPEGMode::Cameras ? SetCameraPlayer(inst, false) : SetSequencePlayer(inst, false);
    return "";
}

bool SaveMPEGViewpoints(PluginInstance* inst, std::string_view fileName) {
    return StartMPEGExport(inst, MPEGMode::Cameras, fileName).empty();
}

bool SaveMPEGAnimation(PluginInstance* inst, std::string_view fileName) {
    return StartMPEGExport(inst, MPEGMode::Sequence, fileName).empty();
}

void CaptureMPEGFrame(WndProp* wp) {
    if (!job || wp != job->inst->pWndProp || !job->wantedFrame) return;
    const Position position = WantedPosition();
    // Somebody else has moved the view, or the request had to wait for an earlier one.
    if (position.shown == Shown::No) PostCommand(job->inst, position.command, position.parameter);
    if (position.shown != Shown::Yes) return;

    // Without memory for the window's picture the video cannot go on.
    if (!CapturePicture(wp)) return job->stop.set();
    job->wantedFrame.reset();
    job->captured.set();
}

void StopMPEGExport(PluginInstance* inst) {
    if (job && job->inst == inst) EndJob();
}

}  // namespace korvala
