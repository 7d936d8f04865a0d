// The dialogs for streamed scenes and for collaboration.

#include "remote/fixture.h"
#include "stream/stream_test.h"
#include "support/input.h"
#include "ui/dialogs/recorder.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Keeps a reading place in what the server has received, so that one call after another takes one
// gui line after another. A line that no test step accounts for then turns up at the next call and
// fails it.
class StreamDialogs : public StreamTest {
protected:
    // The next line that the server gets on its data connection.
    std::string takeGuiLine() {
        // The line may still be under way. A time-out fails the test without ending it: with no
        // newline found, npos + 1 wraps to 0 and taken_ stays where it was.
        EXPECT_TRUE(WaitUntil([&] { return server.received().find('\n', taken_) != std::string::npos; }));
        const std::string rest = server.received().substr(taken_);
        taken_ += rest.find('\n') + 1;
        // The text is cut before the carriage return, so expected lines are written without their
        // line end.
        return rest.substr(0, rest.find('\r'));
    }

private:
    size_t taken_ = 0;
};

using RemoteDialog = RemoteTest;

TEST_F(StreamDialogs, StreamingControlFollowsAndPositionsTheStreams) {
    Plugin& plugin = play({other.scene(), server.scene()});
    // Recording has to run before the dialog opens, because the first line expected below, the
    // choice of the scene, is recorded before the test touches a control.
    const Recorder recorder(plugin);
    TypeKey(plugin.view(), 'W');
    ASSERT_TRUE(plugin.state().streamingDialog);
    const DialogProbe dialog(plugin, Command::StreamingControl);
    // The dialog counts scenes from 1 and the recorded command from 0, so this stream is 2 here
    // and 1 in the recorded lines.
    EXPECT_EQ(dialog.text(IDC_STREAM_SCENE), "2. rtsp://" + server.host + "/scene");
    EXPECT_THAT(dialog.range(IDC_STREAM_SLIDER), Pair(0, 100));
    EXPECT_FALSE(dialog.enabled(IDC_FORCE_SPEED));
    server.send(Frame(250, {1, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return dialog.text(IDC_FRAME_NUMBER) == "250"; }));
    // The slider shows time, not frames: frame 250 at the starting speed of ten frames a second is
    // 25 seconds.
    EXPECT_EQ(dialog.position(IDC_STREAM_SLIDER), 25);

    dialog.enter(IDC_STREAM_SPEED, "5");
    // A new speed keeps the frame and changes its time: 250 / 5 = 50. The end moves as well, since
    // 100 seconds at ten frames a second are 1000 frames, which last 200 seconds at five.
    EXPECT_THAT(server.requests().back(), HasSubstr("npt=50-"));
    EXPECT_EQ(dialog.text(IDC_STREAM_END), "200");
    dialog.enter(IDC_STREAM_END, "80");
    EXPECT_THAT(dialog.range(IDC_STREAM_SLIDER), Pair(0, 80));
    dialog.click(IDC_AUTO_REPEAT);
    EXPECT_THAT(server.requests().back(), HasSubstr("autorepeat: 1"));
    dialog.click(IDC_STOP);
    EXPECT_TRUE(dialog.enabled(IDC_FORCE_SPEED));
    // A position chosen while the stream is stopped is kept until Play, which starts from it.
    dialog.slide(IDC_STREAM_SLIDER, 30);
    dialog.click(IDC_PLAY);
    EXPECT_THAT(server.requests().back(), HasSubstr("npt=30-"));
    EXPECT_THAT(recorder.takeLines(),
                ElementsAre("set stream $scene 1", "set stream $fps 5", "set stream $end 80", "set stream $loop 1",
                            "stop stream", "set stream $from 30", "set stream $from 30", "play stream"));

    // Frame 160 stands for 160 / 5 = 32 seconds. The frame number follows it, but the slider has
    // to stay at 60 while it is held, or the release would ask for the wrong time.
    dialog.drag(IDC_STREAM_SLIDER, 60);
    server.send(Frame(160, {1, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return dialog.text(IDC_FRAME_NUMBER) == "160"; }));
    dialog.release(IDC_STREAM_SLIDER);
    EXPECT_THAT(server.requests().back(), HasSubstr("npt=60-"));
    dialog.click(IDC_TO_START);
    EXPECT_THAT(server.requests().back(), HasSubstr("npt=0-"));
    EXPECT_EQ(dialog.position(IDC_STREAM_SLIDER), 0);
}

TEST_F(StreamDialogs, StreamingControlKeepsTimeWhileTheSceneIsNotRendered) {
    Plugin& plugin = play({server.scene()});
    const DialogProbe dialog(plugin, Command::StreamingControl);
    dialog.click(IDC_RENDERED);
    ASSERT_FALSE(ClientOf(plugin).scenes[0].rendered);
    // Frames of a scene that is not rendered still move the clock, here to 120 / 10 = 12 seconds,
    // while nothing red reaches the picture.
    server.send(Frame(120, {1, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return dialog.text(IDC_FRAME_NUMBER) == "120"; }));
    EXPECT_EQ(dialog.position(IDC_STREAM_SLIDER), 12);
    EXPECT_EQ(plugin.picture().count(kRed), 0);

    plugin.command(Command::ToggleStream);
    // The session has to be idle first, so that the second toggle starts a stream and does not
    // meet one that is still ending.
    ASSERT_TRUE(Reaches(plugin, SessionState::Idle));
    plugin.command(Command::ToggleStream);
    EXPECT_THAT(server.requests().back(), HasSubstr("npt=12-")) << "the play goes on from where the stream stood";
}

TEST_F(StreamDialogs, StreamingControlOpensOverTheFullScreenWindowWhenThePageAsks) {
    Plugin& plugin = play({server.scene()}, {{"FULLSCREEN", "1"}, {"STREAMINGCONTROL", "1"}});
    const PluginInstance& inst = plugin.state();
    ASSERT_TRUE(WaitUntil([&] { return inst.streamingDialog != nullptr; }));
    ASSERT_TRUE(inst.fullScreen);
    // Windows keeps an owned window above its owner. Owned by another window, the dialog could end
    // up hidden behind the full screen.
    EXPECT_EQ(GetWindow(inst.streamingDialog, GW_OWNER), inst.fullScreenWndProp.hwnd);
}

TEST_F(StreamDialogs, SteeringControlSendsValuesOnEitherScale) {
    // Set before the scene is played, so that it is ready when the parameters are asked for. A gui
    // line holds a number from 1, a type, the value, the minimum, the maximum and a name.
    server.replyOnce("GET_PARAMETER",
                     "RTSP/1.0 200 OK\r\nCSeq: {cseq}\r\n\r\ngui: 1,2,10,1,1000,heat\r\ngui: 2,1,0,0,1,suspended\r\n"
                     "gui: 3,3,1.23456,-1,3,drift\r\ngui: 4,1,10,1,100,count\r\n\r\n");
    Plugin& plugin = play({server.scene()});
    const DialogProbe dialog(plugin, Command::SteeringControl);
    EXPECT_THAT(dialog.entries(IDC_PARAMETER_LIST), ElementsAre("1. heat", "2. suspended", "3. drift", "4. count"));
    dialog.click(IDC_LOG_SCALE);
    // On the logarithmic scale from 1 to 1000 the value 10 lies at log 10 / log 1000, a third of
    // the way.
    EXPECT_EQ(dialog.position(IDC_PARAMETER_SLIDER), 33);
    // Dragging sends nothing: the next line taken belongs to position 50, where 1000 to the power
    // of 0.5 is 31.6228. The line starts with the parameter's place, counted from 0.
    dialog.drag(IDC_PARAMETER_SLIDER, 90);
    dialog.slide(IDC_PARAMETER_SLIDER, 50);
    EXPECT_EQ(takeGuiLine(), "gui: 0,2,31.6228");
    dialog.enter(IDC_PARAMETER_MINIMUM, "0");
    // Zero has no logarithm, so this minimum greys the box and puts the slider back on the linear
    // scale, where 31.6228 of 1000 is position 3.
    EXPECT_FALSE(dialog.enabled(IDC_LOG_SCALE));
    EXPECT_EQ(dialog.position(IDC_PARAMETER_SLIDER), 3);
    dialog.click(IDC_PAUSE);
    // Pausing sets the parameter called "suspended", at place 1, to 1.
    EXPECT_EQ(takeGuiLine(), "gui: 1,1,1");

    dialog.select(IDC_PARAMETER_LIST, 2);
    EXPECT_EQ(dialog.text(IDC_PARAMETER_TYPE), "double");
    EXPECT_EQ(dialog.text(IDC_PARAMETER_VALUE), "1.23");
    dialog.enter(IDC_PARAMETER_VALUE, "2");
    EXPECT_EQ(takeGuiLine(), "gui: 2,3,2");
    // The range runs from -1 to 3, so 2 lies at (2 + 1) / (3 + 1), or 75 percent.
    EXPECT_EQ(dialog.position(IDC_PARAMETER_SLIDER), 75);

    dialog.select(IDC_PARAMETER_LIST, 3);
    dialog.click(IDC_LOG_SCALE);
    // Sliding to where the slider already stands must give the same value back. For 10 in 1 to 100
    // that is position 50 and 100 to the power of 0.5; a result just below 10, cut off to an
    // integer, would send 9.
    dialog.slide(IDC_PARAMETER_SLIDER, dialog.position(IDC_PARAMETER_SLIDER));
    EXPECT_EQ(takeGuiLine(), "gui: 3,1,10");
    plugin.command(Command::PauseStream);
    EXPECT_FALSE(dialog.checked(IDC_LOG_SCALE)) << "after the server has told its parameters again";
}

TEST_F(StreamDialogs, StreamLinesControlSendsTheFilter) {
    Plugin& plugin = play({server.scene()});
    // A frame whose particles carry two scalars each gives the filter two properties to choose from.
    SceneWriter frame;
    frame.header(1).material(Glowing({1, 0, 0})).rectangle(-1, -1, 1, 1);
    frame.particles(kParticleScalars, 0, Words(0.1, 2 << 8, 9.0, 0.2, Vec3{})).end();
    server.send(frame.bytes());
    ASSERT_TRUE(Shows(plugin, kRed));
    const DialogProbe dialog(plugin, Command::StreamLinesControl);
    EXPECT_THAT(dialog.entries(IDC_FILTER_PROPERTY), ElementsAre("filtering off", "0", "1"));
    // Entry 0 turns the filter off, so entry 2 is property 1. The choice stays in the instance,
    // and no request carries it, until a scene is chosen too.
    dialog.select(IDC_FILTER_PROPERTY, 2);
    EXPECT_EQ(plugin.state().sphereFilterIndex, 1);
    EXPECT_THAT(server.requests().back(), Not(HasSubstr("meta")));
    dialog.select(IDC_FILTER_SCENE, 1);
    dialog.select(IDC_FILTER_COMPARISON, 1);
    dialog.enter(IDC_FILTER_MAXIMUM, "8");
    // Position 250 gives the value 2, a quarter of the way from 0 to the maximum of 8.
    dialog.slide(IDC_FILTER_SLIDER, 250);
    EXPECT_THAT(server.requests().back(), HasSubstr("meta: 2,1,2\r\n"));

    const size_t sent = server.requests().size();
    // Minimum and maximum are now both 8, which leaves no range. The value 3 is still kept in the
    // instance, but nothing is sent to the server.
    dialog.enter(IDC_FILTER_MINIMUM, "8");
    dialog.enter(IDC_FILTER_VALUE, "3");
    EXPECT_EQ(plugin.state().sphereFilterValue, 3);
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(RemoteDialog, ConnectsTwoInstancesWhoseDialogsThenFollowEachOther) {
    Plugin& first = embed();
    Plugin& second = embed();
    const DialogProbe serving(first, Command::RemoteConfiguration), joining(second, Command::RemoteConfiguration);
    const auto clients = [&] { return serving.ask(IDC_CLIENT_LIST, LVM_GETITEMCOUNT); };
    // An empty field, as it occurs in the middle of typing, falls back to port 9090.
    serving.type(IDC_OWN_PORT, "");
    EXPECT_EQ(first.state().remoteState.ownPort, 9090);
    serving.type(IDC_OWN_PORT, "19191");
    // Switched off if it was on, and then on again, so that the server starts with the new port
    // whatever state it was in.
    if (serving.checked(IDC_SERVER_ACTIVE)) serving.click(IDC_SERVER_ACTIVE);
    serving.click(IDC_SERVER_ACTIVE);
    joining.type(IDC_SERVER_LIST, "127.0.0.1 19191");
    joining.click(IDC_CONNECTED);
    ASSERT_TRUE(WaitUntil([&] { return clients() == 1; }));
    EXPECT_THAT(joining.entries(IDC_SERVER_LIST), ElementsAre("127.0.0.1 19191", "localhost 9090"));

    const DialogProbe lights(first, Command::LightingControl), following(second, Command::LightingControl);
    lights.slide(IDC_BACKGROUND_SLIDER, 77);
    EXPECT_TRUE(WaitUntil([&] { return following.text(IDC_BACKGROUND_EDIT) == "77"; }));

    // Choosing another server ends the present connection. Nothing serves port 9090 here, so the
    // next attempt is refused and the box must not stay checked.
    joining.select(IDC_SERVER_LIST, 1);
    EXPECT_FALSE(joining.checked(IDC_CONNECTED));
    EXPECT_TRUE(WaitUntil([&] { return clients() == 0; }));
    joining.click(IDC_CONNECTED);
    EXPECT_EQ(prompts.takeBox().text, "Remote Server localhost refused connection at port 9090.");
    EXPECT_FALSE(joining.checked(IDC_CONNECTED));
}

TEST_F(RemoteDialog, MayLoseItsInstanceUnderAMessageBox) {
    Plugin& plugin = embed();
    const DialogProbe dialog(plugin, Command::RemoteConfiguration);
    // The instance goes away while the dialog's click handler is still waiting for the message
    // box. Once the box returns, the handler must not touch the instance or the dialog again.
    prompts.insideBox = [&] { destroy(plugin); };
    dialog.click(IDC_CONNECTED);
    EXPECT_THAT(prompts.takeBox().text, HasSubstr("refused"));
    EXPECT_FALSE(dialog.isOpen());
}

}  // namespace
}  // namespace korvala::test
