// The fixture of the streaming client's tests.
#pragma once

#include "instance/commands.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"
#include "support/scripted_server.h"

namespace korvala::test {

inline StreamClientState& ClientOf(Plugin& plugin) {
    return plugin.state().streamClient;
}

[[nodiscard]] inline bool Reaches(Plugin& plugin, SessionState state) {
    return WaitUntil([&] { return ClientOf(plugin).sessionState == state; });
}

// A square of one colour, around the middle of the view unless it is moved.
inline std::string Frame(int number, Rgb colour, float x = 0) {
    return SceneWriter().header(number).material(Glowing(colour)).rectangle(x - 1, -1, x + 1, 1).end().bytes();
}

[[nodiscard]] inline bool Shows(Plugin& plugin, Pixel colour) {
    return WaitUntil([&] { return Capture(plugin.view()).count(colour) > 1000; });
}

// A page opens with its first frame standing still, and nothing that a user or a page can do leaves that pause out.
// The tests that are not about it turn it off here, directly.
inline void SkipPauseAtFirstFrame(Plugin& plugin) {
    plugin.state().pauseAtNextFrame = false;
}

class StreamTest : public PluginTest {
protected:
    // While the servers are still there to answer.
    void TearDown() override { unload(); }

    // Leaves out the pause at the first frame.
    Plugin& play(const std::vector<std::string>& scenes, const Parameters& parameters = {}) {
        Plugin& plugin = show(Description(scenes), parameters, kStreamedMime);
        SkipPauseAtFirstFrame(plugin);
        EXPECT_TRUE(Reaches(plugin, SessionState::Playing));
        return plugin;
    }

    std::vector<std::string> takeBoxTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxText& box : prompts.takeBoxes()) texts.push_back(box.text);
        return texts;
    }

    ScriptedServer server, other;
};

}  // namespace korvala::test
