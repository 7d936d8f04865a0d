// Lighting Control: the viewer's lights and the background. Changes go to the peers, and are not recorded.
#include "remote/senders.h"
#include "remote/shared_actions.h"
#include "ui/dialogs/dialog.h"

namespace korvala {
namespace {

using Inst = PluginInstance;

// Ties a check box to the instance's flag by a pointer to member, so that one loop can show the
// switches and another can act on them.
struct LightSwitch {
    int box;
    Flag Inst::*field;
};

// A new switch needs a row here and its box in the template; UpdateLightingDialog and Act pick it
// up from the table.
constexpr LightSwitch kSwitches[] = {
    {IDC_HEAD_LIGHT, &Inst::headLight},       {IDC_SCENE_LIGHT, &Inst::sceneLight},
    {IDC_AMBIENT_LIGHT, &Inst::ambientLight}, {IDC_SPECULAR_LIGHT, &Inst::specularLight},
    {IDC_BACKGROUND, &Inst::background},
};

// A slider and an edit for one value.
struct LightValue {
    int slider, edit;
    SliderRange range;
    int Inst::*field;
    // The flag that turns this value's light on. Null for the two angles, which Change therefore
    // shares whatever is switched on.
    Flag Inst::*lightSwitch = nullptr;
    // The slider stands at zeroPosition + value * direction. As direction is 1 or -1, multiplying
    // by it again undoes it, which Act relies on.
    int zeroPosition = 0, direction = 1;
};

// Percentages. A value beyond its slider is stored as it is, and the slider stays at its end.
constexpr SliderRange kIntensities{.minimum = 0, .maximum = 200, .page = 10, .tick = 20};
constexpr SliderRange kGreyLevels{.minimum = 0, .maximum = 100, .page = 10, .tick = 10};
// A trackbar position from 0 to 360 stands for an angle from -180 to 180.
constexpr SliderRange kAngles{.minimum = 0, .maximum = 360, .page = 30, .tick = 30};
// 180, the middle of the slider, where an angle of 0 is shown.
constexpr int kStraightAhead = kAngles.maximum / 2;

constexpr LightValue kValues[] = {
    {IDC_HEAD_SLIDER, IDC_HEAD_EDIT, kIntensities, &Inst::headLightIntensity, &Inst::headLight},
    {IDC_SCENE_SLIDER, IDC_SCENE_EDIT, kIntensities, &Inst::sceneLightIntensity, &Inst::sceneLight},
    {IDC_AMBIENT_SLIDER, IDC_AMBIENT_EDIT, kIntensities, &Inst::ambientLightIntensity, &Inst::ambientLight},
    {IDC_SPECULAR_SLIDER, IDC_SPECULAR_EDIT, kIntensities, &Inst::specularLightIntensity, &Inst::specularLight},
    {IDC_BACKGROUND_SLIDER, IDC_BACKGROUND_EDIT, kGreyLevels, &Inst::backgroundIntensity, &Inst::background},
    {IDC_AZIMUTH_SLIDER, IDC_AZIMUTH_EDIT, kAngles, &Inst::headLightAzimuth, nullptr, kStraightAhead},
    // A vertical slider counts from the top.
    {IDC_ELEVATION_SLIDER, IDC_ELEVATION_EDIT, kAngles, &Inst::headLightElevation, nullptr, kStraightAhead, -1},
};

// Shows the instance's state and changes nothing in it. An elevation of 30 puts its slider at 180
// + 30 * -1 = 150.
void UpdateLightingDialog(Dialog& dialog) {
    for (const LightSwitch& row : kSwitches) dialog.showCheck(row.box, dialog.inst->*row.field);
    for (const LightValue& row : kValues) {
        const int value = dialog.inst->*row.field;
        dialog.showRange(row.slider, row.range);
        // The value becomes a double before the arithmetic, so that a very large typed number
        // cannot overflow an int.
        dialog.showPosition(row.slider, row.zeroPosition + static_cast<double>(value) * row.direction);
        dialog.showInteger(row.edit, value);
    }
}

// Text that gives no number leaves the value alone, and so does a number equal to the present one,
// so a repeated notification sends nothing.
void Change(Inst* inst, const LightValue& row, std::optional<int> value) {
    if (!value || value == inst->*row.field) return;
    if (!row.lightSwitch || inst->*row.lightSwitch) return ShareLight(inst, row.field, *value);
    // The picture stays the same while the light is off.
    inst->*row.field = *value;
    // The peers still get the value, to have the same one when the light is turned on. The call is
    // given the field and not the number, so the assignment has to come first.
    SendOptionRemote(inst, row.field);
}

// Reverses the mapping of UpdateLightingDialog: elevation position 150 gives (150 - 180) * -1 =
// 30.
void Act(Dialog& dialog, const Input& input) {
    for (const LightSwitch& row : kSwitches) {
        if (input.is(row.box, Trigger::Click)) ShareLight(dialog.inst, row.field, dialog.checked(row.box));
    }
    for (const LightValue& row : kValues) {
        if (input.is(row.edit, Trigger::Type)) Change(dialog.inst, row, dialog.integer(row.edit));
        if (input.is(row.slider, Trigger::Scroll)) {
            Change(dialog.inst, row, (dialog.position(row.slider) - row.zeroPosition) * row.direction);
        }
    }
}

}  // namespace

const DialogKind kLightingControl{.command = Command::LightingControl,
                                  .templateId = IDD_LIGHTING_CONTROL,
                                  .slot = &Inst::lightingDialog,
                                  .update = UpdateLightingDialog,
                                  .act = Act};

}  // namespace korvala
