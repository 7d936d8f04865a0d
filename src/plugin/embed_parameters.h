// The parameters of the embedding tag: the page author's vocabulary for setting up the view.
#pragma once

#include <string_view>

#include "instance/instance.h"

namespace korvala {

// The value is null for a parameter without one. Case does not matter; what is not understood changes nothing.
void ApplyEmbedParameter(PluginInstance* inst, std::string_view name, const char* value);

}  // namespace korvala
