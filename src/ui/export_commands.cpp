#include "ui/export_commands.h"

#include <utility>

#include "command/mpeg_export.h"
#include "command/tiff_export.h"
#include "ui/file_dialog.h"

namespace korvala {
namespace {

constexpr FileQuestion kTiffImage{"TIFF Image", "TIFF File (*.tif)", "*.TIF"};
constexpr FileQuestion kTiffSequence{"TIFF Sequence", kTiffImage.typeName, kTiffImage.typePattern};
constexpr FileQuestion kMpegVideo{"MPEG Video", "MPEG File (*.mpg,*.m1v,*.m2v)", "*.MPG;*.M1V;*.M2V"};

struct Export {
    Command command;
    const FileQuestion& question;
    bool (*start)(PluginInstance*, std::string_view fileName);
};

constexpr Export kExports[] = {
    {Command::SaveTiffImage, kTiffImage, SaveTiffFrame},
    {Command::SaveTiffCameras, kTiffSequence, SaveTiffViewpoints},
    {Command::SaveTiffSequence, kTiffSequence, SaveTiffAnimation},
    {Command::SaveMpegCameras, kMpegVideo, SaveMPEGViewpoints},
    {Command::SaveMpegSequence, kMpegVideo, SaveMPEGAnimation},
};

}  // namespace

void RunExportCommand(const CommandCall& call) {
    const Export& chosen = *std::ranges::find(kExports, call.command, &Export::command);
    // While a stream's frames are being saved, any TIFF item stops that.
    if (&chosen.question != &kMpegVideo && call.inst->streamClient.saveFrames.exchange(false)) return;
    if (const auto fileName = AskForFileName(call.inst, chosen.question)) chosen.start(call.inst, *fileName);
}

}  // namespace korvala
