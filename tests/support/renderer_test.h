// The fixture for the renderer alone: the test program's own copy of it, with an instance and an OpenGL context but no
// browser. A test changes options in `inst`, then looks at pixels with `paint` or at vertices with `trace`.
#pragma once

#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/picture.h"

namespace korvala {

std::ostream& operator<<(std::ostream& out, Vec3 v);

testing::Matcher<Vec3> IsAt(Vec3 expected, float tolerance = 0.01f);
testing::Matcher<std::vector<Vec3>> AreAt(const std::vector<Vec3>& expected);

}  // namespace korvala

namespace korvala::test {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// In a window of 200 pixels, a unit in the plane z = 0 is ten of them.
inline const CameraValues kStageCamera{{0, 0, 20}, {}, 20, 2 * std::atan(0.5f)};

// The beginning of a scene that is seen through that camera.
inline SceneWriter Stage() {
    return SceneWriter().header().camera(kStageCamera);
}

// The pixels of a rectangle in the plane z = 0 of the stage.
constexpr Box OnStage(int left, int bottom, int right, int top) {
    return {100 + 10 * left, 100 - 10 * top, 100 + 10 * right, 100 - 10 * bottom};
}

// What OpenGL's feedback mode reports, in the scene's coordinates. Quads and strips come out as triangles or segments.
struct TracedVertex {
    Vec3 position;
    std::array<int, 4> colour;  // 0..255
    float s, t;
    float normalZ;
};

struct Trace {
    std::vector<std::vector<TracedVertex>> primitives;
    int64_t counted = 0;  // by the statistics

    std::vector<TracedVertex> vertices() const;
    std::vector<Vec3> positions() const;
    // The corners of the box around everything.
    std::vector<Vec3> extent() const;
};

class RendererTest : public testing::Test {
protected:
    RendererTest() { open(); }
    ~RendererTest() override { close(); }

    // Starts afresh, with the settings as they are now.
    void reopen() {
        close();
        open();
    }
    // Exchanges the window for one whose pixel format has, or lacks, an accumulation buffer.
    void useAccumulationBuffer(bool wanted);

    // Makes it the complete scene.
    void load(const SceneWriter& scene);
    Picture paint();
    Picture paint(const SceneWriter& scene) {
        load(scene);
        return paint();
    }
    // One walk, unprojected and without a camera. Only what lies within 100 units of the origin is reported.
    Trace trace(const SceneWriter& scene);

    PluginInstance* inst = nullptr;
    WndProp* wp = nullptr;

private:
    void open();
    void close();
};

}  // namespace korvala::test
