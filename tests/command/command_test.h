// What the tests of commands and sessions share.
#pragma once

#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/command_line.h"
#include "support/plugin_test.h"

namespace korvala::test {

// A red cube that is a hyperlink, and a blue one beside it so that no two views look alike. Camera 1 faces them.
inline std::string CubesAndCameras() {
    SceneWriter scene;
    scene.header();
    scene.cameraName("Front").camera();
    scene.cameraName("Side").camera(LookAt({8, 1, 6}, {}));
    scene.cameraName("Above").camera(LookAt({-3, 8, 5}, {}));
    scene.beginAnchor("red.html").material(Glowing({1, 0, 0})).cube({2, 2, 2}).endAnchor();
    scene.material(Glowing({0, 0, 1})).matrix(Placement({2.5f, 1, 0})).cube({1, 1, 1});
    return scene.bytes();
}

class CommandTest : public PluginTest {
protected:
    Answer run(const std::string& line) { return RunLine(module(), line); }

    void runAll(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) EXPECT_EQ(run(line).result, 0) << line;
    }

    std::string get(const std::string& property) {
        const Answer answer = run("get " + property);
        EXPECT_EQ(answer.result, 0) << property;
        return answer.reply;
    }

    Plugin& showCubes(const Parameters& parameters = {}) {
        Plugin& plugin = show(CubesAndCameras(), parameters);
        plugin.settle();
        return plugin;
    }

    // Frame n of the sequence is a green bar n tenths wide.
    Plugin& showSequence(int frames) {
        for (int n = 1; n <= frames; ++n) {
            SceneWriter frame;
            frame.header().material(Glowing({0, 1, 0})).rectangle(-3, 2, -3 + 0.1f * n, 3);
            serve("frame" + std::to_string(n) + ".qsf", frame.bytes(), kSceneMime);
        }
        return showCubes({{"SEQUENCE", "frame%d.qsf;1-" + std::to_string(frames)}});
    }
};

}  // namespace korvala::test
