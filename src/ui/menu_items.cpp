/*
 * Builds the context menu as a tree of MenuItem values from constant tables of rows.
 * ContextMenuItems locks the instance and has ItemsOf walk the top table, dropping rows whose
 * condition fails and descending into popups. Rows that depend on the scene call a function which
 * appends its items in place. Marks come from IsChecked, which reads the instance and leaves the
 * remaining commands to the display mode and the option table. A popup row keeps pointers into its
 * table, so the tables are constants that outlive the walk.
 */
#include "ui/menu_items.h"

#include <ranges>
#include <span>

#include "instance/settings.h"
#include "instance/text.h"
#include "render/animation.h"
#include "render/textures.h"
#include "ui/display_modes.h"
#include "ui/options.h"
#include "ui/pointer.h"

namespace korvala {
namespace {

using Inst = PluginInstance;
using Items = std::vector<MenuItem>;
using Kind = MenuItem::Kind;
using Condition = bool (*)(const Inst*);

// Conditions.

bool Always(const Inst*) {
    return true;
}

bool Never(const Inst*) {
    return false;
}

// Turns a member pointer into a plain function that fits Condition, so a table row can name a
// field directly. A count works as well as a flag: 0 gives false, any other number true.
template <auto field>
bool Has(const Inst* inst) {
    return static_cast<bool>(inst->*field);
}

// The same for a field of the global settings, so the answer does not depend on the instance
// passed in.
template <auto field>
bool Configured(const Inst*) {
    return static_cast<bool>(settings.*field);
}

// One stream is a lone scene and gives false; two or more make a sequence. A streamed instance is
// excluded, which keeps the two popups titled "Sequence" in the top table from appearing together.
bool HasNumberedSequence(const Inst* inst) {
    return !IsStreamed(inst) && inst->streamCount > 1;
}

bool HasFrames(const Inst* inst) {
    return IsStreamed(inst) || HasNumberedSequence(inst);
}

bool HasQuadBuffer(const Inst* inst) {
    return inst->mainWndProp.quadBuffer;
}

// Weaker than HasQuadBuffer: the old style setting is enough on its own. The full screen stereo
// row uses this test, while the embedded one insists on the quad buffer.
bool HasAnyStereo(const Inst* inst) {
    return HasQuadBuffer(inst) || settings.stereoOldStyle;
}

bool HasSteering(const Inst* inst) {
    return inst->streamClient.guiCount != 0;
}

// The popup that comes next takes the marks of the items before it: the cameras' bullets when there are any.
bool FollowsCameraList(const Inst* inst) {
    // Camera numbers start at 1 and may have gaps, so each is looked up until one is found. If the
    // last number is 3 and cameras 1 and 2 are missing, the third lookup still gives true. With a
    // last number of 0 the range is empty and the answer is false.
    const auto listed = [inst](int number) { return FindCamera(inst, number) != nullptr; };
    return !HasFrames(inst) && std::ranges::any_of(std::views::iota(1, LastCamera(inst) + 1), listed);
}

bool IsChecked(const Inst* inst, Command command) {
    // Relies on the pointer commands lying side by side in Command, from PointerPick to
    // PointerWalk. A command put between them would be compared as a pointer mode too.
    if (command >= Command::PointerPick && command <= Command::PointerWalk) {
        return inst->pointerMode == PointerModeOf(command);
    }
    switch (command) {
        case Command::Straighten: return inst->straighten;
        case Command::ReplayCameras: return inst->playCameras;
        case Command::PlaySequence: return inst->playSequence;
        case Command::ToggleStream: return inst->streamClient.sessionState == SessionState::Playing;
        // The mark belongs to saving frames from a live stream. The row also shows for a numbered
        // sequence, where it stays unmarked whatever saveFrames holds.
        case Command::SaveTiffSequence: return IsStreamed(inst) && inst->streamClient.saveFrames;
        // Start and Stop test opposite states, so exactly one of the two is marked.
        case Command::StartAnimation: return IsAnimating(inst);
        case Command::StopAnimation: return !IsAnimating(inst);
        case Command::SpaceMouse: return inst->spaceMouseDriver && inst->spaceMouse;
        // What is left is either the present display mode or an option. IsOptionSet gives false
        // for a command outside its table, so plain actions such as Home get no mark from it.
        default: return command == DisplayModeOf(inst) || IsOptionSet(inst, command);
    }
}

// The items that depend on the scene.

// A text from outside, made fit for a menu: short enough for the screen, on one line, and without shortcut letters.
std::string MenuText(std::string_view name) {
    // The limit counts characters of the source, before ampersands are doubled. A name of 120
    // characters is kept whole; one of 121 loses its last and gains three dots.
    constexpr size_t kMaxLength = 120;
    std::string text;
    for (const char c : name.substr(0, kMaxLength)) {
        // Windows menus read a single ampersand as the prefix of a shortcut letter and show a
        // doubled one as itself.
        if (c == '&') text += c;
        // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative,
        // compare below the blank and be wiped out. Tabs and line breaks do become blanks.
        text += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    return name.size() > kMaxLength ? text + "..." : text;
}

void ListObjects(Inst* inst, Items& items) {
    // Object numbers index objectVisible directly, but toolStreams is shifted by one. Tool 2 reads
    // objectVisible[2] and toolStreams[1], and gets the command FirstObject + 2. The scene's own
    // entry skips the block below, so it is listed without a visibility test and is not greyed.
    for (int object = kSceneObject; object <= inst->toolCount; ++object) {
        MenuItem item{.text = "Object", .command = Command::FirstObject + object};
        item.checked = inst->currentObject == object;
        if (object != kSceneObject) {
            if (!inst->objectVisible[object]) continue;
            const StreamBuffer& tool = inst->toolStreams[object - 1];
            item.text = tool.base ? Format("Tool %d (%u bytes)", object, tool.length) : Format("Tool %d", object);
            // A visible tool without a buffer stays in the list, greyed and without a size, so the
            // user can see that it exists.
            item.greyed = !tool.base;
        }
        items.push_back(item);
    }
}

void DescribeCamera(Inst* inst, Items& items) {
    // A line of information: with no command given, the item keeps Command::None.
    items.push_back({.text = Format("Camera %d of %d", inst->currentCamera, inst->cameraCount)});
}

void ListCameras(Inst* inst, Items& items) {
    if (inst->cameraCount != 0) items.push_back({.kind = Kind::Separator});
    // The command follows the camera's number and not its place in the menu. If camera 2 is
    // missing, camera 3 is the second entry and still sends FirstCamera + 2. The radio flag is set
    // here because the Views popup around it uses check marks.
    for (int number = 1; number <= LastCamera(inst); ++number) {
        if (const CameraEntry* camera = FindCamera(inst, number)) {
            items.push_back({.text = MenuText(camera->name),
                             .command = Command::FirstCamera + (number - 1),
                             .checked = inst->currentCamera == number,
                             .radio = true});
        }
    }
}

void DescribeSequences(Inst* inst, Items& items) {
    // Starts at 1, so stream 0 gets no line: with a streamCount of 3, streams 1 and 2 are
    // described.
    for (int stream = 1; stream < inst->streamCount; ++stream) {
        const StreamBuffer& sequence = inst->streams[stream];
        std::string text = Format("Frame %d (%d..%d)", sequence.currentFrame, sequence.firstFrame, sequence.lastFrame);
        // A rate of 0 is left out. %g drops trailing zeros, so 25 prints as "25 fps" and 12.5 as
        // "12.5 fps".
        if (sequence.fps != 0) text += Format(", %g fps", sequence.fps);
        items.push_back({.text = text});
    }
}

std::string DescribeImage(const Image& image, const char* noun) {
    // The image's own description wins over the one made up here. Otherwise 640 by 480 with 3
    // components and the noun " image" gives "640x480 RGB image"; the noun brings its own leading
    // blank.
    if (!image.info.empty()) return MenuText(image.info);
    const int components = image.components;
    const char* colours = components == 1 ? "Grayscale" : components == 3 ? "RGB" : components == 4 ? "RGBA" : "???";
    return Format("%dx%d %s%s", image.width, image.height, colours, noun);
}

void DescribeDocument(Inst* inst, Items& items) {
    const std::string scenes = inst->streamCount == 1 ? "3D scene" : Format("%d 3D scenes", inst->streamCount);
    // A still image takes precedence over the scenes. Without one, a single stream gives "3D scene
    // - 2048 bytes" when 2048 bytes have been received.
    items.push_back({.text = inst->stillImage.pixels
                                 ? DescribeImage(inst->stillImage, " image")
                                 : scenes + " - " + std::to_string(ReceivedBytes(inst)) + " bytes"});
}

void DescribeColourManagement(Inst* inst, Items& items) {
    const Image& still = inst->stillImage;
    // Adds nothing unless there is a still image with a colour management text, so the line may be
    // missing from the Info popup.
    if (still.pixels && !still.cmsInfo.empty()) items.push_back({.text = MenuText(still.cmsInfo)});
}

void ListTextures(Inst* inst, Items& items) {
    // Collected apart first, because the popup's title needs the count and an empty popup must not
    // appear.
    Items images;
    for (int index = 0; index < inst->textureCount; ++index) {
        if (!IsDocumentImage(inst, index)) continue;
        const TextureRecord& texture = inst->textures[index];
        const std::string details = texture.loaded ? ": " + DescribeImage(texture.image, "") : "";
        // The command carries the index into textures, not the position in the list. If index 0 is
        // skipped, index 1 comes first and still sends FirstTexture + 1. The details are added
        // after the name is cut, so a long name cannot push them out.
        images.push_back({.text = MenuText(texture.name) + details, .command = Command::FirstTexture + index});
    }
    const size_t count = images.size();
    if (count == 0) return;
    items.push_back({.kind = Kind::Popup,
                     .text = count == 1 ? "1 texture image" : Format("%zu texture images", count),
                     .items = std::move(images)});
}

// The tree.

struct Row {
    // Which fields are set decides what a row is. ItemsOf tests list first, then a missing text,
    // then firstChild, and takes the rest for commands.
    const char* text = nullptr;  // none: a separator, unless there is a list
    Command command = Command::None;
    // A failed enabled greys the item, while a failed present leaves the row out altogether. Only
    // command rows have enabled asked.
    Condition enabled = Always;
    Condition present = Always;
    // A pair of pointers, since std::span needs a complete element type and Row is not complete
    // here.
    const Row *firstChild = nullptr, *endChild = nullptr;
    Condition radio = Never;  // whether the children's marks are bullets
    void (*list)(Inst*, Items&) = nullptr;
};

// All defaults: no text, no list and no children, which ItemsOf reads as a separator.
constexpr Row kSeparator;
constexpr Condition kChecks = Never, kBullets = Always;

// Stores pointers into rows and copies nothing, so the table handed in must have static storage.
constexpr Row Popup(const char* text, std::span<const Row> rows, Condition radio = kChecks) {
    return {.text = text, .firstChild = rows.data(), .endChild = rows.data() + rows.size(), .radio = radio};
}

// The function may append no item, one or many; they land where the row stands in its table.
constexpr Row List(void (*list)(Inst*, Items&)) {
    return {.list = list};
}

// Takes the row by value, so a condition can be put on the shared kSeparator without changing it
// elsewhere.
constexpr Row When(Condition present, Row row) {
    row.present = present;
    return row;
}

constexpr Row kPointerModes[] = {
    {"Pick Hyperlinks", Command::PointerPick},
    kSeparator,
    {"Rotate Object", Command::PointerRotateObject},
    {"Rotate Camera", Command::PointerRotateCamera},
    {"Rotate Focalpoint", Command::PointerRotateFocal},
    {"Translate XY", Command::PointerTranslateXY},
    {"Translate Z", Command::PointerTranslateZ},
    {"Scale Object", Command::PointerScaleObject},
    {"Walk", Command::PointerWalk},
};

constexpr Row kContext[] = {List(ListObjects)};

constexpr Row kViews[] = {
    List(DescribeCamera),
    kSeparator,
    {"Home", Command::Home},
    {"Straighten", Command::Straighten},
    {"Previous Camera", Command::PreviousCamera},
    {"Next Camera", Command::NextCamera},
    {"Replay Cameras", Command::ReplayCameras},
    kSeparator,
    {"Camera Control...", Command::CameraControl},
    List(ListCameras),
};

constexpr Row kTimeSensors[] = {
    {"Reset", Command::ResetAnimation},
    {"Animate", Command::StartAnimation},
    {"Stop", Command::StopAnimation},
    kSeparator,
    {"TimeSensor Control...", Command::TimeSensorControl},
};

// The last separator has the same condition as the row below it, so the menu does not end in a
// loose line when there is nothing to steer.
constexpr Row kStream[] = {
    {"Play Stream", Command::ToggleStream},
    kSeparator,
    {"Streaming Control...", Command::StreamingControl},
    When(HasSteering, kSeparator),
    When(HasSteering, {"Steering Control...", Command::SteeringControl}),
};

constexpr Row kSequence[] = {
    List(DescribeSequences),
    kSeparator,
    {"First Frame", Command::FirstFrame},
    {"Previous Frame", Command::PreviousFrame},
    {"Next Frame", Command::NextFrame},
    {"Play Sequence", Command::PlaySequence},
    kSeparator,
    {"Sequence Control...", Command::SequenceControl},
};

constexpr Row kLights[] = {
    {"Lighting", Command::Lighting},
    {"Head Light", Command::HeadLight},
    {"Scene Light", Command::SceneLight},
    {"Ambient Light", Command::AmbientLight},
    {"Specular Light", Command::SpecularLight},
    kSeparator,
    {"Lighting Control...", Command::LightingControl},
};

// Without a quad buffer the stereo rows stay visible but greyed, except that old style stereo
// keeps the full screen one usable. The dual wall row and the separator after it vanish together
// when dualHead is off.
constexpr Row kDisplay[] = {
    {"Embedded Mono", Command::EmbeddedMono},
    {"Embedded Stereo", Command::EmbeddedStereo, HasQuadBuffer},
    kSeparator,
    {"Full Screen Mono", Command::FullScreenMono},
    {"Full Screen Stereo", Command::FullScreenStereo, HasAnyStereo},
    {"Full Screen Left Eye", Command::FullScreenLeftEye},
    {"Full Screen Right Eye", Command::FullScreenRightEye},
    kSeparator,
    When(Configured<&ConfigSettings::dualHead>, {"Dual Wall Stereo", Command::DualWallStereo, HasQuadBuffer}),
    When(Configured<&ConfigSettings::dualHead>, kSeparator),
    {"New Web Browser", Command::NewWebBrowser},
};

constexpr Row kDevices[] = {{"Space Mouse", Command::SpaceMouse, Has<&Inst::spaceMouseDriver>}};

constexpr Row kCollaborate[] = {
    {"Remote Configuration...", Command::RemoteConfiguration},
    {"Annotations...", Command::Annotations},
};

// Two kinds of absence meet here: without MPEG support the MPEG rows are greyed, and without
// frames the scene sequence rows are missing.
constexpr Row kSaveAs[] = {
    {"TIFF Image...", Command::SaveTiffImage},
    {"TIFF Camera Sequence...", Command::SaveTiffCameras},
    {"MPEG Camera Sequence...", Command::SaveMpegCameras, Configured<&ConfigSettings::mpegAvailable>},
    When(HasFrames, {"TIFF Scene Sequence...", Command::SaveTiffSequence}),
    When(HasFrames, {"MPEG Scene Sequence...", Command::SaveMpegSequence, Configured<&ConfigSettings::mpegAvailable>}),
};

constexpr Row kContent[] = {
    Popup("Save As", kSaveAs),
    {"Session Control...", Command::SessionControl},
};

constexpr Row kPolygonModes[] = {
    {"Fill", Command::PolygonFill},
    {"Line", Command::PolygonLine},
    {"Point", Command::PolygonPoint},
};

constexpr Row kOptimizations[] = {
    {"Rendering Activate", Command::RenderingEnabled},
    {"Optimized Routines", Command::OptimizedRoutines},
    {"OpenGL 1.1 Vertex Array", Command::OpenglVertexArray, Has<&Inst::openGL11>},
    {"Vertex Array Extension", Command::ExtVertexArray, Has<&Inst::extVertexArray>},
    {"Display List", Command::DisplayList, Configured<&ConfigSettings::useDisplayList>},
};

constexpr Row kAccumulate[] = {
    {"2 Samples", Command::Accumulate2},
    {"4 Samples", Command::Accumulate4},
    {"8 Samples", Command::Accumulate8},
    {"16 Samples", Command::Accumulate16},
};

constexpr Row kAntialiasing[] = {
    {"None", Command::NoAntiAliasing},
    {"Multisampling", Command::Multisampling, Has<&Inst::multisampleFormat>},
    Popup("Accumulate", kAccumulate, kBullets),
};

constexpr Row kSphereModes[] = {
    {"Sphere HQ", Command::SphereHQ},
    {"Sphere LQ", Command::SphereLQ},
    {"Point", Command::SpherePoint},
    {"Tetrahedron", Command::SphereTetrahedron},
    {"Octahedron", Command::SphereOctahedron},
    {"Hexahedron", Command::SphereHexahedron},
    {"Icosahedron", Command::SphereIcosahedron},
    {"Dodecahedron", Command::SphereDodecahedron},
};

constexpr Row kTextureModes[] = {
    {"Modulate", Command::TextureModulate},
    {"Decal", Command::TextureDecal},
    {"Replace", Command::TextureReplace},
    {"Diffuse", Command::TextureDiffuse},
};

constexpr Row kTextureQualities[] = {
    {"No Interpolation", Command::TextureNearest},
    {"Linear Interpolation", Command::TextureLinear},
    {"Mip Map", Command::TextureMipMap, Configured<&ConfigSettings::useMipMap>},
};

// The rows directly in this table are switches and carry check marks. Each nested popup holds
// alternatives of which one applies, hence the bullets.
constexpr Row kRenderingQuality[] = {
    Popup("Antialiasing", kAntialiasing, kBullets), {"Cone - HQ", Command::ConeHQ},
    {"Cylinder - HQ", Command::CylinderHQ},         {"Disk - HQ", Command::DiskHQ},
    Popup("Sphere Mode", kSphereModes, kBullets),   {"Texturing", Command::Texturing},
    Popup("Texture Mode", kTextureModes, kBullets), Popup("Texture Quality", kTextureQualities, kBullets),
};

// Relies on five successive commands. For line widths, "3 pixel" is FirstLineWidth + 2, the
// command that the option table ties to the value 3.
template <Command first>
constexpr Row kWidths[] = {
    {"1 pixel", first}, {"2 pixel", first + 1}, {"3 pixel", first + 2}, {"4 pixel", first + 3}, {"5 pixel", first + 4},
};

// The first two rows are independent switches and the other four are one choice, yet all share the
// popup's bullets.
constexpr Row kIlluminateLines[] = {
    {"Enabled", Command::IlluminateLines},
    {"Specular", Command::IlluminateSpecular},
    {"Transparency orig.", Command::TrailOwnAlpha},
    {"Transparency const.", Command::TrailConstantAlpha},
    {"Transparency incr.", Command::TrailRisingAlpha},
    {"Transparency decr.", Command::TrailFallingAlpha},
};

constexpr Row kOptions[] = {
    {"Normalize Normals", Command::Normalize},
    {"Two Sided Lighting", Command::TwoSide},
    {"Sort Transparency", Command::SortTransparency},
    {"Enable Transparency", Command::Transparency},
    Popup("Polygon Mode", kPolygonModes, kBullets),
    Popup("Optimize Rendering", kOptimizations),
    Popup("Rendering Quality", kRenderingQuality),
    Popup("Line Width", kWidths<Command::FirstLineWidth>, kBullets),
    Popup("Point Width", kWidths<Command::FirstPointWidth>, kBullets),
    Popup("Illuminate Lines", kIlluminateLines, kBullets),
    {"Haloed Lines", Command::HaloedLines},
    {"General Culling", Command::Culling},
    {"Sphere Culling", Command::SphereCulling},
    {"Cull Frontface", Command::CullFront},
    {"CCW Frontface", Command::FrontFaceCCW},
    {"CMS", Command::Cms},
    {"Stream Lines Control...", Command::StreamLinesControl},
};

constexpr Row kMeasurement[] = {
    {"Show Measurement", Command::ShowMeasurement},
    {"Reset Measurement", Command::ResetMeasurement},
    {"Save Measurement", Command::SaveMeasurement},
};

constexpr Row kInfo[] = {
    List(DescribeDocument),
    List(ListTextures),
    List(DescribeColourManagement),
    kSeparator,
    {"About Transfer", Command::AboutTransfer},
    {"About Rendering", Command::AboutRendering},
    {"About OpenGL Platform", Command::AboutPlatform},
    {"Show Configuration", Command::ShowConfiguration},
    Popup("Measurement", kMeasurement),
    kSeparator,
    {"Infos and Logs...", Command::InfosAndLogs},
};

constexpr Row kAbout[] = {
    {"Korvala 1.8", Command::ProductPage},
    {"Korvala Home Page", Command::HomePage},
};

// The radio condition of Time Sensors is evaluated when the menu is built, so its bullets can come
// and go with the cameras. At most one of the two Sequence rows passes its condition.
constexpr Row kTopLevel[] = {
    Popup("Pointer Mode", kPointerModes, kBullets),
    Popup("Context", kContext, kBullets),
    Popup("Views", kViews),
    When(Has<&Inst::timeSensorCount>, Popup("Time Sensors", kTimeSensors, FollowsCameraList)),
    When(IsStreamed, Popup("Sequence", kStream)),
    When(HasNumberedSequence, Popup("Sequence", kSequence)),
    Popup("Lights", kLights),
    Popup("Display", kDisplay, kBullets),
    Popup("VR Devices", kDevices, kBullets),
    Popup("Collaborate", kCollaborate, kBullets),
    Popup("Content", kContent),
    Popup("Options", kOptions),
    Popup("Info", kInfo),
    Popup("About", kAbout),
};

Items ItemsOf(Inst* inst, std::span<const Row> rows, bool radio) {
    Items items;
    for (const Row& row : rows) {
        if (!row.present(inst)) continue;
        // Must come before the test of text: a list row has no text either and would turn into a
        // separator.
        if (row.list) {
            row.list(inst, items);
        } else if (!row.text) {
            items.push_back({.kind = Kind::Separator});
        } else if (row.firstChild) {
            // The row's own radio condition goes down to its children; the flag this call received
            // concerns the popup item itself.
            items.push_back({.kind = Kind::Popup,
                             .text = row.text,
                             .items = ItemsOf(inst, {row.firstChild, row.endChild}, row.radio(inst))});
        } else {
            items.push_back({.text = row.text,
                             .command = row.command,
                             .checked = IsChecked(inst, row.command),
                             .greyed = !row.enabled(inst)});
        }
    }
    // Done after the loop so that items appended by list functions are covered as well. Or-ing
    // keeps a flag already set, as on cameras inside a popup with check marks. Items of nested
    // popups got theirs in their own call.
    for (MenuItem& item : items) item.radio |= radio;
    return items;
}

}  // namespace

std::vector<MenuItem> ContextMenuItems(PluginInstance* inst) {
    // Held until the whole tree is built, so all conditions, marks and texts describe one state.
    // The result holds copies of the texts and can be used once the lock is gone.
    const LockGuard locked = LockInstance(inst);
    return ItemsOf(inst, kTopLevel, false);
}

}  // namespace korvala
