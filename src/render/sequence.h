// Numbered sequences of scene files. A frame is asked of the browser, received into the sequence's incoming buffer, and
// put in place of the shown one when the sequence timer fires. A request that cannot be made is dropped silently.
#pragma once

#include "instance/instance.h"

namespace korvala {

inline constexpr int kFirstSequence = 1;  // buffer 0 is the main scene

// One request is made at a time; steps that come meanwhile are dropped.
inline bool IsFetchingFrame(const PluginInstance* inst) {
    return inst->streams[inst->pendingSequenceStream].requestPending;
}

// These two drive the last sequence.
void LoadSequenceFrame(PluginInstance* inst, int frame);
void PrevSequenceFrame(PluginInstance* inst);

// Advances the first sequence that has frames left. Stops the player when none has.
void NextSequenceFrame(PluginInstance* inst);
void RestartSequence(PluginInstance* inst);

// Shows the frames that have been received, and moves the camera along where it is synchronised with them.
void CommitSequenceFrame(PluginInstance* inst);

// Turning the player on asks for the next frame, and each paint of a new frame then asks for another.
void SetSequencePlayer(PluginInstance* inst, bool on);

}  // namespace korvala
