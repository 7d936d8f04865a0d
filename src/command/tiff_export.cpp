#include "command/tiff_export.h"

#include <utility>

#include "command/mpeg_export.h"
#include "image/tiff_file.h"
#include "instance/pixels.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "render/frame.h"
#include "render/pixel_transfer.h"

namespace korvala {
namespace {

constexpr size_t kMaxFileName = 511;
constexpr int kSamplesPerPixel = 3;

int frameCounter = 0;

bool IsUsableName(std::string_view fileName) {
    return !fileName.empty() && fileName.size() <= kMaxFileName;
}

int NextFrameNumber(const PluginInstance* inst) {
    if (!inst->playCameras) return ++frameCounter;
    const double camera = inst->currentCamera - 1.0;
    return Truncate(inst->interpolate ? camera * inst->maxSubCamera + inst->subCamera : camera);
}

// Every "*" of the last path element is a digit of the frame number, and so is every "0" behind the last of them.
void SetFramePattern(StreamClientState& client, std::string_view name) {
    constexpr int kDefaultDigits = 4;
    const size_t element = name.find_last_of("\\/:") + 1;
    size_t prefixEnd = name.size();
    size_t suffixStart = element;
    client.frameDigits = 0;
    for (const char digit : {'*', '0'}) {
        for (size_t cut = 0; (cut = name.find(digit, suffixStart)) != std::string_view::npos; ++client.frameDigits) {
            prefixEnd = std::min(prefixEnd, cut);
            suffixStart = cut + 1;
        }
    }
    if (client.frameDigits > 0) {
        client.frameSuffix = name.substr(suffixStart);
    } else {
        const size_t dot = name.rfind('.');
        const bool hasExtension = dot != std::string_view::npos && dot >= element;
        if (hasExtension) prefixEnd = dot;
        client.frameSuffix = hasExtension ? name.substr(dot) : ".tif";
        client.frameDigits = kDefaultDigits;
    }
    client.framePrefix = name.substr(0, prefixEnd);
}

// Where each eye has a buffer of its own, the right eye's picture goes above the left one's.
Image ReadFrame(const WndProp* wp) {
    const int eyes = wp->stereo && !settings.stereoOldStyle ? 2 : 1;
    Image frame{.width = wp->width, .height = wp->height * eyes, .components = kSamplesPerPixel};
    if (!ResizePixels(frame.pixels, frame.width, frame.height, frame.components)) return frame;

    const int drawnLast = GLInteger(GL_READ_BUFFER);  // the left eye's, if there are two
    ReadPicture(wp, GL_RGB, frame.pixels.get());
    if (eyes == 2) {
        glReadBuffer(drawnLast == GL_FRONT_LEFT ? GL_FRONT_RIGHT : GL_BACK_RIGHT);
        ReadPicture(wp, GL_RGB, ImageRow(frame, wp->height));
        glReadBuffer(drawnLast);
    }
    return frame;
}

// Returns what to tell the user, if anything.
std::optional<PendingBox> SaveFrameTIFF(const Image& frame, const std::string& fileName, const std::string& url) {
    if (!frame.pixels) return PendingBox{"Save TIFF:\nMemory Error"};
    TiffErrors errors;
    TiffHandle tiff(TIFFOpen(fileName.c_str(), "w"));
    if (!tiff) return PendingBox{Format("Save TIFF:\nOpen Error on\n\"%s\"", fileName.c_str())};

    const std::pair<uint32_t, int> fields[] = {
        {TIFFTAG_IMAGEWIDTH, frame.width},
        {TIFFTAG_IMAGELENGTH, frame.height},
        {TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT},
        {TIFFTAG_SAMPLESPERPIXEL, kSamplesPerPixel},
        {TIFFTAG_BITSPERSAMPLE, CHAR_BIT},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB},
        {TIFFTAG_COMPRESSION, COMPRESSION_LZW},
        {TIFFTAG_ROWSPERSTRIP, 1},
        {TIFFTAG_MINSAMPLEVALUE, 0},
        {TIFFTAG_MAXSAMPLEVALUE, UINT8_MAX},
    };
    for (const auto& [tag, value] : fields) TIFFSetField(tiff.get(), tag, value);
    TIFFSetField(tiff.get(), TIFFTAG_SOFTWARE, "Korvala 1.8");
    TIFFSetField(tiff.get(), TIFFTAG_PAGENAME, url.c_str());
    for (int row = 0; row < frame.height; ++row) {
        if (TIFFWriteScanline(tiff.get(), ImageRow(frame, frame.height - 1 - row), row, 0) < 0) break;
    }
    tiff.reset();  // writes the directory, which can fail too
    return errors.take();
}

}  // namespace

bool SaveTiffFrame(PluginInstance* inst, std::string_view fileName) {
    if (!IsUsableName(fileName)) return false;
    inst->tiffFileName = fileName;
    ActivateWindow(inst);
    RequestRedraw(inst);
    return true;
}

bool SaveTiffViewpoints(PluginInstance* inst, std::string_view fileName) {
    if (!SaveTiffFrame(inst, fileName)) return false;
    inst->playCameras = 1;
    return true;
}

bool SaveTiffAnimation(PluginInstance* inst, std::string_view fileName) {
    if (!IsUsableName(fileName)) return false;
    if (IsStreamed(inst)) {
        inst->tiffFileName.clear();
        SetFramePattern(inst->streamClient, fileName);
        inst->streamClient.saveFrames = true;
        return true;
    }
    // The frame on screen is the first to be saved, and its paint asks for the next.
    inst->playSequence = 1;
    inst->sequenceFrameCommitted = true;
    return SaveTiffFrame(inst, fileName);
}

void CapturePaintedFrame(WndProp* wp) {
    CaptureMPEGFrame(wp);
    PluginInstance* inst = wp->This;
    const bool wanted = !inst->tiffFileName.empty() || inst->captureWanted;
    if (wanted && wp == inst->pWndProp && wp->width > 0 && wp->height > 0) inst->capturedFrame = ReadFrame(wp);
}

void SaveCapturedFrame(PluginInstance* inst) {
    // A pending name then stays for the next paint.
    if (inst->captureWanted) return;
    const std::optional<Image> frame = std::exchange(inst->capturedFrame, std::nullopt);
    if (!frame) return;
    // The name is away while a box is up, so that the paints behind the box do not pile more boxes on it.
    const std::string pattern = std::exchange(inst->tiffFileName, {});
    if (const auto box = SaveFrameTIFF(*frame, ExpandNumberPattern(pattern, NextFrameNumber(inst)), inst->url)) {
        ShowBox(*box);
    }
    if (inst->tiffFileName.empty() && (inst->playCameras || inst->playSequence)) inst->tiffFileName = pattern;
}

bool SavePaintedFrameAs(PluginInstance* inst, const std::string& fileName) {
    inst->captureWanted = true;
    SendCommand(inst, Command::Paint);
    inst->captureWanted = false;
    const std::optional<Image> frame = std::exchange(inst->capturedFrame, std::nullopt);
    if (!inst->tiffFileName.empty()) RequestRedraw(inst);
    if (!frame) return false;
    ++frameCounter;  // it is a saved frame like any other
    const std::optional<PendingBox> box = SaveFrameTIFF(*frame, fileName, inst->url);
    if (box) ShowBox(*box);
    return !box;
}

}  // namespace korvala
