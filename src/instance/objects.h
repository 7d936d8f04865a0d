// The numbers of what an instance draws: the scene and its tools, by which views, moves and menus name them.
#pragma once

namespace korvala {

// Object 0 is the scene and object k is tool k, which draws tool buffer k - 1. Some tools have a further job.
inline constexpr int kSceneObject = 0;
inline constexpr int kMaxTools = 38;
inline constexpr int kMaxObjects = kMaxTools + 1;
inline constexpr int kFirstAnnotationObject = 16, kAnnotationSlots = 8;
inline constexpr int kFirstClipPlaneObject = 33, kClipPlanes = 6;
inline constexpr float kClipBoxHalfSize = 2;

}  // namespace korvala
