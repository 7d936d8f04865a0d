// Camera Control: choosing and playing the cameras, the lens and the clipping planes, and the projection screen.
#include "instance/numbers.h"
#include "instance/settings.h"
#include "render/cameras.h"
#include "ui/dialogs/actions.h"
#include "ui/user_steps.h"

namespace korvala {
namespace {

using Inst = PluginInstance;

constexpr PlayerButton kButtons[] = {
    {IDC_CAMERA_HOME, ButtonBitmap::ToStart},
    {IDC_CAMERA_STOP, ButtonBitmap::Stop},
    {IDC_CAMERA_PLAY, ButtonBitmap::Play},
};

struct IntegerSetting {
    int control;
    const char* property;
    int Inst::*field;
};

constexpr IntegerSetting kSwitches[] = {
    {IDC_LOOP_CAMERAS, "camera $loop", &Inst::loopCameras},
    {IDC_INTERPOLATE, "camera $interpolate", &Inst::interpolate},
    {IDC_SYNC_CAMERAS, "camera $synchronize", &Inst::syncCameras},
};

constexpr IntegerSetting kIntegerEdits[] = {
    {IDC_CAMERA_NUMBER, "camera", &Inst::currentCamera},
    {IDC_SUBFRAMES, "camera $max_sub", &Inst::maxSubCamera},
    {IDC_SUB_CAMERA, "camera $sub", &Inst::subCamera},
    {IDC_SYNC_FROM, "camera $synchronize_from", &Inst::syncFrom},
    {IDC_SYNC_TO, "camera $synchronize_to", &Inst::syncTo},
};

// A float has no value while it belongs to a camera that has no record.
struct FloatSetting {
    int edit;
    const char* property;
    std::optional<float> (*read)(Inst*);
};

template <float CameraValues::*member>
std::optional<float> OfCamera(Inst* inst) {
    const LockGuard locked = LockInstance(inst);
    const CameraEntry* camera = FindCamera(inst, inst->currentCamera);
    return camera ? std::optional(camera->read().*member) : std::nullopt;
}

template <float Inst::*member>
std::optional<float> OfInstance(Inst* inst) {
    return inst->*member;
}

template <float ConfigSettings::*member>
std::optional<float> OfScreen(Inst*) {
    return settings.*member;
}

constexpr FloatSetting kFocal{IDC_FOCAL_EDIT, "camera $focal_distance", OfCamera<&CameraValues::focalDistance>};
constexpr FloatSetting kNear{IDC_NEAR_EDIT, "camera $near_distance", OfInstance<&Inst::nearDist>};
constexpr FloatSetting kFar{IDC_FAR_EDIT, "camera $far_distance", OfInstance<&Inst::farDist>};

constexpr FloatSetting kFloatEdits[] = {
    kFocal,
    kNear,
    kFar,
    {IDC_HEIGHT_ANGLE, "camera $height_angle", OfCamera<&CameraValues::heightAngle>},
    {IDC_DISPLAY_WIDTH, "view $width", OfScreen<&ConfigSettings::projWidth>},
    {IDC_DISPLAY_HEIGHT, "view $height", OfScreen<&ConfigSettings::projHeight>},
    {IDC_VIEW_DISTANCE, "view $distance", OfScreen<&ConfigSettings::viewDist>},
    {IDC_VIEW_SHIFT, "view $shift", OfScreen<&ConfigSettings::viewShift>},
    {IDC_EYE_DISTANCE, "view $eye_distance", OfScreen<&ConfigSettings::eyeDist>},
};

// Fine up to the knee and coarse beyond it. These sliders set their values, and do not follow them.
struct DistanceSlider {
    int slider;
    const FloatSetting& setting;
    int firstPosition, knee;
    double valueAtKnee, valueAtEnd;
};

constexpr int kLastPosition = 1000, kOpeningPosition = 500;

constexpr DistanceSlider kDistanceSliders[] = {
    {IDC_NEAR_SLIDER, kNear, 8, 800, 1, 10},
    {IDC_FAR_SLIDER, kFar, 5, 500, 10, 100},
    {IDC_FOCAL_SLIDER, kFocal, 5, 500, 1, 100},
};

double DistanceAt(const DistanceSlider& row, int position) {
    if (position < row.knee) return row.valueAtKnee * position / row.knee;
    return row.valueAtKnee + (row.valueAtEnd - row.valueAtKnee) * (position - row.knee) / (kLastPosition - row.knee);
}

// The camera slider has a position for every step of every flight, from 1.
double PositionOf(const Inst* inst, int camera, int sub) {
    return (camera - 1.0) * StepsPerCamera(inst) + (inst->interpolate ? sub : 0) + 1;
}

// Entry k is camera k, also where that has no name.
void ShowCameraNames(Dialog& dialog) {
    constexpr size_t kMaxName = 255;
    std::vector<std::string> entries;
    bool complete = true;
    {
        const LockGuard locked = LockInstance(dialog.inst);
        for (const CameraEntry& camera : std::span(dialog.inst->cameras).first(LastCamera(dialog.inst) + 1)) {
            const std::string name(camera.name.substr(0, kMaxName));
            entries.push_back(name.empty() ? Format("Camera %zu", entries.size()) : name);
            complete &= !camera.empty();
        }
    }
    // Between a new frame and its paint the cameras are gone, and the list keeps the names that it has.
    if (complete || dialog.send(IDC_CAMERA_LIST, CB_GETCOUNT) != std::ssize(entries)) {
        dialog.showEntries(IDC_CAMERA_LIST, entries);
    }
}

void Fill(Dialog& dialog) {
    for (const DistanceSlider& row : kDistanceSliders) {
        dialog.showRange(row.slider, {row.firstPosition, kLastPosition});
        dialog.showPosition(row.slider, kOpeningPosition);
    }
}

void UpdateCameraDialog(Dialog& dialog) {
    Inst* inst = dialog.inst;
    ShowCameraNames(dialog);
    dialog.showSelection(IDC_CAMERA_LIST, inst->currentCamera);
    dialog.showEnabled(IDC_CAMERA_SLIDER, LastCamera(inst) > 0);
    dialog.showRange(IDC_CAMERA_SLIDER, {1, Truncate(PositionOf(inst, LastCamera(inst), 0))});
    dialog.showPosition(IDC_CAMERA_SLIDER, PositionOf(inst, inst->currentCamera, inst->subCamera));

    for (const IntegerSetting& row : kSwitches) dialog.showCheck(row.control, inst->*row.field);
    for (const IntegerSetting& row : kIntegerEdits) dialog.showInteger(row.control, inst->*row.field);
    for (const FloatSetting& row : kFloatEdits) {
        if (const std::optional<float> value = row.read(inst)) dialog.showReal(row.edit, *value);
    }
}

void ChooseCamera(Dialog& dialog, const Input& input) {
    if (const int camera = dialog.selection(input.control); camera >= 0) CameraStep(dialog.inst, camera);
}

void SlideCamera(Dialog& dialog, const Input& input) {
    Inst* inst = dialog.inst;
    const int position = dialog.position(input.control), steps = StepsPerCamera(inst);
    if (position == PositionOf(inst, inst->currentCamera, inst->subCamera)) return;
    CameraStep(inst, (position - 1) / steps + 1, (position - 1) % steps);
}

constexpr Action kActions[] = {
    {IDC_CAMERA_HOME, Trigger::Click, Send<Command::Home>},
    {IDC_CAMERA_PLAY, Trigger::Click, SwitchPlayer<&Inst::playCameras, true, Command::ReplayCameras>},
    {IDC_CAMERA_STOP, Trigger::Click, SwitchPlayer<&Inst::playCameras, false, Command::ReplayCameras>},
    {IDC_CAMERA_SPIN, Trigger::Scroll, Spin<Command::NextCamera, Command::PreviousCamera>},
    {IDC_CAMERA_LIST, Trigger::Select, ChooseCamera},
    {IDC_CAMERA_SLIDER, Trigger::Scroll, SlideCamera},
};

void ChangeInteger(Inst* inst, const IntegerSetting& row, std::optional<int> value) {
    if (!value || value == inst->*row.field) return;
    if (row.control == IDC_CAMERA_NUMBER && value > LastCamera(inst)) return;
    SetInteger(inst, row.property, *value);

    // The step that was shown may be gone now. A flight of no steps still has the camera itself.
    if (row.control != IDC_SUBFRAMES && row.control != IDC_INTERPOLATE) return;
    const int steps = row.control == IDC_SUBFRAMES ? std::max(*value, 1) : StepsPerCamera(inst);
    if (inst->subCamera >= steps) SetInteger(inst, "camera $sub", steps - 1);
}

bool Differs(Inst* inst, const FloatSetting& row, double value) {
    const std::optional<float> present = row.read(inst);
    return present && present != ToFloat(value);
}

void Act(Dialog& dialog, const Input& input) {
    Inst* inst = dialog.inst;
    for (const IntegerSetting& row : kSwitches) {
        if (input.is(row.control, Trigger::Click)) ChangeInteger(inst, row, dialog.checked(row.control));
    }
    for (const IntegerSetting& row : kIntegerEdits) {
        if (input.is(row.control, Trigger::Enter)) ChangeInteger(inst, row, dialog.unsignedInteger(row.control));
    }
    for (const FloatSetting& row : kFloatEdits) {
        if (!input.is(row.edit, Trigger::Enter)) continue;
        const std::optional<double> value = dialog.real(row.edit);
        if (value && Differs(inst, row, *value)) SetFloat(inst, row.property, ToFloat(*value));
    }
    for (const DistanceSlider& row : kDistanceSliders) {
        if (!input.is(row.slider, Trigger::Scroll)) continue;
        const double value = DistanceAt(row, dialog.position(row.slider));
        if (Differs(inst, row.setting, value)) SetText(inst, row.setting.property, Format("%f", value));
    }
    Perform(kActions, dialog, input);
}

}  // namespace

const DialogKind kCameraControl{.command = Command::CameraControl,
                                .templateId = IDD_CAMERA_CONTROL,
                                .slot = &Inst::cameraDialog,
                                .buttons = kButtons,
                                .fill = Fill,
                                .update = UpdateCameraDialog,
                                .act = Act};

}  // namespace korvala
