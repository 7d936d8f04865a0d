// Stream Lines Control: filtering particles by one of their scalars, here or on the server. Nothing is recorded.
#include "instance/numbers.h"
#include "render/frame.h"
#include "stream/session.h"
#include "ui/dialogs/actions.h"

namespace korvala {
namespace {

using Inst = PluginInstance;

// The slider counts thousandths of the way from the filter's minimum to its maximum: with 2 and 6
// as the limits, position 250 stands for the value 3.
constexpr SliderRange kThresholds{.minimum = 0, .maximum = 1000, .page = 100, .tick = 100};
constexpr int kMaxListedScalars = 1000;  // the count comes from the scene

// Pairs an edit control with the float that it shows. The pointer to member lets one loop display
// the three numbers and one handler store them.
struct FilterEdit {
    int edit;
    float Inst::*field;
};

constexpr FilterEdit kEdits[] = {
    {IDC_FILTER_VALUE, &Inst::sphereFilterValue},
    {IDC_FILTER_MINIMUM, &Inst::sphereFilterMin},
    {IDC_FILTER_MAXIMUM, &Inst::sphereFilterMax},
};

// Widening to double first keeps the difference from being rounded to a float. The result is
// negative when the limits are swapped, and zero has to be ruled out before dividing by it.
double FilterSpan(const Inst* inst) {
    return double{inst->sphereFilterMax} - inst->sphereFilterMin;
}

// The order of the entries carries meaning: the scene is stored as its position less 1, so local
// is -1 and remote is 0, while the comparison is stored as the bare position.
void Fill(Dialog& dialog) {
    dialog.showEntries(IDC_FILTER_SCENE, {"local scene", "remote scene"});
    dialog.showEntries(IDC_FILTER_COMPARISON, {">=", "<="});
    dialog.showRange(IDC_FILTER_SLIDER, kThresholds);
}

void UpdateStreamLinesDialog(Dialog& dialog) {
    const Inst* inst = dialog.inst;
    std::vector<std::string> properties{"filtering off"};
    for (int scalar = 0; scalar < std::min(inst->sphereScalarCount, kMaxListedScalars); ++scalar) {
        properties.push_back(std::to_string(scalar));
    }
    dialog.showEntries(IDC_FILTER_PROPERTY, properties);
    // An index of -1 selects entry 0, "filtering off", and scalar 0 selects entry 1. The 64-bit
    // one keeps the sum from overflowing at the top of the int range.
    dialog.showSelection(IDC_FILTER_PROPERTY, inst->sphereFilterIndex + int64_t{1});
    dialog.showSelection(IDC_FILTER_SCENE, inst->streamLinesScene + 1);
    dialog.showSelection(IDC_FILTER_COMPARISON, inst->sphereFilterMode);
    for (const FilterEdit& row : kEdits) dialog.showReal(row.edit, inst->*row.field);
    // With equal limits there is no fraction to compute, so the slider stays where it was.
    if (FilterSpan(inst) == 0) return;
    const double fraction = (double{inst->sphereFilterValue} - inst->sphereFilterMin) / FilterSpan(inst);
    dialog.showPosition(IDC_FILTER_SLIDER, fraction * kThresholds.maximum);
}

// Callers change the filter's fields first. Without dropping the display list, the redraw would
// show the particles chosen by the old filter.
void ApplyFilter(Inst* inst) {
    inst->displayListValid = false;  // it holds the particles that passed
    RequestRedraw(inst);
    SendStreamOptions(inst);
}

// Copies the threshold into the stream client before the options are sent, so that both sides
// filter by the same number.
void ApplyThreshold(Inst* inst) {
    inst->streamClient.metaValue = inst->sphereFilterValue;
    ApplyFilter(inst);
}

void SlideThreshold(Dialog& dialog, const Input& input) {
    Inst* inst = dialog.inst;
    // The cast comes before the division, since dividing integers would give 0 for every position
    // below 1000.
    const double fraction = static_cast<double>(dialog.position(input.control)) / kThresholds.maximum;
    inst->sphereFilterValue = ToFloat(inst->sphereFilterMin + fraction * FilterSpan(inst));
    ApplyThreshold(inst);
}

// The search result is used without a test for "not found", so this handler may be bound only to
// controls that have a row in kEdits.
void ConfirmNumber(Dialog& dialog, const Input& input) {
    const std::optional<double> typed = dialog.real(input.control);
    float& field = dialog.inst->*std::ranges::find(kEdits, input.control, &FilterEdit::edit)->field;
    // The typed number is narrowed before it is compared: 0.1 as a double never equals 0.1 as a
    // float, and an unchanged edit would count as a change.
    if (!typed || ToFloat(*typed) == field) return;
    field = ToFloat(*typed);
    if (FilterSpan(dialog.inst) != 0) ApplyThreshold(dialog.inst);
}

// The server counts the scalars from 1, and takes 0 for no filter.

void ChooseScene(Dialog& dialog, const Input& input) {
    Inst* inst = dialog.inst;
    inst->streamLinesScene = dialog.selection(input.control) - 1;
    // For the remote scene, index -1 becomes 0 and index 0 becomes 1; the local scene gives 0,
    // which turns the server's filter off. Adding 1.0 makes the sum a double, which cannot
    // overflow here.
    inst->streamClient.metaIndex = inst->streamLinesScene >= 0 ? Truncate(inst->sphereFilterIndex + 1.0) : 0;
    ApplyFilter(inst);
}

void ChooseProperty(Dialog& dialog, const Input& input) {
    Inst* inst = dialog.inst;
    inst->sphereFilterIndex = dialog.selection(input.control) - 1;
    // With the local scene chosen the server's index is left alone; ChooseScene derives it from
    // sphereFilterIndex when the remote scene is selected.
    if (inst->streamLinesScene >= 0) inst->streamClient.metaIndex = inst->sphereFilterIndex + 1;
    ApplyFilter(inst);
}

void ChooseComparison(Dialog& dialog, const Input& input) {
    dialog.inst->sphereFilterMode = dialog.inst->streamClient.metaCompare = dialog.selection(input.control);
    ApplyFilter(dialog.inst);
}

constexpr Action kActions[] = {
    {IDC_FILTER_SLIDER, Trigger::Scroll, SlideThreshold},   {IDC_FILTER_SCENE, Trigger::Select, ChooseScene},
    {IDC_FILTER_PROPERTY, Trigger::Select, ChooseProperty}, {IDC_FILTER_COMPARISON, Trigger::Select, ChooseComparison},
    {IDC_FILTER_VALUE, Trigger::Enter, ConfirmNumber},      {IDC_FILTER_MINIMUM, Trigger::Enter, ConfirmNumber},
    {IDC_FILTER_MAXIMUM, Trigger::Enter, ConfirmNumber},
};

}  // namespace

// PerformFrom takes the table as a template argument, so kActions has to remain a constexpr object
// with static storage.
const DialogKind kStreamLinesControl{.command = Command::StreamLinesControl,
                                     .templateId = IDD_STREAM_LINES_CONTROL,
                                     .slot = &Inst::streamLinesDialog,
                                     .fill = Fill,
                                     .update = UpdateStreamLinesDialog,
                                     .act = PerformFrom<kActions>};

}  // namespace korvala
