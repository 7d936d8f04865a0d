/*
 * Turns each received message into a change of the instance, driven by one table whose rows tie a
 * message code to its payload layout, its log texts, its handler and, where it has one, the option
 * it carries. ApplyMessage finds the row, decodes the payload, logs the call and runs the handler
 * with a Receipt. Handlers test the peer's object and camera numbers before using them. The
 * senders use the same table the other way round, to find the code and layout for an option.
 * Annotations travel as one text line, built and parsed here, so both ends must keep to the same
 * field order.
 */
#include "remote/messages.h"

#include <algorithm>

#include "instance/failure_box.h"
#include "instance/log.h"
#include "instance/numbers.h"
#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/message_box.h"
#include "remote/connections.h"
#include "render/cameras.h"
#include "render/frame.h"
#include "render/lights.h"
#include "render/object_moves.h"
#include "stream/description.h"
#include "stream/session.h"

namespace korvala {

// What a handler gets besides the instance: the decoded payload, the option named in the message's
// table row, and the number of the connection it came by. The option is null for rows that name
// none, so a row that uses Light, Option or Intensity has to name one.
struct Receipt {
    Arguments arguments;
    SharedOption option;
    int connection;

    // No index is checked here. A handler may only read below the count in its row's layout.
    int integer(size_t index) const { return Truncate(arguments.numbers[index]); }
    float real(size_t index) const { return static_cast<float>(arguments.numbers[index]); }
    // The first four numbers, in the order x, y, z, w in which the senders put them.
    Quat quat() const { return {real(0), real(1), real(2), real(3)}; }
};

namespace {

// A peer that moves something takes over from whatever was left spinning here. False for an object that does not exist.
bool TakeOver(PluginInstance* inst, int object) {
    // Tested first, so a message for an object that does not exist leaves a running spin alone.
    if (!IsObject(object)) return false;
    inst->spinObject = inst->spinCamera = inst->spinFocal = false;
    return true;
}

// Numbers 0 to 3 are the rotation and number 4 is the object. Like the other moves it passes
// Peers::Skip: the reader thread has already relayed the message to the other peers before the
// window thread applies it.
void SetQuatObject(PluginInstance* inst, const Receipt& in) {
    const int object = in.integer(4);
    if (TakeOver(inst, object)) SetRotation(inst, Rotation::Object, object, in.quat(), Peers::Skip);
}

template <Rotation rotation>
void SetViewRotation(PluginInstance* inst, const Receipt& in) {
    // Called for its effect on the spinning alone. The object is fixed, so there is no answer to
    // test.
    TakeOver(inst, kSceneObject);
    SetRotation(inst, rotation, kSceneObject, in.quat(), Peers::Skip);
}

// The payload is x, y, z and object: 1.5, 0, -2, 3 gives object 3 the offset (1.5, 0, -2).
void Translate(PluginInstance* inst, const Receipt& in) {
    const int object = in.integer(3);
    if (TakeOver(inst, object)) SetTranslation(inst, object, {in.real(0), in.real(1), in.real(2)}, Peers::Skip);
}

void Scale(PluginInstance* inst, const Receipt& in) {
    const int object = in.integer(1);
    if (TakeOver(inst, object)) SetScale(inst, object, in.real(0), Peers::Skip);
}

// Gives an action that needs nothing but the instance the signature of a handler. The action is a
// template argument, so the result is still a plain function pointer that fits the constant table.
template <void (*action)(PluginInstance*)>
void Do(PluginInstance* inst, const Receipt&) {
    action(inst);
}

// On the wire the default camera follows the last one: see ShareNextCamera.
void NextCamera(PluginInstance* inst, const Receipt&) {
    // With a last camera of 4, a view at 3 steps on with ViewNextCam, while a view at 4 goes to
    // camera 0.
    if (inst->currentCamera < LastCamera(inst)) return ViewNextCam(inst);
    ViewCameraNr(inst, 0);
}

void Camera(PluginInstance* inst, const Receipt& in) {
    const int camera = in.integer(0);
    // Both ends of the range are valid cameras. Any other number is ignored.
    if (camera >= 0 && camera <= LastCamera(inst)) ViewCameraNr(inst, camera);
}

void Light(PluginInstance* inst, const Receipt& in) {
    ChangeLight(inst, in.option, in.integer(0));
}

// The intensity of a light that is off does not show.
template <SharedOption lightSwitch>
void Intensity(PluginInstance* inst, const Receipt& in) {
    // With the switch on, the new intensity goes through ChangeLight like a switch does. With it
    // off, the value is only stored, without a redraw.
    if (inst->*lightSwitch) return Light(inst, in);
    inst->*in.option = in.integer(0);
}

// For options that need no more than the new value and a redraw. The value is stored as it came,
// not reduced to 0 or 1.
void Option(PluginInstance* inst, const Receipt& in) {
    inst->*in.option = in.integer(0);
    RequestRedraw(inst);
}

// Only our own server's word counts: one of our clients must not be able to cut us off from it. The box answers a
// connect that the user asked for, and so comes at every one: the connection ends here, and no other can come before
// the user connects again.
void CheckUrl(PluginInstance* inst, const Receipt& in) {
    if (in.connection != kClientConnection || !settings.checkRemoteURL) return;
    // A document URL longer than kMaxRemoteText is compared by its beginning only, so that a text
    // cut at that limit still matches.
    if (in.arguments.text == inst->documentUrl.substr(0, kMaxRemoteText)) return;
    // Once the connection has left the table, ApplyBatch drops the rest of its batch, so the view
    // of the other scene is not applied.
    Remote_CloseClientSocket(inst);
    ErrorBox("Remote Server has wrong URL. Disconnected.");
}

void Play(PluginInstance* inst, const Receipt& in) {
    // A stream that is playing goes on undisturbed, and its start time stays as it is.
    if (inst->streamClient.sessionState == SessionState::Playing) return;
    inst->streamClient.startTime = in.real(0);
    PlayStream(inst);
}

void Complexity(PluginInstance* inst, const Receipt& in) {
    RequestRedraw(inst);
    SetComplexity(inst, in.integer(0));
}

void FrameRate(PluginInstance* inst, const Receipt& in) {
    // Number 0 names the scene and number 1 is its rate. An unknown scene changes nothing.
    StreamScene* scene = FindStreamScene(inst, in.integer(0));
    if (!scene) return;
    scene->framesPerSec = in.real(1);
    // Has to follow the assignment, so that the maxima are computed with the new rate in place.
    ComputeStreamMaxima(inst);
    RequestRedraw(inst);
}

void ForceSpeed(PluginInstance* inst, const Receipt& in) {
    inst->streamClient.forceSpeed = in.integer(0);
    RequestRedraw(inst);
}

void FrameNumber(PluginInstance* inst, const Receipt& in) {
    for (StreamScene& scene : StreamScenes(inst)) {
        // A scene at frame 0 stays there. With scenes at 0, 7 and 9, a message with 12 leaves them
        // at 0, 12 and 12.
        if (scene.currentFrame != 0) scene.currentFrame = in.integer(0);
    }
    RequestRedraw(inst);
}

// Parses what AnnotationLine writes. Everything is read into local variables first, so a line that
// breaks off or has a wrong field leaves the annotations unchanged.
void Annotate(PluginInstance* inst, const Receipt& in) {
    TextReader line(in.arguments.text);
    int slot = 0;
    Annotation annotation;
    // The order of this list is the wire order and must stay that of AnnotationLine.
    for (int* field : {&slot, &annotation.lifetime, &annotation.font, &annotation.textSize, &annotation.style,
                       &annotation.placement}) {
        const std::optional<int> value = line.integer();
        if (!value) return;
        *field = *value;
    }
    // Just one blank is skipped, since further blanks belong to the text: after a blue value of 0,
    // "0  hi" yields the text " hi".
    if (line.floats(annotation.colour) != annotation.colour.size() || !line.skip(" ")) return;
    annotation.text = line.rest();
    SetAnnotation(inst, slot, annotation);
}

// The count has to cover each index the row's handler reads and each number its log texts take.
// SetQuatObject reads index 4, so its row needs five numbers.
constexpr PayloadLayout kNone{PayloadLayout::Integers, 0}, kText{PayloadLayout::Text};
constexpr PayloadLayout kInt1{PayloadLayout::Integers, 1}, kInt2{PayloadLayout::Integers, 2};
// These counts include a trailing object number: the two floats of Scale are the factor and the
// object.
constexpr PayloadLayout kFloat1{PayloadLayout::Floats, 1}, kFloat2{PayloadLayout::Floats, 2};
constexpr PayloadLayout kFloat4{PayloadLayout::Floats, 4}, kFloat5{PayloadLayout::Floats, 5};

using Code = MessageCode;
using Inst = PluginInstance;

// Object numbers travel as floats, after the values.
constexpr MessageType kMessageTypes[] = {
    {Code::ObjectRotation, kFloat5, "SetObjectRemote(%f, %f, %f, %f, %d)", "SetQuatObject(%f, %f, %f, %f, %d)",
     SetQuatObject},
    {Code::CameraRotation, kFloat4, "SetFocalCamera(%f, %f, %f, %f)", "SetQuatCamera(%f, %f, %f, %f)",
     SetViewRotation<Rotation::Camera>},
    {Code::FocalRotation, kFloat4, "SetFocalRemote(%f, %f, %f, %f)", "SetQuatFocal(%f, %f, %f, %f)",
     SetViewRotation<Rotation::Focal>},
    {Code::Translation, kFloat4, "SetTranslationRemote(%f, %f, %f, %d)", "SetTranslation(%f, %f, %f, %d)", Translate},
    {Code::Scale, kFloat2, "SetScaleRemote(%f,%d)", "SetScale(%f, %d)", Scale},
    {Code::Home, kNone, "ViewHomeRemote()", "ViewHome()", Do<ViewHome>},
    {Code::NextCamera, kNone, "ViewNextCamRemote()", "ViewNextCam()", NextCamera},
    {Code::NextSubCamera, kNone, "ViewNextSubCamRemote()", "ViewNextSubCam()", Do<ViewNextSubCam>},
    {Code::PreviousCamera, kNone, "ViewPrevCamRemote()", "ViewPrevCam()", Do<ViewPrevCam>},
    {Code::Camera, kInt1, "ViewCamRemote(%d)", "ViewCameraNr(%d)", Camera},
    {Code::Lighting, kInt1, "ToggleLightingRemote(%d)", "ToggleLighting(%d)", Light, &Inst::lighting},
    {Code::HeadLight, kInt1, "ToggleHeadLightRemote(%d)", "ToggleHeadLight(%d)", Light, &Inst::headLight},
    {Code::HeadLightIntensity, kInt1, "HeadLightIntensityRemote(%d)", "HeadLightIntensity(%d)",
     Intensity<&Inst::headLight>, &Inst::headLightIntensity},
    {Code::SceneLight, kInt1, "ToggleSceneLightRemote(%d)", "ToggleSceneLight(%d)", Light, &Inst::sceneLight},
    {Code::SceneLightIntensity, kInt1, "SceneLightIntensityRemote(%d)", "SceneLightIntensity(%d)",
     Intensity<&Inst::sceneLight>, &Inst::sceneLightIntensity},
    {Code::AmbientLight, kInt1, "ToggleAmbientLightRemote(%d)", "ToggleAmbientLight(%d)", Light, &Inst::ambientLight},
    {Code::AmbientLightIntensity, kInt1, "AmbientLightIntensityRemote(%d)", "AmbientLightIntensity(%d)",
     Intensity<&Inst::ambientLight>, &Inst::ambientLightIntensity},
    {Code::LoopCameras, kInt1, "LoopCamerasRemote(%d)", "LoopCameras(%d)", Option, &Inst::loopCameras},
    {Code::InterpolateCameras, kInt1, "InterpolateCamerasRemote(%d)", "InterpolateCameras(%d)", Option,
     &Inst::interpolate},
    {Code::Url, kText, nullptr, "Url is %s", CheckUrl},
    {Code::Background, kInt1, "ToggleBackgroundRemote(%d)", "ToggleBackground(%d)", Light, &Inst::background},
    {Code::BackgroundIntensity, kInt1, "BackgroundIntensityRemote(%d)", "BackgroundIntensity(%d)",
     Intensity<&Inst::background>, &Inst::backgroundIntensity},
    {Code::PlayStream, kFloat1, "PlayStreamRemote(%f)", "PlayStream(%f)", Play},
    {Code::StopStream, kNone, "StopStreamRemote()", "StopStream", Do<StopStream>},
    {Code::PauseStream, kNone, "PauseStreamRemote()", "PauseStream", Do<PauseStream>},
    {Code::Complexity, kInt1, "ToggleComplexityRemote(%d)", "ToggleComplexity", Complexity},
    {Code::FrameRate, kInt2, nullptr, "Framerate", FrameRate},
    {Code::ForceSpeed, kInt1, "ToggleForceSpeedRemote(%d)", "ToggleForceSpeed", ForceSpeed},
    {Code::SpecularLight, kInt1, "ToggleSpecularLightRemote(%d)", "ToggleSpecularLight(%d)", Light,
     &Inst::specularLight},
    {Code::SpecularLightIntensity, kInt1, "SpecularLightIntensityRemote(%d)", "SpecularLightIntensity(%d)",
     Intensity<&Inst::specularLight>, &Inst::specularLightIntensity},
    {Code::Annotation, kText, nullptr, nullptr, Annotate},
    {Code::FrameNumber, kInt1, nullptr, "FrameNumber", FrameNumber},
};

// Searches one column of the table, chosen by member pointer, and returns the first row that
// matches.
template <typename Key>
const MessageType* Find(Key key, Key MessageType::*column) {
    const MessageType* found = std::ranges::find(kMessageTypes, key, column);
    return found != std::end(kMessageTypes) ? found : nullptr;
}

}  // namespace

const MessageType* FindMessageType(MessageCode code) {
    return Find(code, &MessageType::code);
}

// The option must not be null: rows without an option hold null in that column, so null would find
// the first of them.
const MessageType* FindMessageType(SharedOption option) {
    return Find(option, &MessageType::option);
}

// Copies the text up to each percent sign and then puts in the argument the next letter asks for.
// "SetScale(%f, %d)" with 1.5 and 2 becomes "SetScale(1.500000, 2)".
std::string FillCall(std::string_view call, const Arguments& arguments) {
    TextReader in(call);
    std::string text(in.until('%'));
    // Both "%f" and "%d" advance the same index, so a call must not ask for more numbers than the
    // arguments hold.
    for (size_t next = 0; !in.atEnd(); text += in.until('%')) {
        if (in.skip("f")) {
            text += Format("%f", arguments.numbers[next++]);
        } else if (in.skip("d")) {
            text += std::to_string(Truncate(arguments.numbers[next++]));
        } else if (in.skip("s")) {
            // Appended as it is and not scanned again, so a percent sign in a peer's text has no
            // effect here.
            text += arguments.text;
        }
    }
    return text;
}

// Nine significant digits bring each float colour back to the same value at the receiver. The
// annotation's text is appended outside Format, so its percent signs stay as they are.
std::string AnnotationLine(int slot, const Annotation& annotation) {
    const auto& [red, green, blue] = annotation.colour;
    return Format("%d %d %d %d %d %d %.9g %.9g %.9g ", slot, annotation.lifetime, annotation.font, annotation.textSize,
                  annotation.style, annotation.placement, red, green, blue) +
           annotation.text;
}

void ApplyMessage(PluginInstance* inst, const RemoteMessage& message, int connection) {
    const MessageType* type = FindMessageType(message.header.code);
    if (!type) return;
    // A payload that does not fit the layout of its code is dropped before anything is logged or
    // changed.
    std::optional<Arguments> arguments = DecodePayload(type->payload, message.payload);
    if (!arguments) return;
    // The filled text is an argument of "%s" and not the format itself, because it can contain
    // percent signs from the peer.
    if (type->receivedAs) InstanceLog(inst, "Remote_Receive: %s\n", FillCall(type->receivedAs, *arguments).c_str());
    // Lives to the end of the function, so it covers the refresh of the dialogs as well as the
    // handler.
    const ActingForPeer receipt(inst);
    // The arguments are moved away here, so the log line has to come before.
    type->apply(inst, {std::move(*arguments), type->option, connection});
    RefreshDialogs(inst);
}

}  // namespace korvala
