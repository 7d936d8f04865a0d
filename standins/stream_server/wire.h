// What this server and a client agree on, as the streaming documentation gives it. The server keeps its own copy,
// rather than the plug-in's, so that a change on either side shows up as a failure instead of moving both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvala::server {

inline constexpr uint16_t kControlPort = 1876;
inline constexpr int kMaxScenesOfAPage = 9;  // each scene of a page is a session of its own
inline constexpr std::string_view kTransport = "KVP/KVP/TCP";

enum ParameterType { kIntegerParameter = 1, kFloatParameter, kDoubleParameter };

// A number of the simulation that a client may steer. Its numbers are of its type.
struct SteeringParameter {
    std::string name;
    ParameterType type;
    double minimum, maximum, value;
};

}  // namespace korvala::server
