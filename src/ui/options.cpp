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
    int Inst::*field = nullptr;
    int value = 0;
};

struct Option {
    Command command;
    Field field;
    std::optional<int> choice = {};        // none: the field is a switch, which the command turns over
    Mode mode = {};                        // a second field that the choice goes with
    void (*followUp)(Inst*) = nullptr;     // after the change
    bool (*isSet)(const Inst*) = nullptr;  // where the fields' values alone do not tell
};

constexpr Mode kAccumulating{&Inst::antiAliasing, kAccumulation};
constexpr Mode kQuadricSpheres{&Inst::sphereMode, kSphereQuadric};

bool HasNoAntiAliasing(const Inst* inst) {
    return inst->antiAliasing == kNoAntiAliasing || inst->antiAliasingSamples == 0;
}

bool IsMultisampling(const Inst* inst) {
    return inst->antiAliasing == kMultisampling && inst->antiAliasingSamples != 0;
}

bool HasFineSpheres(const Inst* inst) {
    return inst->sphereMode == kSphereQuadric && inst->sphereHQ;
}

constexpr Option kOptions[] = {
    {Command::Lighting, &Inst::lighting},
    {Command::HeadLight, &Inst::headLight},
    {Command::SceneLight, &Inst::sceneLight},
    {Command::AmbientLight, &Inst::ambientLight},
    {Command::SpecularLight, &Inst::specularLight},

    {Command::Normalize, &Inst::normalize},
    {Command::TwoSide, &Inst::twoSide},
    {Command::MaterialChange, &Inst::materialChange},
    {Command::MatrixChange, &Inst::matrixChange},
    {Command::NoAntiAliasing, &Inst::antiAliasing, kNoAntiAliasing, {}, nullptr, HasNoAntiAliasing},
    {Command::Accumulate2, &Inst::antiAliasingSamples, 2, kAccumulating},
    {Command::Accumulate4, &Inst::antiAliasingSamples, 4, kAccumulating},
    {Command::Accumulate8, &Inst::antiAliasingSamples, 8, kAccumulating},
    {Command::Accumulate16, &Inst::antiAliasingSamples, 16, kAccumulating},
    {Command::Multisampling, &Inst::antiAliasing, kMultisampling, {}, nullptr, IsMultisampling},
    {Command::SortTransparency, &Inst::sortTransparency},
    {Command::Transparency, &Inst::transparency},

    {Command::Texturing, &Inst::texturing},
    {Command::TextureNearest, &Inst::textureQuality, kTextureNearest},
    {Command::TextureLinear, &Inst::textureQuality, kTextureLinear},
    {Command::TextureMipMap, &Inst::textureQuality, kTextureMipMap},
    {Command::TextureModulate, &Inst::textureMode, kTextureModulate},
    {Command::TextureDecal, &Inst::textureMode, kTextureDecal},
    {Command::TextureReplace, &Inst::textureMode, kTextureReplace},
    {Command::TextureDiffuse, &Inst::textureMode, kTextureDiffuse},

    {Command::DiskHQ, &Inst::diskHQ},
    {Command::ConeHQ, &Inst::coneHQ},
    {Command::CylinderHQ, &Inst::cylinderHQ},
    {Command::SphereHQ, &Inst::sphereHQ, 1, kQuadricSpheres, nullptr, HasFineSpheres},
    {Command::SphereLQ, &Inst::sphereHQ, 0, kQuadricSpheres},
    {Command::SphereDisk, &Inst::sphereMode, kSphereDisk},
    {Command::SpherePoint, &Inst::sphereMode, kSpherePoint},
    {Command::SphereTetrahedron, &Inst::sphereMode, kSphereTetrahedron},
    {Command::SphereOctahedron, &Inst::sphereMode, kSphereOctahedron},
    {Command::SphereHexahedron, &Inst::sphereMode, kSphereHexahedron},
    {Command::SphereIcosahedron, &Inst::sphereMode, kSphereIcosahedron},
    {Command::SphereDodecahedron, &Inst::sphereMode, kSphereDodecahedron},
    {Command::SphereCulling, &Inst::sphereCulling},

    {Command::FirstLineWidth, &Inst::lineWidth, 1},
    {Command::FirstLineWidth + 1, &Inst::lineWidth, 2},
    {Command::FirstLineWidth + 2, &Inst::lineWidth, 3},
    {Command::FirstLineWidth + 3, &Inst::lineWidth, 4},
    {Command::LastLineWidth, &Inst::lineWidth, 5},
    {Command::FirstPointWidth, &Inst::pointWidth, 1},
    {Command::FirstPointWidth + 1, &Inst::pointWidth, 2},
    {Command::FirstPointWidth + 2, &Inst::pointWidth, 3},
    {Command::FirstPointWidth + 3, &Inst::pointWidth, 4},
    {Command::LastPointWidth, &Inst::pointWidth, 5},

    {Command::IlluminateLines, &Inst::illuminateLines, {}, {}, UpdateIlluminationTextures},
    {Command::IlluminateSpecular, &Inst::illuminateSpecular, {}, {}, UpdateIlluminationTextures},
    {Command::TrailOwnAlpha, &Inst::trailTransparency, kTrailOwnAlpha},
    {Command::TrailConstantAlpha, &Inst::trailTransparency, kTrailConstantAlpha},
    {Command::TrailRisingAlpha, &Inst::trailTransparency, kTrailRisingAlpha},
    {Command::TrailFallingAlpha, &Inst::trailTransparency, kTrailFallingAlpha},
    {Command::HaloedLines, &Inst::haloedLines},

    {Command::PolygonFill, &Inst::polygonMode, kPolygonFill},
    {Command::PolygonLine, &Inst::polygonMode, kPolygonLine},
    {Command::PolygonPoint, &Inst::polygonMode, kPolygonPoint},
    {Command::FrontFaceCCW, &Inst::frontFaceCCW},
    {Command::Culling, &Inst::culling, {}, {}, CullSpheresToo},
    {Command::CullFront, &Inst::cullFront},

    {Command::RenderingEnabled, &Inst::renderingEnabled},
    {Command::OptimizedRoutines, &Inst::optimizedRoutines},
    {Command::OpenglVertexArray, &ConfigSettings::openglVertexArrayActive},
    {Command::ExtVertexArray, &ConfigSettings::extVertexArrayActive},
    {Command::DisplayList, &Inst::displayListMode},
    {Command::Cms, &Inst::cms},
};

const Option* FindOption(Command command) {
    const auto found = std::ranges::find(kOptions, command, &Option::command);
    return found != std::end(kOptions) ? found : nullptr;
}

template <typename Value>
auto& Member(auto* inst, Value Inst::*field) {
    return inst->*field;
}

int& Member(const Inst*, int ConfigSettings::*field) {
    return settings.*field;
}

double Read(const Inst* inst, const Field& field) {
    return std::visit([&](auto member) -> double { return Member(inst, member); }, field);
}

void Write(Inst* inst, const Field& field, int value) {
    std::visit([&](auto member) { Member(inst, member) = value; }, field);
}

}  // namespace

void RunOptionCommand(PluginInstance* inst, Command command) {
    const Option* option = FindOption(command);
    if (!option) return;
    const int value = option->choice.value_or(Read(inst, option->field) == 0);
    const bool isLight = command >= Command::Lighting && command <= Command::SpecularLight;
    if (isLight) {
        ShareLight(inst, std::get<int Inst::*>(option->field), value);
        return;
    }

    Write(inst, option->field, value);
    if (option->mode.field) inst->*option->mode.field = option->mode.value;
    if (option->followUp) option->followUp(inst);
    RequestRedraw(inst);
}

bool IsOptionSet(const PluginInstance* inst, Command command) {
    const Option* option = FindOption(command);
    if (!option) return false;
    if (option->isSet) return option->isSet(inst);
    if (option->mode.field && inst->*option->mode.field != option->mode.value) return false;
    const double value = Read(inst, option->field);
    return option->choice ? value == *option->choice : value != 0;
}

}  // namespace korvala
