// The ids of the command bus: what menu items, keys, dialogs, timers and the renderer ask of the plug-in window.
#pragma once

#include "instance/objects.h"
#include "instance/scene_tables.h"

namespace korvala {

// The texture ids reach further than the texture list, so that it can grow without moving the ids behind them.
inline constexpr int kTextureIds = 1000;
static_assert(kTextureIds >= kMaxTextures);

enum class Command {
    None,
    // These two are timer ids as well.
    Paint,
    CommitSequenceFrame,

    ProductPage,
    PointerPick,
    PointerRotateObject,
    PointerRotateCamera,
    PointerRotateFocal,
    PointerTranslateXY,
    PointerTranslateZ,
    PointerScaleObject,
    PointerWalk = 12,
    FirstObject,  // + object number
    LastObject = FirstObject + kMaxObjects - 1,

    Home,
    Straighten,
    PreviousCamera,
    NextCamera,
    NextSubCamera,
    ReplayCameras,
    CameraControl,
    FirstCamera,                                 // + camera number - 1; the parameter is the sub-camera
    LastCamera = FirstCamera + kMaxCameras - 2,  // the default camera has no id

    FirstFrame,
    PreviousFrame,
    NextFrame,
    PlaySequence,
    SequenceControl,
    LoadFrame,  // the parameter is the frame

    PlayStream,
    PauseStream,
    StopStream,
    ToggleStream,
    StreamingControl,
    SteeringControl,
    StreamLinesControl,

    ResetAnimation,
    StopAnimation,
    StartAnimation,
    TimeSensorControl,

    FirstTexture,  // + texture index
    LastTexture = FirstTexture + kTextureIds - 1,

    AboutTransfer,
    AboutRendering,
    AboutPlatform,
    ShowConfiguration,
    ShowMeasurement,
    ResetMeasurement,
    SaveMeasurement,

    EmbeddedMono,
    EmbeddedStereo,
    FullScreenMono,
    FullScreenStereo,
    FullScreenLeftEye,
    FullScreenRightEye,
    DualWallStereo,
    NewWebBrowser,

    Lighting = 6092,
    HeadLight,
    SceneLight,
    AmbientLight,
    SpecularLight,
    LightingControl,

    Normalize,
    TwoSide,
    MaterialChange,
    MatrixChange,
    NoAntiAliasing,
    Accumulate2,
    Accumulate4,
    Accumulate8,
    Accumulate16,
    Multisampling,
    SortTransparency,
    Transparency,
    Texturing,
    TextureNearest,
    TextureLinear,
    TextureMipMap,
    TextureModulate,
    TextureDecal,
    TextureReplace,
    TextureDiffuse,
    DiskHQ,
    ConeHQ,
    CylinderHQ,
    SphereHQ,
    SphereLQ,
    SphereDisk,
    SpherePoint,
    SphereTetrahedron,
    SphereOctahedron,
    SphereHexahedron,
    SphereIcosahedron,
    SphereDodecahedron,
    SphereCulling,
    FirstLineWidth,  // + pixels - 1
    LastLineWidth = 6135,
    FirstPointWidth,  // + pixels - 1
    LastPointWidth = 6140,
    IlluminateLines,
    IlluminateSpecular,
    TrailOwnAlpha,
    TrailConstantAlpha,
    TrailRisingAlpha,
    TrailFallingAlpha,
    HaloedLines,
    PolygonFill,
    PolygonLine,
    PolygonPoint,
    FrontFaceCCW,
    Culling,
    CullFront,
    InterpolateCameras,
    LoopCameras,
    RenderingEnabled,
    OptimizedRoutines,
    OpenglVertexArray,
    ExtVertexArray,
    DisplayList,
    Cms,
    SpaceMouse,

    SaveTiffImage = 6167,
    SaveTiffCameras,
    SaveTiffSequence,
    SaveMpegCameras,
    SaveMpegSequence,
    SessionControl,
    ToggleServer,
    ToggleClient,
    HomePage,

    SpinObject,
    SpinCamera,
    SpinFocal,
    WalkStep,

    // The parameter of these three is the streamed scene.
    FrameCountChanged,
    FrameComplete,
    StreamEnded,

    RemoteConfiguration,
    InfosAndLogs,
    Annotations,
};

// The ids are fixed: outside programs may post them.
static_assert(Command::FirstObject == Command{13} && Command::Home == Command{52} &&
              Command::FirstCamera == Command{59});
static_assert(Command::FirstTexture == Command{5076} && Command::AboutTransfer == Command{6076});
static_assert(Command::NewWebBrowser == Command{6090} && Command::SphereCulling == Command{6130});
static_assert(Command::SpaceMouse == Command{6162} && Command::Annotations == Command{6185});

// For the ranges that carry an index.
constexpr Command operator+(Command first, int index) {
    return Command{static_cast<int>(first) + index};
}

constexpr int operator-(Command command, Command first) {
    return static_cast<int>(command) - static_cast<int>(first);
}

}  // namespace korvala
