// Everything that belongs to one embedded object. The window thread owns it; what other threads may touch says so.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "instance/measurement.h"
#include "instance/navigation_state.h"
#include "instance/objects.h"
#include "instance/recorded_session.h"
#include "instance/remote_state.h"
#include "instance/scene_tables.h"
#include "instance/stream_buffer.h"
#include "instance/stream_client.h"
#include "instance/wnd_prop.h"
#include "platform/lock.h"
#include "platform/npapi.h"

namespace korvala {

struct MagellanConnection;

inline constexpr std::string_view kSceneMimeType = "application/x-korvala";
inline constexpr std::string_view kStreamedMimeType = "application/x-korvalas";

inline constexpr int kMaxStreams = 10;

// Options are ints because pages, command lines and peers store any number in them. A flag is on when it is not 0, and
// a mode may hold a value that has no name here.
using Flag = int;

enum PointerMode {
    kPointerPick,
    kPointerRotateObject,
    kPointerRotateCamera,
    kPointerRotateFocal,
    kPointerTranslateXY,
    kPointerTranslateZ,
    kPointerScaleObject,
    kPointerScaleFocal,
    kPointerWalk,
};
enum AntiAliasing { kNoAntiAliasing, kMultisampling, kAccumulation };
enum TextureQuality { kTextureNearest, kTextureLinear, kTextureMipMap };
enum TextureMode { kTextureModulate, kTextureDecal, kTextureReplace, kTextureDiffuse };
enum DisplayListMode { kNoDisplayList, kCompileAfterDrawing, kCompileAndReplay };
enum SphereMode {
    kSphereDisk = -1,
    kSphereQuadric,
    kSpherePoint,
    kSphereTetrahedron,
    kSphereOctahedron,
    kSphereHexahedron,
    kSphereIcosahedron,
    kSphereDodecahedron,
};
enum TrailTransparency { kTrailOwnAlpha, kTrailConstantAlpha, kTrailRisingAlpha, kTrailFallingAlpha };
enum SphereFilterMode { kKeepAtLeast, kKeepAtMost };
// These two have OpenGL's values, which the command language shows.
enum PolygonMode { kPolygonPoint = 0x1B00, kPolygonLine, kPolygonFill };
enum Shading { kShadeFlat = 0x1D00, kShadeSmooth };

// In these three, `changed` means: not yet sent to the collaboration peers.
struct RotationRecord {
    Quat delta;  // the last step, which a continuing rotation repeats
    Quat orientation;
    Mat4 matrix = kIdentity;  // of the orientation
    bool changed = false;
};

struct TranslationRecord {
    Vec3 offset;  // in focal distances
    bool changed = false;
};

struct ScaleRecord {
    float scale = 1;
    bool changed = false;
};

template <typename Value>
using PerObject = std::array<Value, kMaxObjects>;

struct PluginInstance {
    explicit PluginInstance(std::string_view type);

    // The browser.
    NPP npp = nullptr;  // null once the browser has destroyed the instance
    const std::string mimeType;
    std::string url;          // of the last stream opened
    std::string documentUrl;  // of the scene, image or stream description
    std::string target = "_self";
    int holds = 1;  // the browser's, and one for each InstanceHold

    // Windows.
    WindowHandle browserWindow = nullptr;
    intptr_t browserWindowProc = 0;  // its procedure before we subclassed it
    WndProp mainWndProp, fullScreenWndProp;
    WndProp* pWndProp = &mainWndProp;               // the one in use
    int fullScreenWidth = 0, fullScreenHeight = 0;  // as the page asked
    bool inlineWindowCreated = false;
    bool paintTimerPending = false;
    Flag startFullScreen = 0, startStreamingControl = 0;

    // Display mode.
    bool fullScreen = false, stereoWindow = false, singleEyeWindow = false, splitView = false;
    int singleEye = kRightEye;
    Flag doubleBuffer = 1;
    float pixelAspect = 1;

    // What the driver offers.
    bool openGL11 = false, multisampleFormat = false;
    bool extVertexArray = false, extTextureObject = false, arbMultitexture = false;
    bool extMultisample = false, sgisMultisample = false, wglArbMultisample = false;
    std::string glExtensions, wglExtensions;
    std::string platformText;  // HTML

    // Received bytes. The stream receive thread exchanges the buffers in `streams` under the instance lock, and with
    // them drops what points into them.
    Lock instanceLock;
    std::array<StreamBuffer, kMaxStreams> streams;          // the main scene, then sequences; or the streamed scenes
    std::array<StreamBuffer, kMaxStreams> incomingStreams;  // the next frame of the sequence with the same index
    std::array<StreamBuffer, kMaxTools> toolStreams;
    int streamCount = 1;
    int pendingSequenceStream = 0;  // the sequence that last asked for a frame; 0 none
    Image stillImage;
    bool loading = true;         // the main stream is still arriving
    bool sceneComplete = false;  // it has been painted since
    Flag progressive = 1;
    int paintCount = 0;                                // paints while loading
    int64_t newStreamTime = 0, sequenceStartTime = 0;  // performance counter
    float transferTime = 0;                            // seconds

    // Found in the scene.
    CameraValues defaultCamera;
    std::array<CameraEntry, kMaxCameras> cameras;
    int cameraCount = 0;  // the highest number met, which may lie beyond the table: see LastCamera
    std::array<AnchorEntry, kMaxAnchors> anchors;
    int anchorCount = 0;  // likewise
    std::array<TextureRecord, kMaxTextures> textures;
    int textureCount = 0;
    std::array<TimeSensorEntry, kMaxTimeSensors> timeSensors;
    int timeSensorCount = 0;
    bool animationStarted = false;
    FacingTable facingBounds;

    // Objects, as the user has moved them.
    int currentObject = kSceneObject;
    int toolCount = 0;
    int lastSlotWithCarrier = 0;  // annotation slots up to this one have been given their tool scene
    PerObject<bool> objectVisible{};
    PerObject<int> objectFirstCamera{};
    PerObject<RotationRecord> objectRotation, cameraRotation, focalRotation;
    PerObject<TranslationRecord> objectTranslation;
    PerObject<ScaleRecord> objectScale;
    int pointerMode = kPointerRotateObject;
    bool spinObject = false, spinCamera = false, spinFocal = false, walking = false;
    Flag straighten = 0;
    bool picking = false;
    int pickX = 0, pickY = 0;
    NavigationState navigation;

    bool spaceMouseDriver = false;  // it was running when the window was made
    MagellanConnection* spaceMouse = nullptr;
    float spaceMouseSensitivity = 1;

    // Cameras and players.
    int currentCamera = 0;                // any number: see FindCamera
    int subCamera = 0, maxSubCamera = 0;  // the step of a flight to the next camera, and how many it has
    float nearDist = 0, farDist = 0;
    Flag playCameras = 0, loopCameras = 0, interpolate = 0;
    Flag syncCameras = 0;
    int syncFrom = 0, syncTo = 0;
    Flag playSequence = 0, loopSequence = 0, loopStream = 0;
    bool sequenceFrameCommitted = false;

    // Lights; intensities in percent, directions in degrees.
    Flag lighting = 1;
    Flag headLight = 1, sceneLight = 1, ambientLight = 1, specularLight = 1;
    int headLightIntensity = 100, sceneLightIntensity = 100, ambientLightIntensity = 20, specularLightIntensity = 100;
    int headLightAzimuth = 0, headLightElevation = 0;
    Rgb backgroundColor{1, 1, 1};
    Flag background = 0;  // a grey level overrides the colour
    int backgroundIntensity = 50;

    // Rendering.
    Flag renderingEnabled = 1, optimizedRoutines = 0;
    Flag materialChange = 0, matrixChange = 0;
    Flag normalize = 1, twoSide = 1;
    Flag frontFaceCCW = 1, culling = 0, cullFront = 0;
    Flag transparency = 1, sortTransparency = 0;
    int polygonMode = kPolygonFill, shading = kShadeSmooth;
    float lineWidth = 1, pointWidth = 1;
    int antiAliasing = kNoAntiAliasing, antiAliasingSamples = 0;
    Flag texturing = 1;
    int textureQuality = kTextureNearest, textureMode = kTextureModulate;
    Flag cms = 0;
    int displayListMode = kNoDisplayList;
    bool displayListValid = false;
    bool sceneFollowsView = false;  // so the compiled scene was thrown away, and the scene is walked at every paint
    Flag sphereHQ = 1, cylinderHQ = 1, coneHQ = 1, diskHQ = 1;

    // Particles and their trails.
    int sphereMode = kSphereQuadric;
    Flag sphereCulling = 0;
    Flag illuminateLines = 0, illuminateSpecular = 0, haloedLines = 0;
    int trailTransparency = kTrailOwnAlpha;
    int sphereFilterIndex = -1;  // the scalar that particles are filtered by; -1 none
    int sphereFilterMode = kKeepAtLeast;
    float sphereFilterValue = 0, sphereFilterMin = 0, sphereFilterMax = 1;
    int sphereScalarCount = 0;  // the most scalars met on one particle

    // Streamed scenes.
    StreamClientState streamClient;
    int socketBufferSize = 0;  // of their connections; 0 leaves the system's
    bool pauseAtNextFrame = true;
    // What the dialogs and command lines work on; any numbers.
    int streamingScene = 0, steeringScene = 0, steeringParameter = 0;
    int streamLinesScene = -1;  // where the particle filter acts: -1 only here, 0 on the server too

    std::string tiffFileName;            // the next paint is saved under this name or pattern; empty for none
    std::optional<Image> capturedFrame;  // between that paint and its file
    bool captureWanted = false;          // a caller waits for the next paint's picture, and writes it itself

    RecordedSession session;
    RemoteState remoteState;

    // Dialogs; null while closed.
    WindowHandle lightingDialog = nullptr, cameraDialog = nullptr;
    WindowHandle sequenceDialog = nullptr, timeSensorDialog = nullptr, annotationsDialog = nullptr;
    WindowHandle streamingDialog = nullptr, steeringDialog = nullptr, streamLinesDialog = nullptr;
    WindowHandle remoteDialog = nullptr, sessionDialog = nullptr;
    // Other threads read this one through std::atomic_ref, and count the lines that they hand over for its log pane.
    WindowHandle infosLogsDialog = nullptr;
    std::atomic<int> pendingLogLines = 0;

    // Written by any thread under its own lock, inside which no other is taken.
    Lock measurementLock;
    std::array<MeasurementEvent, kMaxMeasurements> measurementLog{};
    int measurementCount = 0;
};

inline LockGuard LockInstance(PluginInstance* inst) {
    return LockGuard(inst->instanceLock);
}

// A message box, a menu or a file dialog dispatches messages, and the browser may destroy the instance in one of them.
// Every way into the plug-in therefore holds the instance, and its memory lasts until the last hold ends. Code that
// goes on after such a wait finds the windows gone, the threads ended and IsDestroyed true: it must start nothing new.
class [[nodiscard]] InstanceHold {
public:
    explicit InstanceHold(PluginInstance* inst) : inst_(inst) { ++inst_->holds; }
    ~InstanceHold();
    InstanceHold(const InstanceHold&) = delete;
    InstanceHold& operator=(const InstanceHold&) = delete;

private:
    PluginInstance* inst_;
};

inline bool IsDestroyed(const PluginInstance* inst) {
    return inst->npp == nullptr;
}

// Makes an instance with the defaults of its type and of the settings, and enters it in the instance table. Null when
// the table is full or there is no memory.
PluginInstance* CreateInstance(NPP npp, std::string_view mimeType);
// Takes it out of the table and ends the browser's hold. Its threads and windows must be gone.
void ReleaseInstance(PluginInstance* inst);

inline bool IsStreamed(const PluginInstance* inst) {
    return inst->mimeType == kStreamedMimeType;
}

// None for the other types.
inline std::span<StreamScene> StreamScenes(PluginInstance* inst) {
    return std::span(inst->streamClient.scenes).first(IsStreamed(inst) ? inst->streamCount : 0);
}

// Null when there is no such scene.
inline StreamScene* FindStreamScene(PluginInstance* inst, int index) {
    return index >= 0 && index < std::ssize(StreamScenes(inst)) ? &inst->streamClient.scenes[index] : nullptr;
}

inline bool HasMultisampleExtension(const PluginInstance* inst) {
    return inst->extMultisample || inst->sgisMultisample || inst->wglArbMultisample;
}

// Whoever switches culling calls this: the particles go along, though they can be switched on their own too.
inline void CullSpheresToo(PluginInstance* inst) {
    inst->sphereCulling = inst->culling;
}

// The highest camera number that can be chosen.
inline int LastCamera(const PluginInstance* inst) {
    return std::min(inst->cameraCount, kMaxCameras - 1);
}

// What choosing that camera shows: in a scene with cameras, the first stands in for the default one. It is stored at
// once rather than at the next paint, since the steps count from the stored camera and peers paint at their own times.
inline int ShownCamera(const PluginInstance* inst, int camera) {
    return camera == 0 && inst->cameraCount > 0 ? 1 : camera;
}

// Null when the number has no camera.
const CameraEntry* FindCamera(const PluginInstance* inst, int number);

// The bytes of all scenes that are drawn.
int64_t ReceivedBytes(PluginInstance* inst);

// "#RRGGBB", or up to three numbers of which the first begins with a digit. Anything else changes nothing.
void ParseColor(std::string_view text, Rgb& colour);

}  // namespace korvala
