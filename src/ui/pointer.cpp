/*
 * Turns presses, drags, releases and turns of the wheel into rotation, translation, scale and pick
 * steps. A press stores its point and tick in the instance's NavigationState, each drag works from
 * the last point to the new one, and the release compares ticks to decide whether a rotation goes
 * on by itself. Drags and the wheel both go through EffectiveMode, so a held modifier key changes
 * either. Motions that go on are carried by posted commands, for which SpinStep and WalkStep take
 * one step at a time from a delta kept in the instance.
 */
#include "ui/pointer.h"

#include <windows.h>

#include "instance/window_services.h"
#include "platform/clock.h"
#include "render/annotations.h"
#include "render/math.h"
#include "ui/artwork.h"
#include "ui/user_steps.h"

namespace korvala {
namespace {

// A rotation goes on after the release when the button was held this long and the pointer had not rested this long.
constexpr uint32_t kSpinMilliseconds = 500;

constexpr double kWheelPerUnit = 1200;  // ten notches to a focal distance
constexpr double kWheelTilt = 0.001;    // on the trackball

// Ties a pointer mode to the rotation it drives, to the command that carries the spin on, and to
// the instance's flag for that spin. The flag is a pointer to member, so OnButtonUp sets the right
// one without a switch.
struct RotatingMode {
    int mode;
    Rotation rotation;
    bool PluginInstance::*spinning;
    Command spin;
};

constexpr RotatingMode kRotatingModes[] = {
    {kPointerRotateObject, Rotation::Object, &PluginInstance::spinObject, Command::SpinObject},
    {kPointerRotateCamera, Rotation::Camera, &PluginInstance::spinCamera, Command::SpinCamera},
    {kPointerRotateFocal, Rotation::Focal, &PluginInstance::spinFocal, Command::SpinFocal},
};

// PointerModeOf only subtracts, so the Pointer commands have to stand in the same order as the
// mode values.
static_assert(PointerModeOf(Command::PointerWalk) == kPointerWalk);

const RotatingMode* FindRotatingMode(int mode) {
    const auto found = std::ranges::find(kRotatingModes, mode, &RotatingMode::mode);
    return found != std::end(kRotatingModes) ? found : nullptr;
}

// The order of the tests matters. Shift with Control has to come first, or the test for Shift
// alone would take it, and Alt wins over just one of the two: Alt with Shift scales.
int EffectiveMode(const PluginInstance* inst) {
    const int keys = inst->navigation.modifierKeys;
    if ((keys & kShiftKey) && (keys & kControlKey)) return kPointerPick;
    if (keys & kAltKey) return kPointerScaleObject;
    if (keys & kShiftKey) return kPointerTranslateXY;
    if (keys & kControlKey) return kPointerTranslateZ;
    return inst->pointerMode;
}

// An annotation with large letters moves in large steps.
double Gain(const PluginInstance* inst) {
    // A text size below 1 counts as 1, so it can neither stop nor reverse the motion.
    const Annotation* annotation = AnnotationOfObject(inst->currentObject);
    return annotation ? std::max(annotation->textSize, 1) : 1;
}

// From -1 at the left and the bottom edge to 1 at the right and the top edge.
double TrackballX(const WndProp* wp, int x) {
    // In a window 200 wide, 0 gives -1, 100 gives 0 and 200 gives 1. OnDrag has turned away an
    // empty window before this divides.
    return 2.0 * x / wp->width - 1;
}

double TrackballY(const WndProp* wp, int y) {
    return 1 - 2.0 * y / wp->height;
}

// The turn is the one between the last point and this one, so the deltas of successive drags add
// up to the whole motion.
void DragRotation(WndProp* wp, Rotation rotation, int x, int y) {
    PluginInstance* inst = wp->This;
    NavigationState& state = inst->navigation;
    // A tool turns only about itself, and never spins on.
    const bool onScene = inst->currentObject == kSceneObject;
    if (onScene || rotation != Rotation::Object) state.lastRotateTick = TickCount();
    if (!onScene && rotation != Rotation::Object) return;

    const Quat delta =
        Trackball(TrackballX(wp, state.lastX), TrackballY(wp, state.lastY), TrackballX(wp, x), TrackballY(wp, y));
    RotationStep(inst, rotation, inst->currentObject, delta, Peers::Tell);
}

// The drag only steers. The steps are taken by WalkStep, for as long as the button is held.
void DragWalk(WndProp* wp, int x) {
    PluginInstance* inst = wp->This;
    if (inst->currentObject != kSceneObject) return;
    const double pace = FramePace(wp);
    // Measured from the press and not from the last point, so a pointer held still keeps the
    // walker turning. With both heights 0 the turn is a sideways one only.
    inst->cameraRotation[kSceneObject].delta =
        Trackball(pace * TrackballX(wp, inst->navigation.pressX), 0, pace * TrackballX(wp, x), 0);
    // Only the first drag after a press posts the command. Later ones find walking set and merely
    // replace the delta.
    if (!std::exchange(inst->walking, true)) PostCommand(inst, Command::WalkStep);
}

void DragStep(WndProp* wp, int x, int y) {
    PluginInstance* inst = wp->This;
    // Steps are shares of the window: 50 pixels to the right in a window 200 wide are 0.25. As y
    // grows downward, the upward share is the last y less the new one.
    const double right = static_cast<double>(x - inst->navigation.lastX) / wp->width;
    const double up = static_cast<double>(inst->navigation.lastY - y) / wp->height;
    const double gain = Gain(inst);
    switch (const int mode = EffectiveMode(inst)) {
        case kPointerTranslateXY: return TranslationStep(inst, {.x = right * gain, .y = up * gain}, Peers::Tell);
        case kPointerTranslateZ: return TranslationStep(inst, {.z = up * gain}, Peers::Tell);
        case kPointerScaleObject: return ScaleStep(inst, 1 - right);
        case kPointerWalk: return DragWalk(wp, x);
        default:
            if (const RotatingMode* rotating = FindRotatingMode(mode)) DragRotation(wp, rotating->rotation, x, y);
    }
}

}  // namespace

void OnButtonDown(WndProp* wp, int x, int y) {
    PluginInstance* inst = wp->This;
    SetFocus(wp->hwnd);
    // With the capture, drags and the release still arrive here when the pointer has left the
    // window.
    SetCapture(wp->hwnd);
    NavigationState& state = inst->navigation;
    // In pick mode too, where a modifier key can make a drag of it.
    state.lastX = state.pressX = x;
    state.lastY = state.pressY = y;
    state.pressTick = TickCount();
    inst->spinObject = inst->spinCamera = inst->walking = false;
    if (inst->pointerMode == kPointerPick) PickStep(wp, x, y);
}

void OnDrag(WndProp* wp, int x, int y) {
    NavigationState& state = wp->This->navigation;
    // A move message that brings no change of place must not count as a drag, or a resting pointer
    // would seem to be still rotating when the button is released.
    if ((x == state.lastX && y == state.lastY) || wp->width <= 0 || wp->height <= 0) return;
    // Taken from the press, since WalkStep uses it as a speed: a pointer held 50 pixels above the
    // press in a window 200 high gives 0.25 at each step.
    state.dragY = static_cast<float>(state.pressY - y) / static_cast<float>(wp->height);
    DragStep(wp, x, y);
    // Moved on only after the step, which still needs the old point.
    state.lastX = x;
    state.lastY = y;
}

void OnButtonUp(WndProp* wp) {
    PluginInstance* inst = wp->This;
    ReleaseCapture();
    inst->walking = false;
    const RotatingMode* rotating = FindRotatingMode(inst->pointerMode);
    if (!rotating) return;

    const NavigationState& state = inst->navigation;
    const uint32_t now = TickCount();
    // Pressed at 1000, last rotated at 1700 and released at 1800, the button was held for 800 and
    // the pointer rested for 100, so the spin starts. Released at 1400, it was held for only 400,
    // and nothing spins.
    const bool thrown = now - state.lastRotateTick < kSpinMilliseconds && now - state.pressTick >= kSpinMilliseconds;
    // Written when false too, so a plain release clears the flag of this mode.
    inst->*rotating->spinning = thrown;
    if (thrown) PostCommand(inst, rotating->spin);
}

void OnWheel(WndProp* wp, int distance) {
    PluginInstance* inst = wp->This;
    const int mode = EffectiveMode(inst);
    if (mode == kPointerScaleObject) {
        // A notch forward, 120, gives 1 + 120 / 1200 = 1.1, and a notch back gives 0.9.
        ScaleStep(inst, 1 + distance / kWheelPerUnit);
    } else if (mode == kPointerWalk) {
        RotationStep(inst, Rotation::Camera, inst->currentObject, Trackball(0, distance * kWheelTilt, 0, 0),
                     Peers::Skip);
    } else if (mode == kPointerTranslateXY || FindRotatingMode(mode)) {
        // A notch forward gives z = -0.1 times the gain, which is away from the viewer.
        TranslationStep(inst, {.z = -distance / kWheelPerUnit * Gain(inst)}, Peers::Tell);
    }
}

void SetNavigationCursor(const PluginInstance* inst) {
    static constexpr std::pair<int, Cursor> kCursors[] = {
        {kPointerPick, Cursor::Arrow},
        {kPointerRotateObject, Cursor::Rotate},
        {kPointerRotateCamera, Cursor::Rotate},
        {kPointerRotateFocal, Cursor::Rotate},
        {kPointerTranslateXY, Cursor::TranslateXY},
        {kPointerTranslateZ, Cursor::TranslateZ},
        {kPointerScaleObject, Cursor::Scale},
        {kPointerWalk, Cursor::Walk},
    };
    for (const auto& [mode, cursor] : kCursors) {
        if (mode == EffectiveMode(inst)) SetCursor(CursorHandle(cursor));
    }
}

void SetPointerMode(PluginInstance* inst, int mode) {
    inst->pointerMode = mode;
    SetNavigationCursor(inst);
}

void SpinStep(PluginInstance* inst, Command spin) {
    // The command has to be one of the table's spin commands, since the entry found is used at
    // once.
    const Rotation rotation = std::ranges::find(kRotatingModes, spin, &RotatingMode::spin)->rotation;
    // An object spin belongs to the scene even when a tool has been chosen since. The other two
    // follow the current object.
    const int object = rotation == Rotation::Object ? kSceneObject : inst->currentObject;
    RotationStep(inst, rotation, object, RotationOf(inst, rotation, object).delta, Peers::Tell);
}

// The turn comes first, and the translation then runs along the camera's axes as they stand after
// it. With dragY 0.25 and a render time of 0.1, the pace is 0.2 and the step 0.05 focal distances.
void WalkStep(WndProp* wp) {
    PluginInstance* inst = wp->This;
    const int object = inst->currentObject;
    RotationStep(inst, Rotation::Camera, object, inst->cameraRotation[object].delta, Peers::Tell);
    TranslationStep(inst, {.z = inst->navigation.dragY * FramePace(wp)}, Peers::Tell);
}

}  // namespace korvala
