/*
 * Hands each information command to the function that shows, resets or saves its data, asking for
 * a file name only when a measurement is saved.
 */
#include "ui/information_commands.h"

#include "command/configuration_page.h"
#include "command/measurement_report.h"
#include "command/status_lines.h"
#include "ui/file_dialog.h"

namespace korvala {
namespace {

void AskAndSaveMeasurement(PluginInstance* inst) {
    // The question keeps the default use, plain saving, so the dialog does not ask before an
    // existing file is chosen.
    const std::optional<std::string> name = AskForFileName(inst, {"Save QSF Measurement", "Text (*.txt)", "*.TXT"});
    if (name) SaveMeasurement(inst, *name);
}

}  // namespace

void RunInformationCommand(const CommandCall& call) {
    switch (call.command) {
        case Command::AboutTransfer: return ShowTransferStats(call.inst);
        case Command::AboutRendering: return ShowRendererStats(call.inst);
        case Command::AboutPlatform: return ShowGLInfo(call.inst);
        case Command::ShowConfiguration: return ShowConfiguration(call.inst);
        case Command::ShowMeasurement: return ShowMeasurement(call.inst);
        case Command::ResetMeasurement: return ResetMeasurement(call.inst);
        case Command::SaveMeasurement: return AskAndSaveMeasurement(call.inst);
        // Commands that are not listed here are ignored.
        default: return;
    }
}

}  // namespace korvala
