/*
 * Carries out one command line on a plugin instance. RunCommandLine splits the arguments into an
 * object word and a rest, Dispatch looks for a form that fits, and the handler of that form acts
 * and answers with a CommandResult. The line is reported to the recording before and after the
 * handler, and the dialogs are refreshed last. A reply travels back in the LineCall.
 */
#include "command/interpreter.h"

#include "command/current_instance.h"
#include "command/properties.h"
#include "command/recording.h"
#include "command/save.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "remote/shared_actions.h"
#include "render/annotations.h"
#include "render/frame.h"
#include "render/math.h"
#include "render/object_moves.h"
#include "render/pick.h"
#include "render/sequence.h"

namespace korvala {
namespace {

using enum CommandResult;

constexpr size_t kMaxObjectWord = 255, kMaxRest = 1279, kMaxTagText = 1023;
constexpr char kAbsoluteMode = 'z', kAxisAngleMode = 'a', kNoMode = '\0';
constexpr int kTagSetsSlot = 1;

template <size_t Count>
struct NumbersAndMode {
    std::array<float, Count> numbers;
    char mode;  // the first character after them
};

// Nothing when fewer than Count numbers can be read. Only the first letter of the mode word
// matters, so "2 zoom" gives the number 2 and mode 'z'.
template <size_t Count>
std::optional<NumbersAndMode<Count>> ReadNumbersAndMode(std::string_view text, char defaultMode) {
    TextReader in(text);
    std::array<float, Count> numbers;
    if (in.floats(numbers) < Count) return std::nullopt;
    const std::string_view mode = in.word();
    return NumbersAndMode<Count>{numbers, mode.empty() ? defaultMode : mode[0]};
}

// Turns an action into a handler for the table. It answers Done whatever the action achieved.
template <void (*Action)(PluginInstance*)>
CommandResult Do(LineCall& call) {
    Action(call.inst);
    return Done;
}

CommandResult Pick(LineCall& call) {
    TextReader in(call.rest);
    // The declarators are evaluated in order, so x takes the first number and y the second.
    const std::optional<int> x = in.integer(), y = in.integer();
    if (!x || !y) return NotDone;
    PickAnchor(call.inst->pWndProp, *x, *y);
    return Done;
}

// The text ends at a tab. When the only tab lies in the white space before it, the text is empty.
std::optional<std::string_view> ReadTagText(TextReader& in) {
    // " Big red\t5" gives "Big red". For " \t5" the skipping would also swallow the tab, so the
    // reader is left where it is and the numbers are read from there.
    if (Contains(WithoutLeadingSpace(in.rest()), "\t")) {
        in.skipSpace();
        return in.until('\t');
    }
    if (!Contains(in.rest(), "\t")) return std::nullopt;
    return "";
}

CommandResult Tag(LineCall& call) {
    TextReader in(call.rest);
    // The operation is the object word itself, and the slot is the first number after it. The slot
    // is checked here because it serves as an index later.
    const std::optional<int> operation = TextReader(call.object).integer(), slot = in.integer();
    if (!operation || !slot || *slot < 0 || *slot >= kAnnotationSlots) return NotDone;
    const std::optional<std::string_view> text = ReadTagText(in);
    if (!text || text->size() > kMaxTagText) return NotDone;

    Annotation label{.text = std::string(*text)};
    // The order of this list is the order of the numbers in the line. A missing one ends the
    // command before anything is stored.
    for (int* attribute : {&label.lifetime, &label.font, &label.textSize, &label.style, &label.placement}) {
        const std::optional<int> number = in.integer();
        if (!number) return NotDone;
        *attribute = *number;
    }
    if (in.floats(label.colour) < label.colour.size()) return NotDone;

    // The other operations use only the slot, yet the line must still carry a complete label to
    // get this far.
    if (*operation == kTagSetsSlot) {
        SetAnnotation(call.inst, *slot, label);
    } else {
        LoadToolFiles(call.inst, *slot);
        RequestRedraw(call.inst);
    }
    return Done;
}

CommandResult Straighten(LineCall& call) {
    call.inst->straighten = LeadingInteger(call.rest);
    RequestRedraw(call.inst);
    return Done;
}

// A move whose numbers can be read is done, also where the move refuses them, as a rotation of no length.
CommandResult Scale(LineCall& call) {
    const auto read = ReadNumbersAndMode<1>(call.rest, kAbsoluteMode);
    if (!read) return NotDone;
    const int object = call.inst->currentObject;
    // Without a mode the number is the new scale. Under any other mode it multiplies: 1.5 on a
    // scale of 2 gives 3.
    const double base = read->mode == kAbsoluteMode ? 1 : call.inst->objectScale[object].scale;
    SetScale(call.inst, object, ToFloat(base * read->numbers[0]), Peers::Tell);
    return Done;
}

CommandResult Translate(LineCall& call) {
    const auto read = ReadNumbersAndMode<3>(call.rest, kAbsoluteMode);
    if (!read) return NotDone;
    const int object = call.inst->currentObject;
    // An absolute move starts from zero, any other from the present offset: 1 2 3 on an offset of
    // 1 0 0 gives 2 2 3.
    const Vec3 base = read->mode == kAbsoluteMode ? Vec3{} : call.inst->objectTranslation[object].offset;
    const auto moved = [&](int axis) { return ToFloat(double{base[axis]} + read->numbers[axis]); };
    SetTranslation(call.inst, object, {moved(0), moved(1), moved(2)}, Peers::Tell);
    return Done;
}

template <Rotation Which>
CommandResult Rotate(LineCall& call) {
    // Unlike scaling and moving, a rotation without a mode is added to the present one.
    const auto read = ReadNumbersAndMode<4>(call.rest, kNoMode);
    if (!read) return NotDone;
    const auto [x, y, z, w] = read->numbers;
    const Quat quat = read->mode == kAxisAngleMode ? AxisToQuat({x, y, z}, w) : Quat{x, y, z, w};
    // Only the object can be set outright, with mode 'z'. Camera and focal rotations go through
    // RotateBy in every mode, and so does a rotation given as axis and angle.
    const bool absolute = Which == Rotation::Object && read->mode == kAbsoluteMode;
    (absolute ? SetRotation : RotateBy)(call.inst, Which, call.inst->currentObject, quat, Peers::Tell);
    return Done;
}

void ToggleCameraPlayer(PluginInstance* inst) {
    ShareCameraPlayer(inst, !inst->playCameras);
}

void StopCameraPlayer(PluginInstance* inst) {
    // Checked first, so that peers are not told to stop a player that is not running.
    if (inst->playCameras) ShareCameraPlayer(inst, false);
}

template <bool On>
void SwitchSequencePlayer(PluginInstance* inst) {
    if (On != (inst->playSequence != 0)) SetSequencePlayer(inst, On);
}

SessionState StreamState(const LineCall& call) {
    return call.inst->streamClient.sessionState;
}

CommandResult PlayStreamVerb(LineCall& call) {
    if (StreamState(call) == SessionState::Playing || StreamScenes(call.inst).empty()) return NotDone;
    SharePlayStream(call.inst);
    // The state is asked again, because the request itself does not tell whether playing began.
    return DoneIf(StreamState(call) == SessionState::Playing);
}

CommandResult PauseStreamVerb(LineCall& call) {
    if (StreamState(call) != SessionState::Playing) return NotDone;
    SharePauseStream(call.inst);
    return DoneIf(StreamState(call) != SessionState::Playing);
}

CommandResult StopStreamVerb(LineCall& call) {
    return StreamState(call) == SessionState::Idle ? NothingToActOn : Do<ShareStopStream>(call);
}

CommandResult ResetStream(LineCall& call) {
    // The times go back to zero even when the session is idle and the answer is NotDone. A playing
    // stream has to be paused first, since PlayStreamVerb refuses one that plays; for a paused
    // stream the pause answers NotDone, which is ignored.
    for (StreamScene& scene : StreamScenes(call.inst)) scene.sceneTime = 0;
    call.inst->streamClient.startTime = 0;
    if (StreamState(call) == SessionState::Idle) return NotDone;
    PauseStreamVerb(call);
    return PlayStreamVerb(call);
}

constexpr std::string_view kAny;

// One form of line: its verb, its object word, and the word after that.
struct Form {
    std::string_view verb, object, subWord;
    CommandResult (*run)(LineCall&);
};

// The first row that fits is run. No two rows fit the same line at present; a new one that
// overlaps a wider row has to stand above it.
constexpr Form kForms[] = {
    {"pick", "object", kAny, Pick},
    {"tag", kAny, kAny, Tag},
    {"enumerate", "camera", "begin", Do<ShareViewHome>},
    {"enumerate", "camera", "previous", Do<SharePreviousCamera>},
    {"enumerate", "camera", "next", Do<ShareNextCamera>},
    {"enumerate", "camera", "next_sub", Do<ShareNextSubCamera>},
    {"enumerate", "sequence", "begin", Do<RestartSequence>},
    {"enumerate", "sequence", "previous", Do<PrevSequenceFrame>},
    {"enumerate", "sequence", "next", Do<NextSequenceFrame>},
    {"straighten", "camera", kAny, Straighten},
    {"scale", "object", kAny, Scale},
    {"rotate", "object", kAny, Rotate<Rotation::Object>},
    {"rotate", "camera", kAny, Rotate<Rotation::Camera>},
    {"rotate", "focal", kAny, Rotate<Rotation::Focal>},
    {"translate", "object", kAny, Translate},
    {"reset", "stream", kAny, ResetStream},
    {"reset", "measurements", kAny, Do<ResetMeasurement>},
    {"play", "stream", kAny, PlayStreamVerb},
    {"play", "sequence", kAny, Do<SwitchSequencePlayer<true>>},
    {"play", "camera", kAny, Do<ToggleCameraPlayer>},
    {"stop", "stream", kAny, StopStreamVerb},
    {"stop", "sequence", kAny, Do<SwitchSequencePlayer<false>>},
    {"stop", "camera", kAny, Do<StopCameraPlayer>},
    {"pause", "stream", kAny, PauseStreamVerb},
    {"get", kAny, kAny, GetProperty},
    {"set", kAny, kAny, SetProperty},
    {"save", kAny, kAny, Save},
};

CommandResult Dispatch(std::string_view verb, LineCall& call) {
    if (call.object.size() > kMaxObjectWord || call.rest.size() > kMaxRest) return NotDone;
    // Empty when a piece is too long, which rules out only the forms with a second word. If 1,100
    // characters follow that word, "enumerate" fails but "set" still gets its line.
    const std::optional<WordAndRest> split = SplitRest(call);
    for (const Form& form : kForms) {
        if (form.verb != verb || (form.object != kAny && form.object != call.object)) continue;
        if (form.subWord == kAny || (split && form.subWord == split->word)) return form.run(call);
    }
    return NotDone;
}

}  // namespace

CommandAnswer RunCommandLine(PluginInstance* inst, std::string_view command, std::string_view arguments) {
    if (!inst || IsDestroyed(inst)) return {NothingToActOn};
    // Kept to the end of the function, because inst is used again after the handler has run.
    const InstanceHold hold(inst);
    TextReader in(arguments);
    // Initializers in braces run from left to right, so the object word is taken before the rest
    // is read. The order of the members in LineCall matters for this.
    LineCall call{.inst = inst, .object = in.word(), .rest = in.rest()};

    RecordPre(inst, command, arguments);
    const CommandResult result = Dispatch(command, call);
    // Uses call.inst, as the handler may have chosen another instance, whereas the dialogs
    // refreshed below are those of the instance the line was given to.
    RecordPost(call.inst, command, arguments);
    RefreshDialogs(inst);
    return {result, std::move(call.reply)};
}

CommandAnswer RunOnCurrentInstance(std::string_view command, std::string_view arguments) {
    // With no instance at all this passes null, which is answered with NothingToActOn.
    return RunCommandLine(CurrentInstance(), command, arguments);
}

}  // namespace korvala
