/*
 * Applies one named embed parameter to a plug-in instance. ApplyEmbedParameter looks the name up
 * in kParameters, ignoring case, and calls the function in that row with the value, or with
 * nullopt when there is none. Many rows are instances of small templates that take the target
 * field as a template argument, so the row itself says which field is set and how the text is
 * read. Others place objects through a TextReader or add a sequence to the instance's streams.
 * Each call acts at once, so order matters: a later parameter overrides an earlier one for the
 * same field.
 */
#include "plugin/embed_parameters.h"

#include <cstdint>
#include <optional>
#include <span>

#include "instance/settings.h"
#include "instance/text.h"
#include "instance/values.h"
#include "render/math.h"

namespace korvala {
namespace {

using I = PluginInstance;
using Value = std::optional<std::string_view>;

// Longer values are cut to this many characters before a form sees them.
constexpr size_t kMaxValueLength = 1023;
constexpr float kPalPixelAspect = 0.9375f;

// The forms that a value can take. Each is given the fields that it sets.

template <int kValue, int I::*... kFields>
void Set(I* inst, Value) {
    ((inst->*kFields = kValue), ...);
}

// On when there is no value at all; an empty one counts as 0.
template <Flag I::*kField>
void StrictSwitch(I* inst, Value value) {
    inst->*kField = value ? LeadingInteger(*value) : 1;
}

// On when the value is missing or empty.
template <Flag I::*... kFields>
void Switch(I* inst, Value value) {
    ((inst->*kFields = value && !value->empty() ? LeadingInteger(*value) : 1), ...);
}

// A missing value leaves the field as it was, but an empty one is still read and counts as 0. Rows
// where that would be unwelcome wrap this in UnlessEmpty.
template <int I::*kField>
void Integer(I* inst, Value value) {
    if (value) inst->*kField = LeadingInteger(*value);
}

template <float I::*kField>
void Real(I* inst, Value value) {
    if (value) inst->*kField = ToFloat(LeadingReal(*value));
}

// Puts a condition in front of another form, so that an empty value changes nothing. NEARDIST with
// an empty value keeps the distance, while LINEWIDTH, which uses Real directly, has its empty
// value read.
template <void (*kForm)(I*, Value)>
void UnlessEmpty(I* inst, Value value) {
    if (value && !value->empty()) kForm(inst, value);
}

// Takes a reference and not a template argument because width and height lie inside mainWndProp,
// and a pointer to a member of PluginInstance cannot name a member of a member.
void ReadPixels(int& pixels, Value value) {
    if (value) pixels = Truncate(LeadingReal(*value));
}

// An entry with an empty word matches everything, so it has to be the last of its table: Choice
// takes the first match, and entries after it would not be reached.
struct Keyword {
    std::string_view word;  // empty: any other word
    int value;
};

template <int I::*kField, const auto& kKeywords>
void Choice(I* inst, Value value) {
    if (!value) return;
    const Keyword* match = std::ranges::find_if(kKeywords, [&](const Keyword& keyword) {
        return keyword.word.empty() || EqualIgnoringCase(keyword.word, *value);
    });
    // Without a match the field keeps its value. An unknown word for SHADING therefore changes
    // nothing, whereas POLYGONMODE has an entry for other words and falls back to kPolygonFill.
    if (match != std::end(kKeywords)) inst->*kField = match->value;
}

constexpr Keyword kShadings[] = {{"SMOOTH", kShadeSmooth}, {"FLAT", kShadeFlat}};
// Every value except CW gives 1, even an empty one; only a missing value leaves the field alone.
constexpr Keyword kFrontFaces[] = {{"CW", 0}, {"", 1}};
constexpr Keyword kCullFaces[] = {{"FRONT", 1}, {"", 0}};
constexpr Keyword kPolygonModes[] = {{"POINT", kPolygonPoint}, {"LINE", kPolygonLine}, {"", kPolygonFill}};
// No entry for other words here, so a misspelt mode keeps the current one.
constexpr Keyword kSphereModes[] = {
    {"SPHERE", kSphereQuadric},
    {"POINT", kSpherePoint},
    {"TETRAHEDRON", kSphereTetrahedron},
    {"OCTAHEDRON", kSphereOctahedron},
    {"HEXAHEDRON", kSphereHexahedron},
    {"ICOSAHEDRON", kSphereIcosahedron},
    {"DODECAHEDRON", kSphereDodecahedron},
};
constexpr Keyword kPointerModes[] = {
    {"PICK", kPointerPick},
    {"ROTATE", kPointerRotateObject},
    {"ROTATE_OBJECT", kPointerRotateObject},
    {"ROTATE_CAMERA", kPointerRotateCamera},
    {"ROTATE_FOCAL", kPointerRotateFocal},
    {"TRANSLATE_XY", kPointerTranslateXY},
    {"TRANSLATE_Z", kPointerTranslateZ},
    {"SCALE", kPointerScaleObject},
    {"SCALE_OBJECT", kPointerScaleObject},
    {"SCALE_FOCAL", kPointerScaleFocal},
    {"WALK", kPointerWalk},
};

void Navigation(I* inst, Value value) {
    // A leading digit means the mode's number, anything else a keyword. A sign is not a digit, so
    // "-1" is looked up as a word, matches none and changes nothing. The check for empty text must
    // come before front().
    if (value && !value->empty() && IsDigit(value->front())) return Integer<&I::pointerMode>(inst, value);
    Choice<&I::pointerMode, kPointerModes>(inst, value);
}

// Each of these reads a placement for one object. With numbers missing it changes nothing and returns false.
using Placement = bool (*)(I*, int object, TextReader&);

// A single number can be read straight into its field. The count that floats returns tells whether
// it was there.
bool ReadScale(I* inst, int object, TextReader& in) {
    return in.floats({&inst->objectScale[object].scale, 1}) == 1;
}

bool ReadTranslation(I* inst, int object, TextReader& in) {
    // Read into a local array first, so that a placement cut short after one or two numbers does
    // not move the object halfway.
    float v[3];
    if (in.floats(v) < std::size(v)) return false;
    inst->objectTranslation[object].offset = {v[0], v[1], v[2]};
    return true;
}

// Four numbers are taken also when they are no rotation, which then leaves the object as it was.
bool ReadRotation(TextReader& in, std::optional<Quat>& rotation) {
    float v[4];
    if (in.floats(v) < std::size(v)) return false;
    rotation = AsRotation({v[0], v[1], v[2], v[3]});
    return true;
}

// The records are a template argument, so object, camera and focal rotations share this code. The
// result tells only whether four numbers were there, not whether they were used: OfObjects needs
// that to know if it can go on to the next entry.
template <PerObject<RotationRecord> I::*kRecords>
bool ReadOrientation(I* inst, int object, TextReader& in) {
    std::optional<Quat> orientation;
    if (!ReadRotation(in, orientation)) return false;
    if (orientation) SetOrientation((inst->*kRecords)[object], *orientation);
    return true;
}

bool ReadSpin(I* inst, int object, TextReader& in) {
    std::optional<Quat> delta;
    if (!ReadRotation(in, delta)) return false;
    // The numbers have been consumed, so this counts as a complete entry, but no spin is set or
    // started.
    if (!delta) return true;
    inst->objectRotation[object].delta = *delta;
    inst->spinObject = true;
    return true;
}

template <Placement kRead>
void OfScene(I* inst, Value value) {
    // A missing value is read as empty text, in which there are no numbers to find, so the scene
    // stays as it is.
    TextReader in(value.value_or(""));
    kRead(inst, kSceneObject, in);
}

// Entries of an object number and its placement. One for an object that does not exist is stepped over.
template <Placement kRead, size_t kNumbers>
void OfObjects(I* inst, Value value) {
    TextReader in(value.value_or(""));
    while (const std::optional<int> object = in.integer()) {
        float unused[kNumbers];
        const bool exists = *object >= 0 && *object < kMaxObjects;
        // kNumbers must equal the count of numbers that kRead takes, or stepping over an entry
        // would leave the reader in the middle of it. For TRANSLATIONTOOL, an object number of -1
        // is followed by three numbers that are read and dropped, and the next integer is again an
        // object. The first incomplete entry ends the list; the entries before it stay applied.
        if (exists ? !kRead(inst, *object, in) : in.floats(unused) < kNumbers) return;
    }
}

// Here tools count from 0, like their files.
void ToolsOn(I* inst, Value value) {
    TextReader in(value.value_or(""));
    while (const std::optional<int> tool = in.integer()) {
        // Tool 0 is object 1, hence the added one. Numbers out of range are passed over, and tools
        // that are not listed keep their visibility, since nothing is switched off here.
        if (*tool >= 0 && *tool < kMaxTools) inst->objectVisible[*tool + 1] = true;
    }
}

// For the sequence player if a sequence has been added by now, else for the camera player.
template <Flag I::*kCameraField, Flag I::*kSequenceField>
void ForPlayer(I* inst, Value) {
    // SEQUENCE has to be applied before LOOP or PLAY for these to reach the sequence player. The
    // value is not looked at: LOOP with a value of 0 still switches looping on.
    inst->*(inst->streamCount < 2 ? kCameraField : kSequenceField) = 1;
}

// "pattern;first-last,fps", of which a tail may be missing.
void Sequence(I* inst, Value value) {
    // The limit is checked before the count goes up, which keeps the index below within streams. A
    // refused sequence leaves the instance untouched.
    if (!value || IsStreamed(inst) || inst->streamCount == kMaxStreams) return;
    StreamBuffer& sequence = inst->streams[inst->streamCount++];
    TextReader in(*value);
    sequence.urlPattern = in.until(';');
    // "a;3-10,25" starts at frame 3, ends at 10 and plays at 25 frames per second. "a;3" makes 3
    // both the first and the last frame and leaves fps as it was; "a;3-" also ends at 3.
    sequence.currentFrame = sequence.firstFrame = sequence.lastFrame = in.integer().value_or(0);
    if (in.skip("-")) sequence.lastFrame = in.integer().value_or(sequence.firstFrame);
    if (in.skip(",")) sequence.fps = ToFloat(in.real().value_or(0));
}

void OwnPort(I* inst, Value value) {
    if (!value) return;
    // When the number does not convert to a port, the earlier one stays.
    if (const std::optional<uint16_t> port = AsPort(LeadingInteger(*value))) inst->remoteState.ownPort = *port;
}

// A plain function pointer, so a row can hold a function, a template instance or a lambda without
// captures. What a row needs to know about its field must be fixed at compile time.
struct Parameter {
    std::string_view name;
    void (*apply)(I*, Value);
};

// The first row with a matching name is used, so a second row of the same name would have no
// effect. Other spellings get rows of their own, as ANTIALIAS and ANTIALIASING do. Rows made with
// Set ignore the value: NOLIGHTING with a value of 0 still turns the lighting off.
constexpr Parameter kParameters[] = {
    // Window and display.
    {"WIDTH", [](I* inst, Value value) { ReadPixels(inst->mainWndProp.width, value); }},
    {"HEIGHT", [](I* inst, Value value) { ReadPixels(inst->mainWndProp.height, value); }},
    {"FULLSCREENWIDTH", [](I* inst, Value value) { ReadPixels(inst->fullScreenWidth, value); }},
    {"FULLSCREENHEIGHT", [](I* inst, Value value) { ReadPixels(inst->fullScreenHeight, value); }},
    {"FULLSCREEN", StrictSwitch<&I::startFullScreen>},
    {"PROGRESSIVE", StrictSwitch<&I::progressive>},
    {"NOPROGRESSIVE", Set<0, &I::progressive>},
    {"SINGLEBUFFER", Set<0, &I::doubleBuffer>},
    {"DOUBLEBUFFER", Set<1, &I::doubleBuffer>},
    {"ASPECTPIXEL", Real<&I::pixelAspect>},
    {"VIDEOPAL", [](I* inst, Value) { inst->pixelAspect = kPalPixelAspect; }},
    {"TARGET", [](I* inst, Value value) { inst->target = value.value_or(inst->target); }},
    {"NAVIGATION", Navigation},

    // Lights and background.
    {"BGCOLOR", [](I* inst, Value value) { ParseColor(value.value_or(""), inst->backgroundColor); }},
    {"NOBACKGROUND", Set<0, &I::background>},
    {"BACKGROUNDINTENSITY", Integer<&I::backgroundIntensity>},
    {"LIGHTING", Switch<&I::lighting>},
    {"NOLIGHTING", Set<0, &I::lighting>},
    {"HEADLIGHT", Switch<&I::headLight>},
    {"NOHEADLIGHT", Set<0, &I::headLight>},
    {"HEADLIGHTINTENSITY", Integer<&I::headLightIntensity>},
    {"AMBIENTLIGHT", Switch<&I::ambientLight>},
    {"NOAMBIENTLIGHT", Set<0, &I::ambientLight>},
    {"AMBIENTLIGHTINTENSITY", Integer<&I::ambientLightIntensity>},
    {"SPECULARLIGHT", Switch<&I::specularLight>},
    {"NOSPECULARLIGHT", Set<0, &I::specularLight>},
    {"SPECULARLIGHTINTENSITY", Integer<&I::specularLightIntensity>},
    {"SCENELIGHT", Switch<&I::sceneLight>},
    {"NOSCENELIGHT", Set<0, &I::sceneLight>},
    {"SCENELIGHTINTENSITY", Integer<&I::sceneLightIntensity>},
    {"TWOSIDE", Switch<&I::twoSide>},
    {"NOTWOSIDE", Set<0, &I::twoSide>},
    {"ONESIDE", Set<0, &I::twoSide>},

    // Rendering.
    {"ANTIALIAS", Set<kMultisampling, &I::antiAliasing>},
    {"ANTIALIASING", Set<kMultisampling, &I::antiAliasing>},
    {"NOANTIALIAS", Set<kNoAntiAliasing, &I::antiAliasing>},
    {"NOANTIALIASING", Set<kNoAntiAliasing, &I::antiAliasing>},
    {"ANTIALIASINGSAMPLES", Integer<&I::antiAliasingSamples>},
    {"SHADING", Choice<&I::shading, kShadings>},
    {"POLYGONMODE", Choice<&I::polygonMode, kPolygonModes>},
    {"FRONTFACE", Choice<&I::frontFaceCCW, kFrontFaces>},
    {"CULLFACE", Choice<&I::cullFront, kCullFaces>},
    {"CULLING", Switch<&I::culling, &I::sphereCulling>},
    {"NOCULLING", Set<0, &I::culling>},
    {"SPHERECULLING", Switch<&I::sphereCulling>},
    {"SPHEREMODE", Choice<&I::sphereMode, kSphereModes>},
    {"QUADRICLQ", Set<0, &I::coneHQ, &I::cylinderHQ, &I::diskHQ, &I::sphereHQ>},
    {"QUADRICHQ", Set<1, &I::coneHQ, &I::cylinderHQ, &I::diskHQ, &I::sphereHQ>},
    {"TRANSPARENCY", Switch<&I::transparency>},
    {"NOTRANSPARENCY", Set<0, &I::transparency>},
    {"SORTTRANSPARENCY", Switch<&I::sortTransparency>},
    {"NORMALIZE", Switch<&I::normalize>},
    {"NONORMALIZE", Set<0, &I::normalize>},
    {"ILLUMINATELINES", StrictSwitch<&I::illuminateLines>},
    {"LINEWIDTH", Real<&I::lineWidth>},
    {"POINTWIDTH", Real<&I::pointWidth>},
    {"TEXTURING", Switch<&I::texturing>},
    {"NOTEXTURING", Set<0, &I::texturing>},
    {"TEXTUREMODE", Integer<&I::textureMode>},
    {"TEXTUREQUALITY", Integer<&I::textureQuality>},
    {"TEXTURELQ", Set<kTextureNearest, &I::textureQuality>},
    {"TEXTUREHQ", Set<kTextureMipMap, &I::textureQuality>},

    // Where the scene and the tools start.
    {"SCALE", OfScene<ReadScale>},
    {"TRANSLATION", OfScene<ReadTranslation>},
    {"QUATOBJECT", OfScene<ReadOrientation<&I::objectRotation>>},
    {"QUATCAMERA", OfScene<ReadOrientation<&I::cameraRotation>>},
    {"QUATFOCAL", OfScene<ReadOrientation<&I::focalRotation>>},
    {"QUATANIMATE", OfScene<ReadSpin>},
    {"SCALETOOL", OfObjects<ReadScale, 1>},
    {"TRANSLATIONTOOL", OfObjects<ReadTranslation, 3>},
    {"QUATTOOL", OfObjects<ReadOrientation<&I::objectRotation>, 4>},
    {"TOOLSON", ToolsOn},

    // Cameras and players.
    {"CAMERA", Integer<&I::currentCamera>},
    {"NEARDIST", UnlessEmpty<Real<&I::nearDist>>},
    {"NEARDISTANCE", UnlessEmpty<Real<&I::nearDist>>},
    {"FARDIST", UnlessEmpty<Real<&I::farDist>>},
    {"FARDISTANCE", UnlessEmpty<Real<&I::farDist>>},
    {"MAXSUBCAMERA", UnlessEmpty<Integer<&I::maxSubCamera>>},
    {"INTERPOLATE", Set<1, &I::interpolate>},
    {"LOOP", ForPlayer<&I::loopCameras, &I::loopSequence>},
    {"PLAY", ForPlayer<&I::playCameras, &I::playSequence>},
    {"LOOPCAMERAS", Switch<&I::loopCameras>},
    {"SYNCCAMERAS", Switch<&I::syncCameras>},
    {"PLAYCAMERAS", Switch<&I::playCameras>},
    {"LOOPSEQUENCE", Switch<&I::loopSequence>},
    {"PLAYSEQUENCE", Switch<&I::playSequence>},
    {"SEQUENCE", Sequence},

    // The network.
    {"LOOPSTREAM", Switch<&I::loopStream>},
    {"STREAMINGCONTROL", StrictSwitch<&I::startStreamingControl>},
    {"SOCKETBUFFERSIZE", Integer<&I::socketBufferSize>},
    {"OWNPORT", OwnPort},
    {"CSCW", [](I* inst, Value) { inst->remoteState.startServer = true; }},
    {"NOCSCW", [](I* inst, Value) { inst->remoteState.startServer = false; }},
};

}  // namespace

void ApplyEmbedParameter(PluginInstance* inst, std::string_view name, const char* value) {
    const Parameter* parameter =
        std::ranges::find_if(kParameters, [&](const Parameter& row) { return EqualIgnoringCase(row.name, name); });
    // Names that are not in the table are ignored without a sign to the caller.
    if (parameter == std::end(kParameters)) return;
    // A null value must become nullopt here: a string_view cannot be made from null, and the forms
    // tell a missing value from an empty one. LIGHTING treats both as on, FULLSCREEN only the
    // missing one.
    parameter->apply(inst, value ? Value(std::string_view(value).substr(0, kMaxValueLength)) : std::nullopt);
}

}  // namespace korvala
