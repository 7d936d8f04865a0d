/*
 * Carries out option commands and tells which of them are marked, both from one table.
 * RunOptionCommand finds the command's row and writes its field, a second field where there is
 * one, and then runs a follow-up and asks for a redraw. IsOptionSet reads the same row the other
 * way round, so a choice just written is the one the menu marks. Lights take another way out,
 * through ShareLight.
 */
#include "ui/options.h"

#include <optional>
#include <variant>

#include "instance/settings.h"
#include "remote/shared_actions.h"
#include "render/frame.h"
#include "render/textures.h"

namespace korvala {
namespace {

using Inst = PluginInstance;
using Field = std::variant<int Inst::*, float Inst::*, int ConfigSettings::*>;

struct Mode {
    // Null when the option has no second field; value then goes unused.
    int Inst::*field = nullptr;
    int value = 0;
};

struct Option {
    Command command;
    // The variant lets one table reach int and float fields of the instance as well as int fields
    // of the global settings. The latter do not belong to one instance.
    Field field;
    std::optional<int> choice = {};        // none: the field is a switch, which the command turns over
    Mode mode = {};                        // a second field that the choice goes with
    // Runs once both fields hold their new values, so it can work from them.
    void (*followUp)(Inst*) = nullptr;     // after the change
    bool (*isSet)(const Inst*) = nullptr;  // where the fields' values alone do not tell
};

// The sample count alone does not say how the samples are made, so the accumulation rows also set
// antiAliasing, and need it to match before they are marked.
constexpr Mode kAccumulating{&Inst::antiAliasing, kAccumulation};
constexpr Mode kQuadricSpheres{&Inst::sphereMode, kSphereQuadric};

// A sample count of 0 counts as no antialiasing even while the mode says otherwise. The mark then
// sits on "None", and IsMultisampling refuses it for the same reason.
bool HasNoAntiAliasing(const Inst* inst) {
    return inst->antiAliasing == kNoAntiAliasing || inst->antiAliasingSamples == 0;
}

bool IsMultisampling(const Inst* inst) {
    return inst->antiAliasing == kMultisampling && inst->antiAliasingSamples != 0;
}

// Accepts any nonzero sphereHQ, where the plain comparison with the choice would demand exactly 1.
// SphereLQ compares with 0, so with quadric spheres exactly one of the pair is marked.
bool HasFineSpheres(const Inst* inst) {
    return inst->sphereMode == kSphereQuadric && inst->sphereHQ;
}

// Rows with a choice on the same field exclude one another, since writing one value unmarks the
// rest. Rows without a choice are switches. A command must have just one row, because the lookup
// stops at the first match. The light rows must name int fields of the instance, as
// RunOptionCommand takes that type out of the variant.
constexpr Option kOptions[] = {
    {.command = Command::Lighting, .field = &Inst::lighting},
    {.command = Command::HeadLight, .field = &Inst::headLight},
    {.command = Command::SceneLight, .field = &Inst::sceneLight},
    {.command = Command::AmbientLight, .field = &Inst::ambientLight},
    {.command = Command::SpecularLight, .field = &Inst::specularLight},

    {.command = Command::Normalize, .field = &Inst::normalize},
    {.command = Command::TwoSide, .field = &Inst::twoSide},
    {.command = Command::MaterialChange, .field = &Inst::materialChange},
    {.command = Command::MatrixChange, .field = &Inst::matrixChange},
    {.command = Command::NoAntiAliasing,
     .field = &Inst::antiAliasing,
     .choice = kNoAntiAliasing,
     .isSet = HasNoAntiAliasing},
    {.command = Command::Accumulate2, .field = &Inst::antiAliasingSamples, .choice = 2, .mode = kAccumulating},
    {.command = Command::Accumulate4, .field = &Inst::antiAliasingSamples, .choice = 4, .mode = kAccumulating},
    {.command = Command::Accumulate8, .field = &Inst::antiAliasingSamples, .choice = 8, .mode = kAccumulating},
    {.command = Command::Accumulate16, .field = &Inst::antiAliasingSamples, .choice = 16, .mode = kAccumulating},
    {.command = Command::Multisampling,
     .field = &Inst::antiAliasing,
     .choice = kMultisampling,
     .isSet = IsMultisampling},
    {.command = Command::SortTransparency, .field = &Inst::sortTransparency},
    {.command = Command::Transparency, .field = &Inst::transparency},

    {.command = Command::Texturing, .field = &Inst::texturing},
    {.command = Command::TextureNearest, .field = &Inst::textureQuality, .choice = kTextureNearest},
    {.command = Command::TextureLinear, .field = &Inst::textureQuality, .choice = kTextureLinear},
    {.command = Command::TextureMipMap, .field = &Inst::textureQuality, .choice = kTextureMipMap},
    {.command = Command::TextureModulate, .field = &Inst::textureMode, .choice = kTextureModulate},
    {.command = Command::TextureDecal, .field = &Inst::textureMode, .choice = kTextureDecal},
    {.command = Command::TextureReplace, .field = &Inst::textureMode, .choice = kTextureReplace},
    {.command = Command::TextureDiffuse, .field = &Inst::textureMode, .choice = kTextureDiffuse},

    {.command = Command::DiskHQ, .field = &Inst::diskHQ},
    {.command = Command::ConeHQ, .field = &Inst::coneHQ},
    {.command = Command::CylinderHQ, .field = &Inst::cylinderHQ},
    {.command = Command::SphereHQ,
     .field = &Inst::sphereHQ,
     .choice = 1,
     .mode = kQuadricSpheres,
     .isSet = HasFineSpheres},
    {.command = Command::SphereLQ, .field = &Inst::sphereHQ, .choice = 0, .mode = kQuadricSpheres},
    {.command = Command::SphereDisk, .field = &Inst::sphereMode, .choice = kSphereDisk},
    {.command = Command::SpherePoint, .field = &Inst::sphereMode, .choice = kSpherePoint},
    {.command = Command::SphereTetrahedron, .field = &Inst::sphereMode, .choice = kSphereTetrahedron},
    {.command = Command::SphereOctahedron, .field = &Inst::sphereMode, .choice = kSphereOctahedron},
    {.command = Command::SphereHexahedron, .field = &Inst::sphereMode, .choice = kSphereHexahedron},
    {.command = Command::SphereIcosahedron, .field = &Inst::sphereMode, .choice = kSphereIcosahedron},
    {.command = Command::SphereDodecahedron, .field = &Inst::sphereMode, .choice = kSphereDodecahedron},
    {.command = Command::SphereCulling, .field = &Inst::sphereCulling},

    {.command = Command::FirstLineWidth, .field = &Inst::lineWidth, .choice = 1},
    {.command = Command::FirstLineWidth + 1, .field = &Inst::lineWidth, .choice = 2},
    {.command = Command::FirstLineWidth + 2, .field = &Inst::lineWidth, .choice = 3},
    {.command = Command::FirstLineWidth + 3, .field = &Inst::lineWidth, .choice = 4},
    {.command = Command::LastLineWidth, .field = &Inst::lineWidth, .choice = 5},
    {.command = Command::FirstPointWidth, .field = &Inst::pointWidth, .choice = 1},
    {.command = Command::FirstPointWidth + 1, .field = &Inst::pointWidth, .choice = 2},
    {.command = Command::FirstPointWidth + 2, .field = &Inst::pointWidth, .choice = 3},
    {.command = Command::FirstPointWidth + 3, .field = &Inst::pointWidth, .choice = 4},
    {.command = Command::LastPointWidth, .field = &Inst::pointWidth, .choice = 5},

    {.command = Command::IlluminateLines, .field = &Inst::illuminateLines, .followUp = UpdateIlluminationTextures},
    {.command = Command::IlluminateSpecular,
     .field = &Inst::illuminateSpecular,
     .followUp = UpdateIlluminationTextures},
    {.command = Command::TrailOwnAlpha, .field = &Inst::trailTransparency, .choice = kTrailOwnAlpha},
    {.command = Command::TrailConstantAlpha, .field = &Inst::trailTransparency, .choice = kTrailConstantAlpha},
    {.command = Command::TrailRisingAlpha, .field = &Inst::trailTransparency, .choice = kTrailRisingAlpha},
    {.command = Command::TrailFallingAlpha, .field = &Inst::trailTransparency, .choice = kTrailFallingAlpha},
    {.command = Command::HaloedLines, .field = &Inst::haloedLines},

    {.command = Command::PolygonFill, .field = &Inst::polygonMode, .choice = kPolygonFill},
    {.command = Command::PolygonLine, .field = &Inst::polygonMode, .choice = kPolygonLine},
    {.command = Command::PolygonPoint, .field = &Inst::polygonMode, .choice = kPolygonPoint},
    {.command = Command::FrontFaceCCW, .field = &Inst::frontFaceCCW},
    {.command = Command::Culling, .field = &Inst::culling, .followUp = CullSpheresToo},
    {.command = Command::CullFront, .field = &Inst::cullFront},

    {.command = Command::RenderingEnabled, .field = &Inst::renderingEnabled},
    {.command = Command::OptimizedRoutines, .field = &Inst::optimizedRoutines},
    {.command = Command::OpenglVertexArray, .field = &ConfigSettings::openglVertexArrayActive},
    {.command = Command::ExtVertexArray, .field = &ConfigSettings::extVertexArrayActive},
    {.command = Command::DisplayList, .field = &Inst::displayListMode},
    {.command = Command::Cms, .field = &Inst::cms},
};

// Null for a command without a row. Both public functions rely on that to pass over commands that
// are no options.
const Option* FindOption(Command command) {
    const auto found = std::ranges::find(kOptions, command, &Option::command);
    return found != std::end(kOptions) ? found : nullptr;
}

// Value is deduced as int or float from the member pointer. The constness of inst carries over to
// the reference, so Read can work on a const instance while Write gets a field it can assign to.
template <typename Value>
auto& Member(auto* inst, Value Inst::*field) {
    return inst->*field;
}

// Takes the instance just to be called like the overload above. Its reference is writable even
// through a const instance, because the field lives in the global settings.
int& Member(const Inst*, int ConfigSettings::*field) {
    return settings.*field;
}

// A double holds every 32-bit int and every float exactly, so comparing the result with a choice
// or with 0 loses nothing.
double Read(const Inst* inst, const Field& field) {
    return std::visit([&](auto member) -> double { return Member(inst, member); }, field);
}

// The value is converted to the field's type: a choice of 3 is stored as 3.0f in a float field.
void Write(Inst* inst, const Field& field, int value) {
    std::visit([&](auto member) { Member(inst, member) = value; }, field);
}

}  // namespace

void RunOptionCommand(PluginInstance* inst, Command command) {
    const Option* option = FindOption(command);
    if (!option) return;
    // Without a choice the switch is turned over: 0 becomes 1, and any nonzero value becomes 0.
    // With a choice, repeating the command writes the same value again.
    const int value = option->choice.value_or(Read(inst, option->field) == 0);
    // Relies on the light commands being neighbours in Command, from Lighting to SpecularLight.
    const bool isLight = command >= Command::Lighting && command <= Command::SpecularLight;
    // Leaves before the write, so the new value goes to ShareLight and neither the field nor a
    // redraw is handled here.
    if (isLight) return ShareLight(inst, std::get<int Inst::*>(option->field), value);

    Write(inst, option->field, value);
    // Choosing 8 samples, for example, stores 8 in antiAliasingSamples and then kAccumulation in
    // antiAliasing.
    if (option->mode.field) inst->*option->mode.field = option->mode.value;
    if (option->followUp) option->followUp(inst);
    RequestRedraw(inst);
}

bool IsOptionSet(const PluginInstance* inst, Command command) {
    const Option* option = FindOption(command);
    if (!option) return false;
    // A row's own test replaces the comparisons below completely.
    if (option->isSet) return option->isSet(inst);
    // With sphereMode at kSpherePoint and sphereHQ at 0, SphereLQ would match by value alone; the
    // second field keeps it unmarked.
    if (option->mode.field && inst->*option->mode.field != option->mode.value) return false;
    const double value = Read(inst, option->field);
    return option->choice ? value == *option->choice : value != 0;
}

}  // namespace korvala
