/*
 * Runs the menu's export items from a table that gives each command its file question, an early
 * check and a starting function. An empty text means success throughout, and any other text ends
 * up in one error box. The check runs before the file dialog, and the start only once a name has
 * been chosen.
 */
#include "ui/export_commands.h"

#include <utility>

#include "command/mpeg_export.h"
#include "command/tiff_export.h"
#include "instance/text.h"
#include "platform/message_box.h"
#include "ui/file_dialog.h"

namespace korvala {
namespace {

constexpr FileQuestion kTiffImage{"TIFF Image", "TIFF File (*.tif)", "*.TIF"};
constexpr FileQuestion kTiffSequence{"TIFF Sequence", kTiffImage.typeName, kTiffImage.typePattern};
constexpr FileQuestion kMpegVideo{"MPEG Video", "MPEG File (*.mpg,*.m1v,*.m2v)", "*.MPG;*.M1V;*.M2V"};

// Each returns what keeps the export from starting, in words for the user; empty when it can start or has started.
struct Export {
    Command command;
    // A reference, because RunExportCommand recognizes video exports by the address of kMpegVideo.
    // A row with a copy of that question would be treated as a TIFF export.
    const FileQuestion& question;
    std::string (*refusal)(const PluginInstance*);  // what can be known before the file is asked for
    std::string (*start)(PluginInstance*, std::string_view fileName);
};

std::string NoRefusal(const PluginInstance*) {
    return "";
}

// Taking the save function as a template argument yields a plain function that fits Export::start,
// and turns its bool into a text.
template <bool (*save)(PluginInstance*, std::string_view)>
std::string StartTiffExport(PluginInstance* inst, std::string_view fileName) {
    // The name is copied into a string because a string_view need not end with a zero, which "%s"
    // relies on.
    return save(inst, fileName)
               ? ""
               : Format("Frames cannot be saved under the name\n\"%s\".", std::string(fileName).c_str());
}

// The mode is a template argument for the same reason: the table's function pointers have no
// parameter for it.
template <MPEGMode mode>
std::string RefuseVideo(const PluginInstance* inst) {
    return MPEGExportRefusal(inst, mode);
}

template <MPEGMode mode>
std::string StartVideo(PluginInstance* inst, std::string_view fileName) {
    return StartMPEGExport(inst, mode, fileName);
}

constexpr Export kExports[] = {
    {Command::SaveTiffImage, kTiffImage, NoRefusal, StartTiffExport<SaveTiffFrame>},
    {Command::SaveTiffCameras, kTiffSequence, NoRefusal, StartTiffExport<SaveTiffViewpoints>},
    {Command::SaveTiffSequence, kTiffSequence, NoRefusal, StartTiffExport<SaveTiffAnimation>},
    {Command::SaveMpegCameras, kMpegVideo, RefuseVideo<MPEGMode::Cameras>, StartVideo<MPEGMode::Cameras>},
    {Command::SaveMpegSequence, kMpegVideo, RefuseVideo<MPEGMode::Sequence>, StartVideo<MPEGMode::Sequence>},
};

// The result is dereferenced untested, so the command must have a row in kExports.
const Export& ExportOf(Command command) {
    return *std::ranges::find(kExports, command, &Export::command);
}

}  // namespace

void RunExportCommand(const CommandCall& call) {
    // The exchange below reads and clears the saving flag in one atomic step. If it was set, this
    // menu choice is used up by stopping, and no file is asked for; video items never touch the
    // flag.
    const Export& chosen = ExportOf(call.command);
    // While a stream's frames are being saved, any TIFF item stops that.
    if (&chosen.question != &kMpegVideo && call.inst->streamClient.saveFrames.exchange(false)) return;
    // Asked first, so that the user does not pick a name for an export that cannot start.
    std::string refusal = chosen.refusal(call.inst);
    if (refusal.empty()) {
        const auto fileName = AskForFileName(call.inst, chosen.question);
        // No name can also mean that the instance is gone, so nothing may use it after this point.
        if (!fileName) return;
        refusal = chosen.start(call.inst, *fileName);
    }
    if (!refusal.empty()) ErrorBox(refusal);
}

}  // namespace korvala
