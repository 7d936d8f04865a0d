/*
 * Splits the arguments of "save" into a kind and a file name, finds the kind in a table and calls
 * its function, whose success or failure becomes the command's result.
 */
#include "command/save.h"

#include "command/measurement_report.h"
#include "command/mpeg_export.h"
#include "command/tiff_export.h"

namespace korvala {
namespace {

// Gives operations one signature for the table, also those that take the name as a string_view, as
// the TIFF ones do. An empty name fails before the operation is called.
template <auto Operation>
CommandResult Try(PluginInstance* inst, const std::string& fileName) {
    return DoneIf(!fileName.empty() && Operation(inst, fileName));
}

// A session is recorded as it happens; there is none to be saved afterwards.
CommandResult SaveSession(PluginInstance*, const std::string&) {
    return CommandResult::NotSupported;
}

struct SaveKind {
    std::string_view name;
    CommandResult (*save)(PluginInstance*, const std::string& fileName);
};

constexpr SaveKind kSaveKinds[] = {
    {"measurements", Try<SaveMeasurement>},
    {"mpeg_viewpoints", Try<SaveMPEGViewpoints>},
    {"mpeg_animation", Try<SaveMPEGAnimation>},
    {"tiff_frame", Try<SaveTiffFrame>},
    {"tiff_viewpoints", Try<SaveTiffViewpoints>},
    {"tiff_animation", Try<SaveTiffAnimation>},
    {"session", SaveSession},
};

}  // namespace

CommandResult Save(LineCall& call) {
    const std::optional<WordAndRest> split = SplitRest(call);
    if (!split) return CommandResult::NotDone;
    for (const SaveKind& kind : kSaveKinds) {
        if (kind.name == split->word) return kind.save(call.inst, std::string(WithoutLeadingSpace(split->rest)));
    }
    // An unknown kind is merely not done, unlike "session", which is known but not supported.
    return CommandResult::NotDone;
}

}  // namespace korvala
