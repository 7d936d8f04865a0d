/*
 * Answers and carries out the command lines that read or write a named property. The heart of it
 * is a set of constant tables: an object name leads to its rows, and a row ties a key to a getter
 * and a setter. GetProperty and SetProperty find the object, then the key, and call the function
 * of that row with the LineCall, which carries the instance in and the reply out. Most of those
 * functions are templates made from a pointer to a member, so a new property is usually one more
 * row. Writes differ in their effect: some just store, some also ask for a redraw, and some go
 * through an action that does the storing itself.
 */
#include "command/properties.h"

#include <limits>
#include <span>
#include <type_traits>

#include "command/configuration_page.h"
#include "command/current_instance.h"
#include "command/measurement_report.h"
#include "command/status_lines.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "instance/values.h"
#include "instance/window_services.h"
#include "remote/connections.h"
#include "remote/shared_actions.h"
#include "render/frame.h"
#include "render/object_moves.h"
#include "render/sequence.h"
#include "render/textures.h"
#include "stream/description.h"
#include "stream/session.h"
#include "stream/steering.h"

namespace korvala {
namespace {

using enum CommandResult;
using Inst = PluginInstance;
using Client = StreamClientState;
using Action = void (*)(Inst*);
using Getter = CommandResult (*)(LineCall&);
using Setter = CommandResult (*)(LineCall&, std::string_view value);

// Either function is null for a key that works one way only.
struct Property {
    // Compared exactly, with the dollar sign and in lower case as the tables have it.
    std::string_view key;
    Getter get = nullptr;
    Setter set = nullptr;
};

// A field is named by a pointer to a member, whose class says where it is found.

template <typename Owner>
Owner& OwnerOf(Inst* inst) {
    // There is no fallback: a member of a class without a branch here would leave the function
    // without a return value. A new owner class needs its own line.
    if constexpr (std::is_same_v<Owner, Inst>) return *inst;
    if constexpr (std::is_same_v<Owner, ConfigSettings>) return settings;
    if constexpr (std::is_same_v<Owner, RemoteState>) return inst->remoteState;
    if constexpr (std::is_same_v<Owner, StreamBuffer>) return inst->streams[kFirstSequence];
    if constexpr (std::is_same_v<Owner, Client>) return inst->streamClient;
    if constexpr (std::is_same_v<Owner, StreamScene>) {
        // The index is clamped because the field can be changed elsewhere; a value outside the
        // slots then picks the nearest one and does not reach past the array.
        return inst->streamClient.scenes[std::clamp(inst->streamingScene, 0, kAudioSlot)];
    }
    if constexpr (std::is_same_v<Owner, GuiParameter>) {
        return inst->streamClient.gui[std::clamp(inst->steeringParameter, 0, kMaxGuiParameters - 1)];
    }
}

// Returns a reference, so that the same lookup serves getters and setters.
template <typename Value, typename Owner>
Value& FieldOf(Inst* inst, Value Owner::*member) {
    return OwnerOf<Owner>(inst).*member;
}

// Answering.

template <typename Value>
CommandResult Reply(LineCall& call, const Value& value) {
    // Integral covers bool and the 16-bit ports too, so true is answered as "1". Floating-point
    // values get six decimals, 0.5 becoming "0.500000", and strings are passed on unchanged.
    if constexpr (std::is_integral_v<Value>) {
        call.reply = Format("%d", value);
    } else if constexpr (std::is_floating_point_v<Value>) {
        call.reply = Format("%f", value);
    } else {
        call.reply = value;
    }
    return Done;
}

template <auto Member>
CommandResult Get(LineCall& call) {
    return Reply(call, FieldOf(call.inst, Member));
}

template <auto Member>
CommandResult GetWholePart(LineCall& call) {
    return Reply(call, Truncate(FieldOf(call.inst, Member)));
}

// For these keys reading is the action: the page is opened and no reply is set.
template <Action Page>
CommandResult Show(LineCall& call) {
    Page(call.inst);
    return Done;
}

// Storing.

float LeadingFloat(std::string_view text) {
    return ToFloat(LeadingReal(text));
}

// Stores first and then runs the After actions from left to right, so that each of them sees the
// new value.
template <auto Member, Action... After>
CommandResult Set(LineCall& call, std::string_view value) {
    auto& field = FieldOf(call.inst, Member);
    // The type of an auto& variable is a reference, hence the comparison with float&. Only float
    // members keep their decimals; a double member would take the integer branch.
    if constexpr (std::is_same_v<decltype(field), float&>) {
        field = LeadingFloat(value);
    } else {
        field = LeadingInteger(value);
    }
    (After(call.inst), ...);
    return Done;
}

// For float members that take whole numbers: "3" is stored as 3.0. The After actions follow the
// store, as in Set.
template <auto Member, Action... After>
CommandResult SetWholePart(LineCall& call, std::string_view value) {
    FieldOf(call.inst, Member) = static_cast<float>(LeadingInteger(value));
    (After(call.inst), ...);
    return Done;
}

// Accepts 0 to Count - 1 and otherwise stores nothing: with a Count of 4, both 4 and -1 are
// refused. Use it for fields that serve as array indices.
template <auto Member, int Count>
CommandResult SetBelow(LineCall& call, std::string_view value) {
    const int number = LeadingInteger(value);
    return number >= 0 && number < Count ? Set<Member>(call, value) : NotDone;
}

// Does not touch the field itself; Change must do that. As Change returns nothing, the line counts
// as done whatever came of it.
template <void (*Change)(Inst*, int)>
CommandResult SetThrough(LineCall& call, std::string_view value) {
    Change(call.inst, LeadingInteger(value));
    return Done;
}

// The kinds of rows.

template <auto Member, Action... After>
constexpr Property Plain(std::string_view key) {
    return {key, Get<Member>, Set<Member, After...>};
}

// The redraw is put last, so that the other actions have finished when it is requested.
template <auto Member, Action... After>
constexpr Property Visible(std::string_view key) {
    return Plain<Member, After..., RequestRedraw>(key);
}

// A float that is shown and set in whole pixels.
template <auto Member>
constexpr Property Width(std::string_view key) {
    return {key, GetWholePart<Member>, SetWholePart<Member, RequestRedraw>};
}

template <auto Member, int Count>
constexpr Property Below(std::string_view key) {
    return {key, Get<Member>, SetBelow<Member, Count>};
}

// Reads come straight from the field, while writes go through Change, for values whose change
// takes more than a store.
template <auto Member, void (*Change)(Inst*, int)>
constexpr Property Through(std::string_view key) {
    return {key, Get<Member>, SetThrough<Change>};
}

// Streamed scenes.

constexpr int kSceneSlots = kAudioSlot + 1;

// Runs when the new value is already stored, so the maxima are computed from it. A session that is
// not playing is not paused.
void PauseForChange(Inst* inst) {
    ComputeStreamMaxima(inst);
    if (inst->streamClient.sessionState == SessionState::Playing) SharePauseStream(inst);
}

// The start time is derived from the chosen scene's current frame before playing is requested, so
// a write to "$frame" continues from that frame. It does not ask whether the stream was playing:
// such a write also starts one that stood still. Nothing happens for a destroyed instance or one
// without streamed scenes.
void PlayFromCurrentFrame(Inst* inst) {
    if (IsDestroyed(inst) || StreamScenes(inst).empty()) return;
    const StreamScene& scene = OwnerOf<StreamScene>(inst);
    inst->streamClient.startTime = TimeOfFrame(scene, scene.currentFrame);
    SharePlayStream(inst);
}

// The order of the actions in a row matters. For "$fps" the value is stored, the stream paused,
// the options sent, and only then is playing requested. "$scene" selects the slot that "$frame",
// "$fps" and "$render" work on, so a caller sets it first.
constexpr Property kStreamProperties[] = {
    {"$from", Get<&Client::startTime>, SetWholePart<&Client::startTime>},
    Plain<&Client::durationMin10, PauseForChange, PlayFromCurrentFrame>("$end"),
    Plain<&Client::trackEnd>("$track_end"),
    Plain<&StreamScene::currentFrame, PauseForChange, PlayFromCurrentFrame>("$frame"),
    Plain<&StreamScene::framesPerSec, PauseForChange, SendStreamOptions, PlayFromCurrentFrame>("$fps"),
    Visible<&StreamScene::rendered>("$render"),
    Through<&Client::forceSpeed, ShareForceSpeed>("$force_speed"),
    Through<&Client::reduceComplexity, ShareComplexity>("$complexity"),
    Plain<&Client::autorepeat, SendStreamOptions>("$loop"),
    Below<&Inst::streamingScene, kSceneSlots>("$scene"),
};

// The rows for StreamBuffer members work on the slot kFirstSequence. Writing "$frame" loads that
// frame, while the other keys only store their number.
constexpr Property kSequenceProperties[] = {
    Plain<&StreamBuffer::firstFrame>("$from"),
    Plain<&StreamBuffer::lastFrame>("$to"),
    Through<&StreamBuffer::currentFrame, LoadSequenceFrame>("$frame"),
    Plain<&StreamBuffer::fps>("$fps"),
    Plain<&Inst::loopSequence>("$loop"),
};

// Steering. A parameter's numbers are shown and read in its own type.

template <double GuiParameter::*Number>
CommandResult GetGuiNumber(LineCall& call) {
    const int type = OwnerOf<GuiParameter>(call.inst).type;
    // A parameter without a known type has no number to show: the line is done, but has no reply.
    if (!IsGuiType(type)) return Done;
    return type == kGuiInt ? GetWholePart<Number>(call) : Get<Number>(call);
}

// The number is read as an integer or a real, by the type of the chosen parameter, and handed to
// SteerParameter together with the member it is meant for. The text that this returns, if there is
// any, becomes the reply to the line.
template <double GuiParameter::*Number>
CommandResult SetGuiNumber(LineCall& call, std::string_view value) {
    const int type = OwnerOf<GuiParameter>(call.inst).type;
    const double number = type == kGuiInt ? LeadingInteger(value) : LeadingReal(value);
    const std::string line = SteerParameter(call.inst, call.inst->steeringParameter, Number, number);
    return line.empty() ? Done : Reply(call, line);
}

template <double GuiParameter::*Number>
constexpr Property GuiNumber(std::string_view key) {
    return {key, GetGuiNumber<Number>, SetGuiNumber<Number>};
}

// "$parameter" chooses the entry that the "$data" keys then read and write. "$scene" sets
// steeringScene, a field apart from the streamingScene that the stream object uses.
constexpr Property kSteeringProperties[] = {
    Below<&Inst::steeringScene, kSceneSlots>("$scene"),
    Below<&Inst::steeringParameter, kMaxGuiParameters>("$parameter"),
    Plain<&GuiParameter::type>("$data_type"),
    GuiNumber<&GuiParameter::value>("$data_value"),
    GuiNumber<&GuiParameter::minimum>("$data_from"),
    GuiNumber<&GuiParameter::maximum>("$data_to"),
};

// Stands in for the steering keys that the table does not have: writing one succeeds without
// effect. Reading one is still refused, as no getter goes with it.
CommandResult Ignore(LineCall&, std::string_view) {
    return Done;
}

// Instances and objects.

CommandResult GetHandle(LineCall& call) {
    return Reply(call, CurrentHandle());
}

CommandResult SetHandle(LineCall& call, std::string_view value) {
    if (!ChooseInstance(LeadingInteger(value))) return NotDone;
    // The call still points to the instance chosen before, so it is moved to the new one for
    // whatever handles the line after this.
    call.inst = CurrentInstance();
    return Done;
}

CommandResult GetTranslation(LineCall& call) {
    // currentObject is used as an index without a check here. The range is kept on the way in, by
    // the Below row of "object".
    const Vec3 offset = call.inst->objectTranslation[call.inst->currentObject].offset;
    return Reply(call, Format("%f %f %f", offset.x, offset.y, offset.z));
}

CommandResult GetLastRotationStep(LineCall& call) {
    // Replies with the delta of the rotation, in the order x, y, z, w.
    const Quat delta = call.inst->objectRotation[call.inst->currentObject].delta;
    return Reply(call, Format("%f %f %f %f", delta.x, delta.y, delta.z, delta.w));
}

constexpr Property kObjectProperties[] = {
    {"$translation", GetTranslation},
    {"$rotation", GetLastRotationStep},
};

// Cameras. Their values lie in the received scene.

template <float CameraValues::*Member>
CommandResult GetCameraValue(LineCall& call) {
    // Held until the value has been read, as the camera is an entry of the received scene and must
    // not change or vanish between the search and the read.
    const LockGuard locked = LockInstance(call.inst);
    const CameraEntry* camera = FindCamera(call.inst, call.inst->currentCamera);
    return camera ? Reply(call, camera->read().*Member) : NothingToActOn;
}

// Reads all values of the camera, changes one and writes them back. The lock spans the three
// steps, or a change made by another thread in between would be lost. The inner block ends the
// lock before the redraw is requested.
template <float CameraValues::*Member>
CommandResult SetCameraValue(LineCall& call, std::string_view value) {
    {
        const LockGuard locked = LockInstance(call.inst);
        const CameraEntry* camera = FindCamera(call.inst, call.inst->currentCamera);
        if (!camera) return NothingToActOn;
        CameraValues values = camera->read();
        values.*Member = LeadingFloat(value);
        camera->write(values);
    }
    RequestRedraw(call.inst);
    return Done;
}

template <float CameraValues::*Member>
constexpr Property CameraValue(std::string_view key) {
    return {key, GetCameraValue<Member>, SetCameraValue<Member>};
}

// Changes the camera of this instance directly, for numbers from 0 to LastCamera. ShownCamera has
// the last word on which camera is stored, so reading the number back can give another one.
CommandResult SetCameraNumber(LineCall& call, std::string_view value) {
    const int number = LeadingInteger(value);
    if (number < 0 || number > LastCamera(call.inst)) return NotDone;
    call.inst->currentCamera = ShownCamera(call.inst, number);
    RequestRedraw(call.inst);
    return Done;
}

// Unlike SetCameraNumber, this goes through ShareCamera. Only negative numbers are refused here;
// there is no upper limit at this point.
CommandResult GoToCamera(LineCall& call, std::string_view value) {
    const int number = LeadingInteger(value);
    if (number >= 0) ShareCamera(call.inst, number);
    return DoneIf(number >= 0);
}

// Keeps the current camera and changes its sub-step alone. The signature is the one SetThrough
// asks for.
void GoToSubCamera(Inst* inst, int sub) {
    ShareCamera(inst, inst->currentCamera, sub);
}

// "$sub" writes the field and redraws, whereas "$on_sub" goes through ShareCamera. The two "$on"
// keys have no getter, so reading them falls through to the object's own getter, which answers
// with the current camera number.
constexpr Property kCameraProperties[] = {
    Visible<&Inst::subCamera>("$sub"),
    Through<&Inst::loopCameras, ShareLoopCameras>("$loop"),
    Through<&Inst::interpolate, ShareInterpolateCameras>("$interpolate"),
    Plain<&Inst::syncCameras>("$synchronize"),
    CameraValue<&CameraValues::focalDistance>("$focal_distance"),
    CameraValue<&CameraValues::heightAngle>("$height_angle"),
    Visible<&Inst::nearDist>("$near_distance"),
    Visible<&Inst::farDist>("$far_distance"),
    Visible<&Inst::maxSubCamera>("$max_sub"),
    Visible<&Inst::syncFrom>("$synchronize_from"),
    Visible<&Inst::syncTo>("$synchronize_to"),
    {"$on", nullptr, GoToCamera},
    {"$on_sub", nullptr, SetThrough<GoToSubCamera>},
};

// These members belong to the settings and not to the instance, so the values are not kept per
// instance, although the redraw is requested for the instance of the call.
constexpr Property kViewProperties[] = {
    Visible<&ConfigSettings::projWidth>("$width"),      Visible<&ConfigSettings::projHeight>("$height"),
    Visible<&ConfigSettings::viewDist>("$distance"),    Visible<&ConfigSettings::viewShift>("$shift"),
    Visible<&ConfigSettings::eyeDist>("$eye_distance"),
};

// Lights and rendering.

template <int Inst::*Member>
constexpr Property Light(std::string_view key) {
    // The lambda captures nothing, as it must to convert to the plain function pointer in
    // Property. The member pointer is passed on to ShareLight, so one action serves all the light
    // rows.
    return {key, Get<Member>, [](LineCall& call, std::string_view value) {
                ShareLight(call.inst, Member, LeadingInteger(value));
                return Done;
            }};
}

constexpr Property kLightProperties[] = {
    Light<&Inst::lighting>("$enabled"),
    Light<&Inst::background>("$background"),
    Light<&Inst::headLight>("$head"),
    Light<&Inst::sceneLight>("$scene"),
    Light<&Inst::ambientLight>("$ambient"),
    Light<&Inst::specularLight>("$specular"),
    Light<&Inst::backgroundIntensity>("$background_intensity"),
    Light<&Inst::headLightIntensity>("$head_intensity"),
    Light<&Inst::sceneLightIntensity>("$scene_intensity"),
    Light<&Inst::ambientLightIntensity>("$ambient_intensity"),
    Light<&Inst::specularLightIntensity>("$specular_intensity"),
};

// "$illuminated_lines" and "$culling" have an action of their own, which runs between the store
// and the redraw. The two vertex array keys write to the settings, the others to the instance.
constexpr Property kRenderingProperties[] = {
    Visible<&Inst::normalize>("$normalized"),
    Visible<&Inst::twoSide>("$two_sided"),
    Visible<&Inst::materialChange>("$material_change"),
    Visible<&Inst::matrixChange>("$matrix_change"),
    Visible<&Inst::antiAliasing>("$antialiasing"),
    Visible<&Inst::antiAliasingSamples>("$antialiasing_samples"),
    Visible<&Inst::sortTransparency>("$transparency_sort"),
    Visible<&Inst::transparency>("$transparency"),
    Visible<&Inst::texturing>("$texturing"),
    Visible<&Inst::textureQuality>("$texture_quality"),
    Visible<&Inst::textureMode>("$texture_mode"),
    Visible<&Inst::coneHQ>("$cone_quality"),
    Visible<&Inst::cylinderHQ>("$cylinder_quality"),
    Visible<&Inst::diskHQ>("$disk_quality"),
    Visible<&Inst::sphereMode>("$sphere_class"),
    Visible<&Inst::sphereHQ>("$sphere_quality"),
    Width<&Inst::lineWidth>("$line_width"),
    Width<&Inst::pointWidth>("$point_width"),
    Visible<&Inst::illuminateLines, UpdateIlluminationTextures>("$illuminated_lines"),
    Visible<&Inst::polygonMode>("$polygon_mode"),
    Visible<&Inst::frontFaceCCW>("$ccw_face"),
    Visible<&Inst::culling, CullSpheresToo>("$culling"),
    Visible<&Inst::sphereCulling>("$sphere_culling"),
    Visible<&Inst::cullFront>("$frontface_culling"),
    Visible<&Inst::renderingEnabled>("$enabled"),
    Visible<&Inst::optimizedRoutines>("$optimization"),
    Visible<&ConfigSettings::openglVertexArrayActive>("$vertex"),
    Visible<&ConfigSettings::extVertexArrayActive>("$vertex_extension"),
    Visible<&Inst::displayListMode>("$display_list"),
    Visible<&Inst::cms>("$cms"),
};

constexpr Property kInfoProperties[] = {
    {"$measurements", Show<ShowMeasurement>},        {"$transfer", Show<ShowTransferStats>},
    {"$rendering", Show<ShowRendererStats>},         {"$renderer", Show<ShowGLInfo>},
    {"$qsf_configuration", Show<ShowConfiguration>},
};

// Devices and peers.

bool HasSpaceMouse(const LineCall& call) {
    return call.inst->spaceMouse != nullptr;
}

CommandResult GetSpaceMouse(LineCall& call) {
    return Reply(call, HasSpaceMouse(call));
}

CommandResult SetSpaceMouse(LineCall& call, std::string_view value) {
    const bool wanted = LeadingInteger(value) != 0;
    // The command carries no wanted state, so it is sent only when the state has to change. Asking
    // for what is already so is answered with NotDone.
    if (wanted == HasSpaceMouse(call)) return NotDone;
    SendCommand(call.inst, Command::SpaceMouse);
    // Looks at the device again, since opening it can fail: the line is done only if the wanted
    // state has been reached.
    return DoneIf(wanted == HasSpaceMouse(call));
}

constexpr Property kDeviceProperties[] = {
    {"$spacemouse", GetSpaceMouse, SetSpaceMouse},
};

void SwitchServer(Inst* inst, int on) {
    // The cast to void gives both branches the same type and drops the result of opening. The line
    // is done either way; reading "$server_enabled" tells whether the server is active.
    on ? void(Remote_OpenServerSocket(inst)) : Remote_StopServer(inst);
}

void SwitchClient(Inst* inst, int on) {
    if (on) {
        Remote_OpenClientSocket(inst);
    } else if (inst->remoteState.connected) {
        Remote_CloseClientSocket(inst);
    }
}

CommandResult SetClientHost(LineCall& call, std::string_view value) {
    const std::string_view host = WithoutLeadingSpace(value);
    // A name that is too long is refused as a whole and the old one stays, since a shortened name
    // would mean another host.
    if (host.size() > kMaxHostName) return NotDone;
    call.inst->remoteState.destinationHost = host;
    return Done;
}

// A number that is no port stores nothing. A new own port counts from the next start: a server that runs goes on.
template <uint16_t RemoteState::*Member>
CommandResult SetPort(LineCall& call, std::string_view value) {
    const std::optional<uint16_t> port = AsPort(LeadingInteger(value));
    if (!port) return NotDone;
    call.inst->remoteState.*Member = *port;
    return Done;
}

constexpr Property kCollaborationProperties[] = {
    Through<&RemoteState::serverActive, SwitchServer>("$server_enabled"),
    Through<&RemoteState::connected, SwitchClient>("$client_enabled"),
    {"$server_port", Get<&RemoteState::ownPort>, SetPort<&RemoteState::ownPort>},
    {"$client_host", Get<&RemoteState::destinationHost>, SetClientHost},
    {"$client_port", Get<&RemoteState::destinationPort>, SetPort<&RemoteState::destinationPort>},
};

// The span refers to the constant tables above and owns nothing.
struct PropertyObject {
    std::string_view name;
    std::span<const Property> properties;
    Property withoutKey = {};  // for a line that has none of the keys; its value is the whole rest
};

// A table is reachable only through its row here. Where withoutKey is left out, a line with an
// unknown key is answered with NotDone. The key of a withoutKey entry is never compared, so it can
// be empty, as for "object".
constexpr PropertyObject kPropertyObjects[] = {
    {"stream", kStreamProperties},
    {"sequence", kSequenceProperties},
    {"steering", kSteeringProperties, {.set = Ignore}},
    {"handle", {}, {.get = GetHandle, .set = SetHandle}},
    {"object", kObjectProperties, Below<&Inst::currentObject, kMaxObjects>("")},
    {"camera", kCameraProperties, {.get = Get<&Inst::currentCamera>, .set = SetCameraNumber}},
    {"view", kViewProperties},
    {"light", kLightProperties},
    {"rendering", kRenderingProperties},
    {"info", kInfoProperties},
    {"device", kDeviceProperties},
    {"collaboration", kCollaborationProperties},
};

// Points into the constant table, so the result stays valid; null when no object has that name.
const PropertyObject* FindObject(std::string_view name) {
    const auto found = std::ranges::find(kPropertyObjects, name, &PropertyObject::name);
    return found != std::end(kPropertyObjects) ? found : nullptr;
}

}  // namespace

CommandResult GetProperty(LineCall& call) {
    const PropertyObject* object = FindObject(call.object);
    if (!object) return NotDone;
    for (const Property& property : object->properties) {
        // The rest must be one space and the key, with nothing after it. " $frame" matches, but "
        // $frame 3" does not and goes on to withoutKey. A row without a getter is passed over in
        // the same way.
        if (property.get && call.rest.starts_with(' ') && call.rest.substr(1) == property.key) {
            return property.get(call);
        }
    }
    return object->withoutKey.get ? object->withoutKey.get(call) : NotDone;
}

CommandResult SetProperty(LineCall& call) {
    const PropertyObject* object = FindObject(call.object);
    const std::optional<WordAndRest> split = SplitRest(call);
    // Without a word after the object there is nothing to store, so the line is refused even for
    // objects that take a value without a key.
    if (!object || !split) return NotDone;
    for (const Property& property : object->properties) {
        if (property.set && split->word == property.key) return property.set(call, split->rest);
    }
    // No key matched, so the first word may itself be the value. That is why the setter gets the
    // whole rest and not what follows the word: for "camera 3" it must see the 3.
    return object->withoutKey.set ? object->withoutKey.set(call, call.rest) : NotDone;
}

}  // namespace korvala
