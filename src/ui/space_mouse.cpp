/*
 * Turns the messages of a Magellan driver into steps of the current object, and its buttons into
 * zeroing and changes of speed. OpenSpaceMouse puts a connection into the instance, and
 * OnSpaceMouseMessage decodes messages with it, handles the buttons and passes at most one motion
 * on to Move. Move scales that motion by sensitivity and frame pace before it takes a translation
 * and a rotation step. Instances can hold the same connection, so closing it clears it in each one
 * that does.
 */
#include "ui/space_mouse.h"

#include <windows.h>

#include <bit>
#include <span>

#include "instance/settings.h"
#include "platform/message_box.h"
#include "ui/magellan.h"
#include "ui/user_steps.h"

namespace korvala {
namespace {

// The values run on from 4 to 7. PressButton ignores other buttons.
enum Button { kZeroButton = 4, kSlowerButton, kFasterButton, kNormalSpeedButton };

constexpr LPARAM kZeroArgument = 125;
constexpr double kFullDeflection = 1024;

struct DeviceMode {
    int pointerMode;
    Rotation rotation;
    double sign;  // a walker moves against the scene
};

constexpr DeviceMode kDeviceModes[] = {
    {kPointerRotateObject, Rotation::Object, 1},
    {kPointerRotateCamera, Rotation::Camera, 1},
    {kPointerRotateFocal, Rotation::Focal, 1},
    {kPointerWalk, Rotation::Camera, -1},
};

// Composes the turns as y * x * z, so the one about z acts first and the one about y last. Angles
// are in radians, and are halved because a quaternion holds the sine and cosine of half the turn:
// a quarter turn about x alone gives (0.707, 0, 0, 0.707).
Quat EulerToQuat(double aboutX, double aboutY, double aboutZ) {
    const double cx = std::cos(aboutX / 2), cy = std::cos(aboutY / 2), cz = std::cos(aboutZ / 2);
    const double sx = std::sin(aboutX / 2), sy = std::sin(aboutY / 2), sz = std::sin(aboutZ / 2);
    return {ToFloat(cy * sx * cz + sy * cx * sz), ToFloat(sy * cx * cz - cy * sx * sz),
            ToFloat(cy * cx * sz - sy * sx * cz), ToFloat(cy * cx * cz + sy * sx * sz)};
}

void Move(WndProp* wp, const MagellanEvent& motion) {
    PluginInstance* inst = wp->This;
    const auto mode = std::ranges::find(kDeviceModes, inst->pointerMode, &DeviceMode::pointerMode);
    // In a mode that is not in the table, such as picking or scaling, the device moves nothing.
    if (mode == std::end(kDeviceModes)) return;

    // At sensitivity 1 and a render time of 0.1, a deflection of 512 becomes 512 * 0.2 / 1024 =
    // 0.1, which is focal distances for the translation and radians for the rotation.
    const double factor = mode->sign * inst->spaceMouseSensitivity * FramePace(wp) / kFullDeflection;
    const auto& [x, y, z] = motion.translation;
    TranslationStep(inst, {x * factor, y * factor, z * factor}, Peers::Tell);
    // A record's matrix is the inverse of its quaternion.
    const auto& [aboutX, aboutY, aboutZ] = motion.rotation;
    const Quat delta = EulerToQuat(-aboutX * factor, -aboutY * factor, -aboutZ * factor);
    RotationStep(inst, mode->rotation, inst->currentObject, delta, Peers::Tell);
}

void SetSensitivity(PluginInstance* inst, float sensitivity) {
    inst->spaceMouseSensitivity = sensitivity;
    // The bits of the float travel as an integer. A conversion by value would turn 0.5 into 0.
    MagellanPostCommand(inst->spaceMouse, MagellanCommand::SetSensitivity, std::bit_cast<uint32_t>(sensitivity));
}

void PressButton(PluginInstance* inst, int button) {
    switch (button) {
        case kZeroButton: MagellanPostCommand(inst->spaceMouse, MagellanCommand::Zero, kZeroArgument); break;
        case kSlowerButton: SetSensitivity(inst, inst->spaceMouseSensitivity / 2); break;
        case kFasterButton: SetSensitivity(inst, inst->spaceMouseSensitivity * 2); break;
        case kNormalSpeedButton: SetSensitivity(inst, 1); break;
    }
}

}  // namespace

void OpenSpaceMouse(PluginInstance* inst) {
    if (inst->spaceMouse || !inst->spaceMouseDriver) return;
    const HWND window = inst->pWndProp->hwnd;
    inst->spaceMouse = MagellanConnect(window);
    if (inst->spaceMouse) return;
    // Cleared so that later calls return at the top and the box is not shown again and again.
    inst->spaceMouseDriver = false;
    ErrorBox("Can't find a Magellan 3D Controller", {.icon = BoxIcon::Exclamation, .owner = window});
}

void CloseSpaceMouse(PluginInstance* inst) {
    // Taken out of the instance first. After the disconnect the pointer serves only for
    // comparison.
    MagellanConnection* connection = std::exchange(inst->spaceMouse, nullptr);
    if (!connection) return;
    MagellanDisconnect(connection);
    // The connection is the process's, so the other instances that held it have lost it as well.
    for (PluginInstance* other : std::span(settings.instances).first(settings.instanceCount)) {
        if (other->spaceMouse == connection) other->spaceMouse = nullptr;
    }
}

void RetargetSpaceMouse(PluginInstance* inst) {
    MagellanAttachWindow(inst->spaceMouse, inst->pWndProp->hwnd);
}

bool OnSpaceMouseMessage(WndProp* wp, const MSG& message) {
    using Type = MagellanEvent::Type;
    PluginInstance* inst = wp->This;
    std::optional<MagellanEvent> event = MagellanDecodeMessage(inst->spaceMouse, message);
    if (!event) return false;
    // Has to come before the loop below, which may replace the event.
    if (event->type == Type::ButtonPress) PressButton(inst, event->button);
    // The zero button is a motion of nothing.
    bool moved = event->type == Type::Motion || (event->type == Type::ButtonPress && event->button == kZeroButton);

    // Motions come faster than frames. Only the newest counts, or the scene would lag behind the hand.
    const UINT motionMessage = inst->spaceMouse->motionMessage;
    for (MSG queued; PeekMessageA(&queued, wp->hwnd, motionMessage, motionMessage, PM_REMOVE);) {
        // No filter keeps this one out, and it is the browser's.
        if (queued.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(queued.wParam));
            break;
        }
        // Of ten queued motions only the tenth reaches Move. A motion that follows a button press
        // takes the press's place here.
        event = MagellanDecodeMessage(inst->spaceMouse, queued);
        moved = true;
    }
    // The event is empty when the last message taken from the queue could not be decoded, and then
    // no step is taken.
    if (moved && event) Move(wp, *event);
    return true;
}

}  // namespace korvala
