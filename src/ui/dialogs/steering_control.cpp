// Steering Control: one parameter of a server's simulation at a time. Choosing one is recorded; its values are not.
#include <cmath>

#include "instance/numbers.h"
#include "stream/steering.h"
#include "ui/dialogs/actions.h"

namespace korvala {
namespace {

constexpr PlayerButton kButtons[] = {
    {IDC_PLAY, ButtonBitmap::Play},
    {IDC_PAUSE, ButtonBitmap::Pause},
};

// Also the number of steps on the slider of a float or double.
constexpr int kPercent = 100;

struct NumberEdit {
    int edit;
    double GuiParameter::*number;
};

// Used to show the numbers and to find the field of an edit. Every edit whose action is
// ConfirmNumber needs a row, since the search there does not check for a miss.
constexpr NumberEdit kEdits[] = {
    {IDC_PARAMETER_VALUE, &GuiParameter::value},
    {IDC_PARAMETER_MINIMUM, &GuiParameter::minimum},
    {IDC_PARAMETER_MAXIMUM, &GuiParameter::maximum},
};

struct TypeTexts {
    const char* name;
    // For "%.*g". Ten are enough for any 32-bit int without an exponent, such as 2147483647; with
    // six, 1234567 becomes 1.23457e+06.
    int digits;  // significant ones
};

// Indexed by type - kGuiInt, so the order must be that of the type constants.
constexpr TypeTexts kTypeTexts[] = {{"int", 10}, {"float", 6}, {"double", 3}};  // from kGuiInt

// Equal steps multiply the value by equal factors: from 1 to 100, 50 percent is 10. Both limits
// must be above 0, which callers ensure with HasLogScale.
double LogValueFromPercent(double min, double max, double percent) {
    return std::exp(std::lerp(std::log(min), std::log(max), percent / kPercent));
}

// From 10 to 20, 15 is 50 percent. Equal limits would divide by zero, so the value itself is
// returned; for an int, PositionOf then still arrives at the one possible position.
double PercentFromValue(double min, double max, double value) {
    return min == max ? value : (value - min) * kPercent / (max - min);
}

// From 1 to 100, 10 is 50 percent. Equal limits are caught here as well, because the inner call
// would return the logarithm and not the value.
double PercentFromLogValue(double min, double max, double value) {
    return min == max ? value : PercentFromValue(std::log(min), std::log(max), std::log(value));
}

bool LogScaleAllowed(const GuiParameter& parameter) {
    return parameter.minimum > 0 && parameter.maximum > 0;
}

// The user's choice stays stored while a limit is 0 or less. The scale is linear for that time,
// and logarithmic again once both limits are positive.
bool HasLogScale(const GuiParameter& parameter) {
    return parameter.logScale && LogScaleAllowed(parameter);
}

// An int's slider has a position for each of its values, on either scale.
SliderRange RangeOf(const GuiParameter& parameter) {
    if (parameter.type != kGuiInt) return {0, kPercent};
    return {Truncate(parameter.minimum), Truncate(parameter.maximum)};
}

// For a float or double the position is the percentage. For an int it is spread over the range
// again: from 1 to 100 on a log scale, 10 is 50 percent and so stands at 50.5.
double PositionOf(const GuiParameter& parameter) {
    const auto toPercent = HasLogScale(parameter) ? PercentFromLogValue : PercentFromValue;
    const double percent = toPercent(parameter.minimum, parameter.maximum, parameter.value);
    return parameter.type == kGuiInt ? std::lerp(parameter.minimum, parameter.maximum, percent / kPercent) : percent;
}

// The inverse of PositionOf; change the two together.
double ValueAt(const GuiParameter& parameter, int position) {
    const double min = parameter.minimum, max = parameter.maximum;
    if (parameter.type == kGuiInt) {
        if (!HasLogScale(parameter)) return position;
        // From 1 to 100, position 50 is 49.5 percent of the way, which gives 9.77 and is rounded
        // to 10.
        return std::round(LogValueFromPercent(min, max, PercentFromValue(min, max, position)));
    }
    // A float's or double's position is already a percentage.
    if (HasLogScale(parameter)) return LogValueFromPercent(min, max, position);
    return std::lerp(min, max, static_cast<double>(position) / kPercent);
}

// Null while there is none of a type that we know.
GuiParameter* ShownParameter(PluginInstance* inst) {
    GuiParameter* parameter = FindGuiParameter(inst, inst->steeringParameter);
    // UpdateSteeringDialog uses the type as an index into kTypeTexts, so an unknown one must not
    // get through.
    return parameter && IsGuiType(parameter->type) ? parameter : nullptr;
}

// The parameter that holds the simulation while it is 1.
std::optional<int> SuspendedIndex(const StreamClientState& client) {
    // Searched from the end: if two parameters have the name, the later one counts. With no
    // parameters the loop does not run.
    for (int index = client.guiCount - 1; index >= 0; --index) {
        if (client.gui[index].name == "suspended") return index;
    }
    return std::nullopt;
}

void Fill(Dialog& dialog) {
    ChooseLastScene(dialog.inst, "steering $scene", dialog.inst->steeringScene);
    // Choosing is recorded, so the property is not set when the first parameter is already chosen.
    if (dialog.inst->steeringParameter != 0) SetInteger(dialog.inst, "steering $parameter", 0);
    for (GuiParameter& parameter : dialog.inst->streamClient.gui) parameter.logScale = false;
}

// Shows the chosen parameter alone. Without one, the log scale box is disabled and cleared, and
// the slider and edits keep their last contents.
void UpdateSteeringDialog(Dialog& dialog) {
    const GuiParameter* parameter = ShownParameter(dialog.inst);
    dialog.showEnabled(IDC_LOG_SCALE, parameter && LogScaleAllowed(*parameter));
    dialog.showCheck(IDC_LOG_SCALE, parameter && HasLogScale(*parameter));
    if (!parameter) return dialog.showText(IDC_PARAMETER_TYPE, "???");

    const TypeTexts& texts = kTypeTexts[parameter->type - kGuiInt];
    dialog.showText(IDC_PARAMETER_TYPE, texts.name);
    // Range before position, as a trackbar confines the position to its current range.
    dialog.showRange(IDC_PARAMETER_SLIDER, RangeOf(*parameter));
    dialog.showPosition(IDC_PARAMETER_SLIDER, PositionOf(*parameter));
    for (const NumberEdit& row : kEdits)
        dialog.showText(row.edit, Format("%.*g", texts.digits, parameter->*row.number));
}

// Fills both lists, then shows the parameter chosen in them.
void RefreshSteeringDialog(Dialog& dialog) {
    PluginInstance* inst = dialog.inst;
    std::vector<std::string> names;
    // No parameter is left out, not even one of an unknown type, since Choose takes the row as the
    // index. The texts count from 1, so index 0 appears as "1.".
    for (int index = 0; index < inst->streamClient.guiCount; ++index) {
        names.push_back(Format("%d. %s", index + 1, inst->streamClient.gui[index].name.c_str()));
    }
    dialog.showEntries(IDC_STEERING_SCENE, StreamSceneEntries(inst));
    dialog.showSelection(IDC_STEERING_SCENE, inst->steeringScene);
    dialog.showEntries(IDC_PARAMETER_LIST, names);
    dialog.showSelection(IDC_PARAMETER_LIST, inst->steeringParameter);
    UpdateSteeringDialog(dialog);
}

void Steer(PluginInstance* inst, int index, double value) {
    SteerParameter(inst, index, &GuiParameter::value, value);
}

// Play and Pause differ only in the number sent: false becomes 0 and true becomes 1. Without a
// "suspended" parameter they do nothing.
template <bool suspended>
void Suspend(Dialog& dialog, const Input&) {
    if (const std::optional<int> index = SuspendedIndex(dialog.inst->streamClient)) {
        Steer(dialog.inst, *index, suspended);
    }
}

// Serves both lists. The selected row is the property's value, so the rows must keep the order of
// the scenes and parameters.
void Choose(Dialog& dialog, const Input& input) {
    const char* property = input.control == IDC_STEERING_SCENE ? "steering $scene" : "steering $parameter";
    SetInteger(dialog.inst, property, dialog.selection(input.control));
}

// Changes how the slider maps to the value, not the value itself, so nothing is sent to the
// simulation.
void SwitchLogScale(Dialog& dialog, const Input& input) {
    if (GuiParameter* parameter = ShownParameter(dialog.inst)) parameter->logScale = dialog.checked(input.control);
}

// A simulation is not dragged through every value on the way.
void SlideValue(Dialog& dialog, const Input& input) {
    const GuiParameter* parameter = ShownParameter(dialog.inst);
    // Dragging sends TB_THUMBTRACK, and letting go sends TB_THUMBPOSITION and then TB_ENDTRACK.
    // The last one passes and steers once. Keys and clicks on the channel send other codes, which
    // pass too.
    if (!parameter || input.scrollCode == TB_THUMBTRACK || input.scrollCode == TB_THUMBPOSITION) return;
    Steer(dialog.inst, dialog.inst->steeringParameter, ValueAt(*parameter, dialog.position(input.control)));
}

// Serves the value and both limits. Text that is not a number changes nothing.
void ConfirmNumber(Dialog& dialog, const Input& input) {
    GuiParameter* parameter = ShownParameter(dialog.inst);
    if (!parameter) return;
    // The conversion gives both branches the same type and keeps an empty result empty.
    const std::optional<double> typed = parameter->type == kGuiInt
                                            ? std::optional<double>(dialog.unsignedInteger(input.control))
                                            : dialog.real(input.control);
    if (!typed) return;
    // A negative number becomes 0. Converting to the parameter's type first makes the comparison
    // below one between values as they would be stored.
    const double value = ToGuiType(parameter->type, std::max(0.0, *typed));
    double GuiParameter::*number = std::ranges::find(kEdits, input.control, &NumberEdit::edit)->number;
    // Pressing Enter on an unchanged number sends nothing.
    if (value != parameter->*number) SteerParameter(dialog.inst, dialog.inst->steeringParameter, number, value);
}

// The slider and the edits take effect on release or Enter, so the simulation does not get
// half-typed numbers.
constexpr Action kActions[] = {
    {IDC_STEERING_SCENE, Trigger::Select, Choose},
    {IDC_PARAMETER_LIST, Trigger::Select, Choose},
    {IDC_LOG_SCALE, Trigger::Click, SwitchLogScale},
    {IDC_PLAY, Trigger::Click, Suspend<false>},
    {IDC_PAUSE, Trigger::Click, Suspend<true>},
    {IDC_PARAMETER_SLIDER, Trigger::Scroll, SlideValue},
    {IDC_PARAMETER_VALUE, Trigger::Enter, ConfirmNumber},
    {IDC_PARAMETER_MINIMUM, Trigger::Enter, ConfirmNumber},
    {IDC_PARAMETER_MAXIMUM, Trigger::Enter, ConfirmNumber},
};

}  // namespace

// Fill makes the choices for a newly opened dialog, and RefreshSteeringDialog shows them, so Fill
// writes to no control itself.
const DialogKind kSteeringControl{.command = Command::SteeringControl,
                                  .templateId = IDD_STEERING_CONTROL,
                                  .slot = &PluginInstance::steeringDialog,
                                  .buttons = kButtons,
                                  .fill = Fill,
                                  .update = RefreshSteeringDialog,
                                  .act = PerformFrom<kActions>,
                                  .closedBy = ClosedBy::Escape};

}  // namespace korvala
