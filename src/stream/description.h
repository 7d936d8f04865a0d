// The description of a streamed scene (.qsfs): lines of KEY=value that name the scenes, their servers, their lengths
// and rates, and the steering parameters.
#pragma once

#include <string>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

// Ends what an earlier description began, and makes the scenes of this one ready to play. A description that fails
// leaves no scenes. The text must not lie in one of the instance's `streams`.
bool ParseStreamDescription(PluginInstance* inst, std::string_view text, std::string& errorText);

// Finds `duration` and `maxRateScene` again, after a scene's length or rate has changed.
void ComputeStreamMaxima(PluginInstance* inst);

// When that frame is due, in seconds; 0 for a scene without a rate.
float TimeOfFrame(const StreamScene& scene, int frame);

}  // namespace korvala
