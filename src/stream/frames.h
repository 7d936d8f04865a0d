// The two frame buffers of a scene. The receive thread fills the back buffer while the renderer draws the front one;
// they change places as soon as the back buffer holds a whole frame, which is the records up to an End record.
#pragma once

#include <span>

#include "instance/instance.h"

namespace korvala {

// For all scenes, sized by their descriptions. Shows no message.
[[nodiscard]] bool AllocateFrameBuffers(PluginInstance* inst);

// Where the next bytes of the scene go; the caller adds what it wrote to the back buffer's length. Full buffers grow
// first. Empty when they cannot.
std::span<std::byte> RoomForFrame(PluginInstance* inst, int scene);

// Goes on through the back buffer, and swaps the first whole frame in; false when there is none. The frame, and any
// frame count that the server announced on the way, are entered in the scene's news.
bool CheckFrameEnd(PluginInstance* inst, int scene);

}  // namespace korvala
