// The context of one plug-in window: its handles, the state of the paint in progress and the last frame's figures.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "instance/memory.h"
#include "instance/record.h"
#include "instance/record_formats.h"
#include "instance/vectors.h"
#include "platform/handles.h"

namespace korvala {

struct PluginInstance;

inline constexpr int kMaxTextLines = 1000;
inline constexpr int kMaxTransformDepth = 1024;  // deeper Transform records are counted, but not undone
inline constexpr int kFaceSetTopologies = 8;

enum Eye { kRightEye, kLeftEye };  // a mono picture is the right eye's

struct RecordStats {
    int64_t count = 0, bytes = 0, primitives = 0;
};

struct WndProp {
    PluginInstance* This = nullptr;

    WindowHandle hwnd = nullptr;
    DeviceContextHandle hdc = nullptr;
    GLContextHandle hglrc = nullptr;
    PaletteHandle palette = nullptr;
    bool shown = false;
    int width = 0, height = 0;
    bool stereo = false;        // the window shows both eyes
    bool quadBuffer = false;    // its pixel format has stereo buffers
    bool driverStereo = false;  // we have switched the driver into its stereo mode
    bool refused = false;       // its window could not have a GL context, and the user has been told why

    // What is being drawn.
    int view = 0;  // 1 for the second half of a split view
    int eye = kRightEye;
    int accumPass = 0, accumPasses = 1;
    int object = 0;
    int attachedAnnotationObject = 0;  // the tool being drawn, if it is an annotation that moves with the scene
    bool compilingList = false;        // calls go into the scene's display list, which must not hold the view
    bool followedView = false;         // the walk drew something that turns with the view: a list would freeze it

    // The view in force.
    bool stereoProjection = false;
    float aspect = 1;
    Vec3 cameraPosition;
    AxisAngle cameraAxisAngle;
    float focalDistance = 1;

    // What the records so far have set, and what OpenGL was last told. SetupView resets these.
    Material material;
    Mat4 modelMatrix = kIdentity, textureMatrix = kIdentity, billboardMatrix = kIdentity;
    bool billboard = false;
    std::array<Mat4, kMaxTransformDepth> transformStack;
    int transformDepth = 0;
    int maxLight = 0;
    bool colourMaterial = false;
    unsigned colourMaterialMode = 0;
    bool texturing = false;
    unsigned boundTexture = 0, textureToBind = 0;

    // What records leave for later ones. These lead into received bytes; a text without data is no text.
    int cameraNumber = 0;  // Camera records met so far
    std::string_view nextCameraName;
    std::string_view text;
    std::array<std::string_view, kMaxTextLines> textLines;
    int textLineCount = 0;
    RecordHeader* headerRecord = nullptr;

    // The trail segments of the Sphere record being drawn, while they wait to be sorted. The memory only grows.
    MemoryBlock trails;
    size_t trailCapacity = 0, trailCount = 0;
    int lightAxis = 0;  // the scene's axis that points most nearly at the viewer: 1 to 3, negative for its far end

    int64_t primitiveCount = 0;
    std::array<RecordStats, kRecordTypeCount> recordStats;
    std::array<std::array<RecordStats, 256>, kFaceSetTopologies> faceSetStats;  // by topology and bindings byte

    int64_t paintStartTime = 0, previousFrameTime = 0;  // performance counter
    float renderTime = 0, frameInterval = 0;            // seconds
};

}  // namespace korvala
