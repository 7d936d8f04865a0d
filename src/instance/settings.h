// The settings that all instances share, with their built-in defaults. Most fields are named after their key in the
// configuration file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "instance/vectors.h"

namespace korvala {

struct PluginInstance;

inline constexpr int kMaxInstances = 64;
inline constexpr int kMaxWalls = 32;
inline constexpr int kRemoteServerListSize = 10;
inline constexpr size_t kMaxHostName = 127;
inline constexpr uint16_t kDefaultRemotePort = 9090;

// One screen of a projection installation, by three corners in world units.
struct Wall {
    Vec3 bottom_left, bottom_right, top_left;
    bool defined = false;
};

// A wall's own coordinates: x along the bottom edge, y up the left edge, the origin at the centre.
struct WallFrame {
    Mat4 matrix = kIdentity;  // world to wall
    float halfWidth = 0, halfHeight = 0;
};

// How two eyes share a window that has no stereo buffers. Any other value but 0 is side by side.
enum StereoOldStyle { kQuadBufferStereo, kStereoAboveBelow, kStereoDoubleWidth, kStereoDoubleHeight };

// The split view is a left and a right half, unless dualHead has this value.
inline constexpr int kDualHeadAboveBelow = 1;

struct ConfigSettings {
    std::string configPath;  // empty until the first reading

    // The projection screen and its viewer, in centimetres; the clipping distances are factors.
    float projWidth = 35, projHeight = 28;
    float eyeDist = 6.5f, viewDist = 35, viewShift = 0;
    float nearDist = 0.05f, farDist = 50;
    std::array<Wall, kMaxWalls> walls;
    std::array<WallFrame, kMaxWalls> wallFrames;

    int stereoWidth = 1280, stereoHeight = 492, stereoOffset = 532;
    int stereoOldStyle = kQuadBufferStereo, stereoEmbed = 0, dualHead = 0;
    std::string multiPipe;
    std::vector<std::string> pipes;  // the names in multiPipe
    int pipeCount = 0;

    // Each wish from the file has a switch beside it, on where the driver supports the wish too.
    int useOpenglVertexArray = 1, openglVertexArrayActive = 0;
    int useExtVertexArray = 1, extVertexArrayActive = 0;
    int useOpenglTextureObject = 1, openglTextureObjectActive = 0;
    int useExtTextureObject = 1, extTextureObjectActive = 0;
    bool multitextureActive = false;

    int useMipMap = 1, maxTextureWidth = 256, maxTextureHeight = 256;
    int quadricResolutionHQ = 20, quadricResolutionLQ = 6;
    int progressiveForeground = 1;
    int maxTool = 0;
    int useSpaceMouse = 0;
    std::string monitorProfile = "sRGB Color Space Profile.icm";
    float mpegGamma = 1.7f;
    bool mpegAvailable = false;

    // What a new instance starts with.
    int changeMaterial = 1, changeMatrix = 1, maxSubCameras = 25;
    int useRenderingOptimization = 1, useDisplayList = 0, useCMS = 1;
    int textureMode = 0, textureQuality = 2, antiAliasing = 1, antiAliasingSamples = 4;
    int socketBufferSize = 0;
    std::string backgroundColor = "1 1 1";

    // The Remote Server List, most recently used first.
    std::array<std::string, kRemoteServerListSize> remoteDestinationHost{"localhost"};
    std::array<uint16_t, kRemoteServerListSize> remoteDestinationPort{kDefaultRemotePort};
    uint16_t remoteOwnPort = kDefaultRemotePort;
    int checkRemoteURL = 1;

    // Devices that this platform does not drive. Their keys are kept so that one file serves a whole installation.
    int liveConnect = 0, useSpaceBall = 0, headTracking = 1;
    std::string setmonStereo = "/usr/gfx/setmon -n STR_RECT", setmonDefault = "/usr/gfx/setmon -n 72HZ";
    std::string logiDevice = "/dev/ttyd2", fastrakDevice = "/dev/ttyd4";
    int fastrakTracker = 1, fastrakStylus = 2, fastrakWand = 3;
    std::array<int, 3> fastrakHemisphere{0, 0, -1};
    std::array<float, 12> logiMatrix{2.8f, 0, 0, 0, 0, 2.8f, 0, 56, 0, 0, 2.8f, 42};
    std::array<float, 12> fastrakMatrix{0.70710678f, 0.70710678f,  0,           28, 0,  0, -1,
                                        120,         -0.70710678f, 0.70710678f, 0,  165};
    int vlDevice = 0, useVl = 1, vlFramerate = 15;
    int maxVideoWidth = 256, maxVideoHeight = 256, maxVideoDepth = 3, videoWidth = 192, videoHeight = 144;

    // The live instances, in order of creation.
    std::array<PluginInstance*, kMaxInstances> instances{};
    int instanceCount = 0;
};

extern ConfigSettings settings;

// The path of a file in the folder of the configuration file, where fonts and tool scenes are.
std::string PathBesideConfig(std::string_view fileName);

// False, with the frame left alone, for a wall without area.
bool SetupWall(WallFrame& frame, const Wall& wall);

}  // namespace korvala
