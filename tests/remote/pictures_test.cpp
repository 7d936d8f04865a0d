/*
 * Compares what is painted rather than what is sent. One test drives two viewer processes that
 * share a session and captures their views until they agree; the other sends an annotation to one
 * instance over a raw socket and counts the pixels of its colour.
 */
#include "instance/commands.h"
#include "remote/fixture.h"
#include "remote/messages.h"
#include "scene_writer/scene_writer.h"
#include "support/input.h"
#include "support/viewer.h"

namespace korvala::test {
namespace {

using RemotePictures = RemoteTest;

TEST_F(RemotePictures, TwoViewersShowTheSameAfterADragInEither) {
    constexpr int kBesideTheOther = 400;
    const std::string viewer = "--unattended scene.qsf WIDTH=300 HEIGHT=300 ";
    WriteText("scene.qsf", SceneWriter().header().camera().material(Plastic({1, 0, 0})).cube({3, 2, 1}).bytes());

    const ViewerProcess first(viewer + "CSCW NAVIGATION=TRANSLATE_XY");
    ASSERT_TRUE(first.waitForOutput("Loaded: ") && first.waitForOutput("Remote Server activated."));
    SetWindowPos(first.window(), nullptr, kBesideTheOther, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const ViewerProcess second(viewer);
    ASSERT_TRUE(second.waitForOutput("Loaded: "));

    Picture before = Capture(second.view());
    const auto bothMove = [&] {
        Picture now;
        // Views that merely agree prove nothing, since two stale pictures do so before the move
        // arrives. So the picture must also show more than 500 differences from the previous one.
        const bool same = WaitUntil([&] {
            now = Capture(first.view());
            return now.differences(before) > 500 && now == Capture(second.view());
        });
        before = now;
        return same;
    };

    // Happens before the second viewer connects, which therefore has to learn of it from the view
    // it is sent on joining.
    Drag(first.view(), {150, 150}, {190, 120});
    SendMessageA(second.view(), WM_COMMAND, static_cast<WPARAM>(Command::ToggleClient), 0);
    ASSERT_TRUE(bothMove()) << "joining late";

    // The button stays down, or the scene would go on spinning.
    PressButton(second.view(), {150, 150});
    DragTo(second.view(), {220, 190});
    ASSERT_TRUE(bothMove()) << "dragging in the client";

    Drag(first.view(), {150, 150}, {80, 170});
    ASSERT_TRUE(bothMove()) << "dragging in the server";
}

TEST_F(RemotePictures, AnAnnotationAppearsInItsColour) {
    configure("maxTool: 24\n");
    Plugin& plugin = show(SceneWriter().header().camera().bytes(), {{"TOOLSON", "15"}});
    RawPeer upstream = serveRaw(plugin, kPort);
    const auto greens = [&] {
        return std::ranges::count_if(plugin.picture().pixels, [](Pixel p) { return p.green > p.red + 100; });
    };
    EXPECT_EQ(greens(), 0);

    // Slot, lifetime, font, size, style, placement, red, green, blue and the text, each but the text with a blank after
    // it.
    const std::string line = "0 0 1 40 1 0 0 1 0.125  12\tHello";
    EXPECT_EQ(AnnotationLine(0, {" 12\tHello", 0, kSansFont, 40, kStyleBold, 0, {0, 1, 0.125f}}), line);
    upstream.send(Message{31, Text(line)});
    ASSERT_TRUE(sync(plugin, upstream));
    EXPECT_GT(greens(), 20);
}

}  // namespace
}  // namespace korvala::test
