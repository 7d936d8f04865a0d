// Time Sensor Control: the time of the scene's first time sensor. Nothing here is recorded or told to the peers.
#include "render/animation.h"
#include "ui/dialogs/actions.h"

namespace korvala {
namespace {

constexpr PlayerButton kButtons[] = {
    {IDC_TO_START, ButtonBitmap::ToStart},
    {IDC_STOP, ButtonBitmap::Stop},
    {IDC_PLAY, ButtonBitmap::Play},
};

// Positions are thousandths of a cycle, whatever its length: in a cycle of 8 seconds, position 250
// is second 2.
constexpr SliderRange kCycle{.minimum = 0, .maximum = 1000, .page = 100, .tick = 100};

void UpdateTimeSensorDialog(Dialog& dialog) {
    const TimeSensorEntry& sensor = dialog.inst->timeSensors[0];
    // Held as a double, so that the products below are not rounded to float.
    const double fraction = sensor.fraction;
    dialog.showCheck(IDC_LOOP_TIME, sensor.loop);
    dialog.showReal(IDC_CYCLE_TIME, sensor.cycleInterval);
    dialog.showReal(IDC_CURRENT_TIME, fraction * sensor.cycleInterval);
    // The range is set at each update because this dialog has no fill step; it has to precede the
    // position.
    dialog.showRange(IDC_TIME_SLIDER, kCycle);
    dialog.showPosition(IDC_TIME_SLIDER, fraction * kCycle.maximum);
}

void SlideTime(Dialog& dialog, const Input& input) {
    // The cast makes this a float division: position 250 gives 0.25, where integers would give 0.
    SeekAnimation(dialog.inst, static_cast<float>(dialog.position(input.control)) / kCycle.maximum);
}

void SwitchLoop(Dialog& dialog, const Input& input) {
    // The flag goes directly into the sensor, with no command and no redraw.
    dialog.inst->timeSensors[0].loop = dialog.checked(input.control);
}

// The edits for the cycle time and the current time have no row, so they only display; the time is
// changed with the slider or the buttons.
constexpr Action kActions[] = {
    {IDC_TIME_SLIDER, Trigger::Scroll, SlideTime},
    {IDC_TO_START, Trigger::Click, Send<Command::ResetAnimation>},
    {IDC_PLAY, Trigger::Click, Send<Command::StartAnimation>},
    {IDC_STOP, Trigger::Click, Send<Command::StopAnimation>},
    {IDC_LOOP_TIME, Trigger::Click, SwitchLoop},
};

}  // namespace

const DialogKind kTimeSensorControl{.command = Command::TimeSensorControl,
                                    .templateId = IDD_TIME_SENSOR_CONTROL,
                                    .slot = &PluginInstance::timeSensorDialog,
                                    .buttons = kButtons,
                                    .update = UpdateTimeSensorDialog,
                                    .act = PerformFrom<kActions>};

}  // namespace korvala
