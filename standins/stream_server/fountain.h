// The simulation that the server runs for each client: a fountain of drops that can be steered.
#pragma once

#include <array>
#include <deque>
#include <random>
#include <span>
#include <vector>

#include "scene_writer/scene_writer.h"
#include "stream_server/wire.h"

namespace korvala::server {

// What the client has asked to be left out of the frames.
struct Detail {
    bool reduced = true;   // shorter trails
    int filterScalar = 0;  // from 1, and a drop's only scalar is its speed; 0 for no filter
    bool keepAtMost = false;
    double filterValue = 0;
};

class Fountain {
public:
    Fountain();

    std::span<const SteeringParameter> parameters() const { return parameters_; }
    // The value is kept within the parameter's range. An index without a parameter does nothing.
    void steer(int index, double value);

    // Moves on by one frame, unless the simulation is suspended.
    void step();
    void draw(SceneWriter& scene, const Detail& detail) const;

private:
    enum Parameter { kDropCount, kGravity, kSpread, kSuspended };

    struct Drop {
        Vec3 velocity;
        std::deque<Vec3> path;  // the newest position first
    };

    Drop launch();

    std::array<SteeringParameter, 4> parameters_{{
        {.name = "drops", .type = kIntegerParameter, .minimum = 10, .maximum = 2000, .value = 200},
        {.name = "gravity", .type = kFloatParameter, .minimum = 2, .maximum = 30, .value = 6},
        {.name = "spread", .type = kDoubleParameter, .minimum = 0.01, .maximum = 1, .value = 0.2},
        {.name = "suspended", .type = kIntegerParameter, .minimum = 0, .maximum = 1, .value = 0},
    }};
    std::vector<Drop> drops_;
    std::minstd_rand random_;
};

}  // namespace korvala::server
