// The two frame buffers of a scene. The receive thread fills the back buffer while the renderer draws the front one;
// they change places as soon as the back buffer holds a whole frame, which is the records up to an End record.
#pragma once

#include <span>

#include "instance/instance.h"

namespace korvala {

// For all scenes, sized by their descriptions. Shows no message.
[[nodiscard]] bool AllocateFrameBuffers(PluginInstance* inst);

// Gives back what a session made them grow by, once it has ended. The frame on show stays.
void ShrinkFrameBuffers(PluginInstance* inst);

// Where the next bytes of the scene go; the caller adds what it wrote to the back buffer's length. Full buffers grow
// first. Empty when they cannot, and the scene's news then says what the frame outgrew.
std::span<std::byte> RoomForFrame(PluginInstance* inst, int scene);

enum class FrameCheck { Nothing, NewFrameCount, NewFrame };

// Goes through what has been added to the back buffer, and enters the whole frames and any frame count that the server
// announced in the scene's news. Of several frames only the newest is swapped in: each swap may have to wait for a
// paint, and a slow renderer would fall ever further behind the server. While frames are being saved, though, each one
// is swapped in alone and held, and nothing more is done for the scene until the window thread has let it go.
FrameCheck CheckFrameEnd(PluginInstance* inst, int scene);

// True while the scene's frame is being saved.
bool IsFrameHeld(PluginInstance* inst, const StreamScene& scene);

}  // namespace korvala
