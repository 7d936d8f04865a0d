// A scene that animates itself. Each time sensor is a clock with routes to Interpolator records, and each of those
// overwrites a field of another record with its value at the sensor's fraction of the cycle. The next walk draws that.
#pragma once

#include "instance/instance.h"

namespace korvala {

enum class Animate {
    Tick,   // the fractions follow the clocks
    Set,    // the clocks follow the fractions
    Stop,   // the first sensor stops, and with it the ticks of all
    Start,  // the clocks run on from the fractions
};

// All but Stop also write the targets and ask for a redraw.
void AnimateTimeSensors(PluginInstance* inst, Animate mode);

// Puts the first sensor at that fraction of its cycle.
void SeekAnimation(PluginInstance* inst, float fraction);

// For a scene that takes the place of another: it starts at rest, and registers sensors of its own.
void ForgetAnimation(PluginInstance* inst);

// While this holds, every paint is followed by a tick.
inline bool IsAnimating(const PluginInstance* inst) {
    return inst->timeSensors[0].running;
}

}  // namespace korvala
