// What all dialogs share, and those for the lights, the cameras, sequences, time sensors and annotations.

#include "command/command_test.h"
#include "support/input.h"
#include "ui/dialogs/recorder.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using Dialogs = CommandTest;

// Several tests run over the whole table, so a dialog entered here is also tested for opening
// once, for Escape and for odd texts. The title must equal the window's text.
const std::pair<Command, const char*> kDialogs[] = {
    {Command::LightingControl, "Lighting Control"},
    {Command::CameraControl, "Camera Control"},
    {Command::SequenceControl, "Sequence Control"},
    {Command::TimeSensorControl, "Time Sensor Control"},
    {Command::Annotations, "Annotations"},
    {Command::StreamingControl, "Streaming Control"},
    {Command::SteeringControl, "Steering Control"},
    {Command::StreamLinesControl, "Stream Lines Control"},
    {Command::RemoteConfiguration, "Remote Configuration"},
    {Command::InfosAndLogs, "Infos and Logs"},
    {Command::SessionControl, "Session Control"},
};

TEST_F(Dialogs, OpenOnceWithoutRecordingAndGoWithTheInstance) {
    Plugin& plugin = showCubes();
    const Recorder recorder(plugin);
    std::vector<DialogProbe> dialogs;
    for (const auto& [command, title] : kDialogs) {
        // The probes are kept, because the second loop compares their windows and the last one
        // asks whether they are gone.
        EXPECT_EQ(WindowText(dialogs.emplace_back(plugin, command).window()), title);
    }
    for (size_t index = 0; index < dialogs.size(); ++index) {
        // Giving the command again has to lead to the window that is already open, not to a second
        // one.
        EXPECT_EQ(DialogProbe(plugin, kDialogs[index].first).window(), dialogs[index].window());
    }
    EXPECT_THAT(recorder.takeLines(), IsEmpty());

    unload();
    for (const DialogProbe& dialog : dialogs) EXPECT_FALSE(dialog.isOpen());
    // A hook that was left behind would now be called in a module that is gone.
    PostMessageA(page(), WM_KEYDOWN, VK_TAB, 0);
    // The key was only posted, so it is WaitUntil that takes it from the queue, and hooks on the
    // queue run then. An empty queue means it went through.
    EXPECT_TRUE(WaitUntil([] { return !MessagesWaiting(); }));
}

TEST_F(Dialogs, TakeTabEnterAndEscapeFromTheBrowsersMessageLoop) {
    Plugin& plugin = showCubes();
    const DialogProbe camera(plugin, Command::CameraControl);
    camera.press(VK_TAB);
    EXPECT_EQ(GetFocus(), camera.item(IDC_CAMERA_NUMBER));
    camera.type(IDC_CAMERA_NUMBER, "3");
    // Typing alone leaves the camera as it is; Enter confirms the number.
    camera.press(VK_RETURN);
    EXPECT_EQ(plugin.state().currentCamera, 3);
    camera.press(VK_TAB);
    EXPECT_EQ(GetFocus(), camera.item(IDC_SUB_CAMERA));

    for (const auto& [command, title] : kDialogs) {
        const DialogProbe dialog(plugin, command);
        dialog.press(VK_ESCAPE);
        // For Annotations the right side is true, so it must still be open; for the others it is
        // false, so the wait ends when they have closed.
        EXPECT_TRUE(WaitUntil([&] { return dialog.isOpen() == (command == Command::Annotations); })) << title;
    }
    // Escape leaves this dialog open, so it is closed as its title bar would do it. The instance
    // must then forget the handle.
    SendMessageA(plugin.state().annotationsDialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(plugin.state().annotationsDialog, nullptr);
}

TEST_F(Dialogs, FollowOtherChangesButNotUnderTheUsersHands) {
    Plugin& plugin = showCubes();
    const DialogProbe dialog(plugin, Command::CameraControl);
    // To enter is to type and confirm, while type leaves the text unconfirmed. The rest of this
    // test turns on that difference.
    dialog.enter(IDC_CAMERA_NUMBER, "3");
    // There are three cameras, so the one after the third is the first.
    plugin.command(Command::NextCamera);
    EXPECT_EQ(dialog.text(IDC_CAMERA_NUMBER), "1");
    dialog.type(IDC_CAMERA_NUMBER, "17");
    // Camera 2 is "Side". The list follows the change at once, while the edit keeps the
    // unconfirmed 17.
    plugin.command(Command::FirstCamera + 1);
    EXPECT_EQ(dialog.text(IDC_CAMERA_NUMBER), "17");
    EXPECT_EQ(dialog.text(IDC_CAMERA_LIST), "Side");

    dialog.drag(IDC_CAMERA_SLIDER, 2);
    EXPECT_EQ(dialog.text(IDC_CAMERA_NUMBER), "2") << "what was never confirmed is dropped";
    runAll({"set camera 3"});
    EXPECT_EQ(dialog.text(IDC_CAMERA_NUMBER), "3");
    // The edit has gone on to 3, but the slider stays at 2, where the drag holds it.
    EXPECT_EQ(dialog.position(IDC_CAMERA_SLIDER), 2);
}

// Whether the dialog is on the screen as it was first seen there, and not behind some other window.
bool IsSeen(const DialogProbe& dialog, const Picture& seen) {
    const Picture now = Capture(dialog.window());
    // Less than a twentieth of the window may differ, under 6000 pixels of a 400 by 300 one. That
    // leaves room for a changed number or a moved focus, but not for a window in front.
    return dialog.isOpen() && now.differences(seen, 8) < now.width * now.height / 20;
}

TEST_F(Dialogs, StayInFrontOfFullScreenAndOutlastIt) {
    Plugin& plugin = showCubes();
    const Picture first = plugin.picture();
    const DialogProbe camera(plugin, Command::CameraControl);
    plugin.settle();
    const Picture cameraSeen = Capture(camera.window());
    plugin.command(Command::FullScreenMono);
    plugin.settle();
    EXPECT_TRUE(IsSeen(camera, cameraSeen)) << "opened before";
    const DialogProbe lighting(plugin, Command::LightingControl);
    // The flags make the call ignore the size of 0 by 0 and the null window, so only the position
    // changes. The picture to compare with is taken after the move.
    SetWindowPos(lighting.window(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    plugin.settle();
    const Picture lightingSeen = Capture(lighting.window());
    // Entry 2 is "Side", as the cameras follow one other entry in the list. Entry 1 below is
    // "Front", which brings back the first picture.
    camera.select(IDC_CAMERA_LIST, 2);
    EXPECT_NE(plugin.picture(), first);

    TypeKey(plugin.view(), VK_END);
    plugin.settle();
    EXPECT_FALSE(plugin.state().fullScreen);
    EXPECT_TRUE(IsSeen(lighting, lightingSeen)) << "opened in full screen";
    EXPECT_EQ(plugin.state().lightingDialog, lighting.window());
    camera.select(IDC_CAMERA_LIST, 1);
    EXPECT_EQ(plugin.picture(), first);
    // Opened in full screen, the dialog must still work on the embedded view after that is gone.
    lighting.click(IDC_BACKGROUND);
    EXPECT_NE(plugin.picture(), first);

    // The same when a window manager closes the full-screen window.
    plugin.command(Command::FullScreenMono);
    const DialogProbe infos(plugin, Command::InfosAndLogs);
    SendMessageA(plugin.view(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(plugin.state().fullScreen);
    EXPECT_TRUE(infos.isOpen());
}

TEST_F(Dialogs, TakeAnyTextInAnyEdit) {
    Plugin& plugin = showSequence(3);
    for (const auto& [command, title] : kDialogs) {
        const DialogProbe dialog(plugin, command);
        for (HWND child = GetWindow(dialog.window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Edits answer WM_GETDLGCODE with this flag, so buttons, sliders and labels are passed
            // over.
            if (!(SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) continue;
            // The long numbers are the two ends of a 32-bit int and one beyond it, 1e999 is too
            // large for a double, and "x%s" would do harm if it were used as a format.
            for (const char* text : {"", "0", "x%s", "-2147483648", "1e999", "99999999999", "2147483647"}) {
                dialog.enter(GetDlgCtrlID(child), text);
            }
        }
        // A flight and a paint make the plug-in use the values that were just entered.
        plugin.command(Command::InterpolateCameras);
        plugin.command(Command::Paint);
        EXPECT_TRUE(dialog.isOpen()) << title;
    }
    EXPECT_LE(plugin.state().currentCamera, 3);
}

TEST_F(Dialogs, LightingControlKeepsSlidersEditsAndPictureTogether) {
    Plugin& plugin = showCubes();
    const PluginInstance& inst = plugin.state();
    const DialogProbe dialog(plugin, Command::LightingControl);
    // Unlike the camera's number, this takes effect while it is typed, without Enter.
    dialog.type(IDC_HEAD_EDIT, "150");
    EXPECT_EQ(dialog.position(IDC_HEAD_SLIDER), 150);
    EXPECT_EQ(inst.headLightIntensity, 150);
    // The azimuth is the position less 180, so 0 gives -180. The elevation slider runs the other
    // way: -30 stands at 180 + 30 = 210.
    dialog.slide(IDC_AZIMUTH_SLIDER, 0);
    EXPECT_EQ(dialog.text(IDC_AZIMUTH_EDIT), "-180");
    dialog.type(IDC_ELEVATION_EDIT, "-30");
    EXPECT_EQ(dialog.position(IDC_ELEVATION_SLIDER), 210);

    // The changes above may have left a paint pending. It has to be over before the check that the
    // background slider asks for none.
    plugin.settle();
    dialog.slide(IDC_BACKGROUND_SLIDER, 0);
    EXPECT_FALSE(inst.paintTimerPending) << "the background is switched off";
    dialog.click(IDC_BACKGROUND);
    EXPECT_EQ(plugin.picture().pixel(2, 2), kBlack);
    // This change comes from outside the dialog, and the box has to follow it.
    plugin.command(Command::HeadLight);
    EXPECT_FALSE(dialog.checked(IDC_HEAD_LIGHT));
}

TEST_F(Dialogs, CameraControlStepsThroughTheFlights) {
    Plugin& plugin = showCubes();
    const PluginInstance& inst = plugin.state();
    const Recorder recorder(plugin);
    const DialogProbe dialog(plugin, Command::CameraControl);
    EXPECT_THAT(dialog.entries(IDC_CAMERA_LIST), ElementsAre(testing::_, "Front", "Side", "Above"));
    dialog.enter(IDC_SUBFRAMES, "20");
    EXPECT_THAT(dialog.range(IDC_CAMERA_SLIDER), Pair(1, 3));
    dialog.click(IDC_INTERPOLATE);
    // Two flights of 20 steps and the last camera make 2 * 20 + 1 = 41 positions.
    EXPECT_THAT(dialog.range(IDC_CAMERA_SLIDER), Pair(1, 41));
    // Position 30 is 29 steps from the start, one flight of 20 and 9 more, hence camera 2 and sub
    // 9 in the recording.
    dialog.slide(IDC_CAMERA_SLIDER, 30);
    dialog.enter(IDC_SUBFRAMES, "5");
    // With 5 steps to a flight the last one is 4, so sub 9 becomes 4. Camera 2 is then 5 + 4 steps
    // from the start, which is position 10.
    EXPECT_EQ(dialog.position(IDC_CAMERA_SLIDER), 10);
    dialog.click(IDC_INTERPOLATE);
    // Up goes to the next camera, from 2 to 3, the number that the refused texts below must leave
    // in place.
    dialog.scroll(IDC_CAMERA_SPIN, SB_LINEUP);
    EXPECT_THAT(recorder.takeLines(),
                ElementsAre("set camera $max_sub 20", "set camera $interpolate 1", "set camera 2", "set camera $sub 9",
                            "set camera $max_sub 5", "set camera $sub 4", "set camera $interpolate 0",
                            "set camera $sub 0", "enumerate camera next"));

    // No steps, as from a page or a command line: the flight jumps, and the camera stays.
    dialog.enter(IDC_SUBFRAMES, "0");
    EXPECT_EQ(inst.maxSubCamera, 0);
    EXPECT_EQ(inst.subCamera, 0);
    EXPECT_THAT(recorder.takeLines(), ElementsAre("set camera $max_sub 0"));
    // 4 is past the last camera, and 4294967297 would turn into 1 if it were cut to 32 bits. "2x"
    // must not pass for 2.
    for (const char* refused : {"4", "-1", "4294967297", "2x", ""}) {
        dialog.enter(IDC_CAMERA_NUMBER, refused);
        EXPECT_EQ(dialog.text(IDC_CAMERA_NUMBER), "3") << refused;
    }
    dialog.click(IDC_CAMERA_STOP);
    dialog.click(IDC_CAMERA_PLAY);
    dialog.click(IDC_CAMERA_PLAY);
    dialog.click(IDC_CAMERA_STOP);
    // The first stop and the second play change nothing, so they are not recorded.
    EXPECT_THAT(recorder.takeLines(), ElementsAre("play camera", "stop camera"));
}

TEST_F(Dialogs, CameraControlSetsDistances) {
    Plugin& plugin = showCubes();
    const DialogProbe dialog(plugin, Command::CameraControl);
    // The rows fit scales that rise slowly and then faster. Near reaches 1 at 800, so 8 gives
    // 0.01, and the last 200 positions lead to 10. Far fits 10 at 500, so 5 gives 0.1, and 750
    // lies halfway from 10 to 100 at 55. Focal fits 1 at 500, so 499 gives 0.998.
    const struct {
        int slider, position, edit;
        const char* shown;
    } cases[] = {
        {IDC_NEAR_SLIDER, 8, IDC_NEAR_EDIT, "0.01"},     {IDC_NEAR_SLIDER, 800, IDC_NEAR_EDIT, "1"},
        {IDC_NEAR_SLIDER, 1000, IDC_NEAR_EDIT, "10"},    {IDC_FAR_SLIDER, 5, IDC_FAR_EDIT, "0.1"},
        {IDC_FAR_SLIDER, 750, IDC_FAR_EDIT, "55"},       {IDC_FOCAL_SLIDER, 499, IDC_FOCAL_EDIT, "0.998"},
        {IDC_FOCAL_SLIDER, 1000, IDC_FOCAL_EDIT, "100"},
    };
    for (const auto& [slider, position, edit, shown] : cases) {
        dialog.slide(slider, position);
        EXPECT_EQ(dialog.text(edit), shown);
    }
    EXPECT_EQ(get("camera $focal_distance"), "100.000000");

    const Recorder recorder(plugin);
    // The second 0.05 changes nothing and the empty text is no number, so only the first is
    // recorded.
    for (const char* text : {"0.05", "0.05", ""}) dialog.enter(IDC_NEAR_EDIT, text);
    dialog.enter(IDC_EYE_DISTANCE, "7.5");
    // No float is exactly 0.05. The recording writes out the nearest one in enough digits to read
    // the same float back.
    EXPECT_THAT(recorder.takeLines(),
                ElementsAre("set camera $near_distance 0.0500000007450580596923828", "set view $eye_distance 7.5"));
}

TEST_F(Dialogs, SequenceControlLoadsFrames) {
    Plugin& plugin = showSequence(5);
    const StreamBuffer& sequence = plugin.state().streams[1];
    // A frame asked for while another is on its way is dropped, as the end of this test shows, so
    // the steps that need their frame wait here first.
    const auto arrived = [&] { return WaitUntil([&] { return !sequence.requestPending; }); };
    const Recorder recorder(plugin);
    const DialogProbe dialog(plugin, Command::SequenceControl);
    ASSERT_TRUE(arrived());
    dialog.slide(IDC_FRAME_SLIDER, 4);
    EXPECT_EQ(requests.back().url, UrlOf("frame4.qsf"));
    ASSERT_TRUE(arrived());
    // Down goes to the previous frame, from 4 to 3.
    dialog.scroll(IDC_FRAME_SPIN, SB_LINEDOWN);
    EXPECT_EQ(dialog.position(IDC_FRAME_SLIDER), 3);
    ASSERT_TRUE(arrived());
    // An empty text leads to the first frame, and is recorded as going to the beginning.
    dialog.enter(IDC_CURRENT_FRAME, "");
    EXPECT_EQ(dialog.text(IDC_CURRENT_FRAME), "1");
    // More than 16 bits can hold: cut to those, 70000 would be 4464.
    dialog.enter(IDC_LAST_FRAME, "70000");
    EXPECT_THAT(dialog.range(IDC_FRAME_SLIDER), Pair(1, 70000));
    dialog.type(IDC_SEQUENCE_SPEED, "2.5");
    // The speed is read at each typed character, so "2", "2." and "2.5" give three lines.
    EXPECT_THAT(recorder.takeLines(),
                ElementsAre("set sequence $frame 4", "enumerate sequence previous", "enumerate sequence begin",
                            "set sequence $to 70000", "set sequence $fps 2.000000", "set sequence $fps 2.000000",
                            "set sequence $fps 2.500000"));

    dialog.slide(IDC_FRAME_SLIDER, 2);
    // No wait comes before this, so a request is still pending. The slider has to return to the
    // current frame instead of staying at 5.
    dialog.slide(IDC_FRAME_SLIDER, 5);
    EXPECT_EQ(dialog.position(IDC_FRAME_SLIDER), sequence.currentFrame) << "after a request that was dropped";
}

TEST_F(Dialogs, TimeSensorControlMovesAndFollowsTheTime) {
    SceneWriter scene;
    // The interpolator writes into the transform's translation. Its place is taken right after the
    // push, while the transform is still the last record.
    const uint32_t target = scene.header().pushTransform({.translation = Vec3{}}).lastPayloadWord(0);
    scene.material(Glowing({1, 0, 0})).rectangle(-1, -1, 1, 1).popTransform();
    const uint32_t route = scene.vectorInterpolator(target, {{0, {-3, 0, 0}}, {1, {3, 0, 0}}}).lastRecord();
    Plugin& plugin = show(scene.timeSensor(0, 0.4f, true, {route}).bytes());
    plugin.settle();

    const DialogProbe dialog(plugin, Command::TimeSensorControl);
    // Half of the slider's 1000 is half of 0.4 seconds. At 0.2 the rectangle is midway from -3 to
    // 3, in the centre of the picture.
    dialog.slide(IDC_TIME_SLIDER, 500);
    EXPECT_EQ(plugin.picture().center(), kRed);
    EXPECT_EQ(dialog.text(IDC_CURRENT_TIME), "0.2");
    dialog.press(VK_RIGHT);
    EXPECT_TRUE(dialog.isOpen()) << "a key on the slider is no Enter or Esc of the dialog";
    // One step is a thousandth of the cycle, 0.0004 seconds, so position 501 is 0.2004.
    EXPECT_EQ(dialog.text(IDC_CURRENT_TIME), "0.2004");
    // The sensor was written as looping. With that switched off, playing stops at the end and the
    // slider stays at 1000.
    dialog.click(IDC_LOOP_TIME);
    dialog.click(IDC_PLAY);
    ASSERT_TRUE(WaitUntil([&] { return dialog.position(IDC_TIME_SLIDER) == 1000; }));
    EXPECT_GT(plugin.picture().bounds().left, 140);
    dialog.click(IDC_TO_START);
    EXPECT_EQ(dialog.text(IDC_CURRENT_TIME), "0");
}

TEST_F(Dialogs, AnnotationsRebuildsTheLabelAtEveryInput) {
    configure("maxTool: 24\n");
    Plugin& plugin = showCubes({{"TOOLSON", "15"}});
    const Picture plain = plugin.picture();
    const DialogProbe dialog(plugin, Command::Annotations);
    dialog.type(IDC_ANNOTATION_TEXT, "Hot");
    EXPECT_NE(plugin.picture(), plain);
    SendMessageA(dialog.window(), WM_COMMAND, IDC_REMOVE, 0);
    EXPECT_EQ(plugin.picture(), plain);

    dialog.select(IDC_ANNOTATION_ID, 7);
    dialog.type(IDC_ANNOTATION_TEXT, "Hot");
    dialog.select(IDC_FONT, 2);
    dialog.select(IDC_COLOUR, 1);
    dialog.type(IDC_HOLD_TIME, "5");
    for (const int box : {IDC_HOLD, IDC_BOLD, IDC_OUTLINE, IDC_ATTACH, IDC_FRONT_FACE_ONLY}) dialog.click(box);
    // Recording starts only now, so the single character typed next gives a single line.
    const Recorder recorder(plugin);
    dialog.type(IDC_TEXT_SIZE, "0");
    EXPECT_EQ(dialog.text(IDC_TEXT_SIZE), "4");
    // Font 2 and size 4 come first after the leading 6, and then 9, which is 1 for bold and 8 for
    // outline. The last three numbers are the orange chosen as colour 1.
    EXPECT_THAT(recorder.takeLines(), ElementsAre("tag 1 7 Hot\t6 2 4 9 6 1.000000 0.500000 0.000000"));
}

TEST_F(Dialogs, AnnotationsShowsTheChosenLabelAndChangesItOnlyWhenEdited) {
    configure("maxTool: 24\n");
    Plugin& plugin = showCubes({{"TOOLSON", "15"}});
    // The label is set before the dialog opens and the recorder starts, so the dialog has to read
    // it from the instance.
    runAll({"tag 1 0 Hello\t0 1 8 1 0 1.000000 0.500000 0.000000"});
    const Picture labelled = plugin.picture();
    const Recorder recorder(plugin);
    const DialogProbe dialog(plugin, Command::Annotations);
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (const int control : {IDC_ANNOTATION_TEXT, IDC_FONT, IDC_COLOUR, IDC_TEXT_SIZE}) {
            texts.push_back(dialog.text(control));
        }
        for (const int box : {IDC_BOLD, IDC_OUTLINE, IDC_HOLD}) texts.push_back(dialog.checked(box) ? "on" : "off");
        return texts;
    };
    EXPECT_THAT(shown(), ElementsAre("Hello", "Sans", "Orange", "8", "on", "off", "off"));
    dialog.select(IDC_ANNOTATION_ID, 3);
    // The defaults have to show here, not what slot 0 left in the controls.
    EXPECT_THAT(shown(), ElementsAre("", "Serif", "Gray", "8", "off", "off", "off")) << "a slot that was never set";
    dialog.select(IDC_ANNOTATION_ID, 0);
    EXPECT_EQ(dialog.text(IDC_ANNOTATION_TEXT), "Hello");
    // Escape does not close this dialog, so the same probe goes on below. Looking through the
    // slots must have changed and recorded nothing.
    dialog.press(VK_ESCAPE);
    EXPECT_EQ(plugin.picture(), labelled);
    EXPECT_THAT(recorder.takeLines(), IsEmpty());

    dialog.click(IDC_OUTLINE);
    // Only the style differs from the label set above: bold was 1, and outline adds 8.
    EXPECT_THAT(recorder.takeLines(), ElementsAre("tag 1 0 Hello\t0 1 8 9 0 1.000000 0.500000 0.000000"));
    EXPECT_NE(plugin.picture(), labelled);
}

TEST_F(Dialogs, InfosAndLogsDescribesTheSceneAndKeepsLoggingWhenFull) {
    Plugin& plugin = showCubes();
    const DialogProbe dialog(plugin, Command::InfosAndLogs);
    EXPECT_EQ(dialog.text(IDC_LOCATION), UrlOf("scene.qsf"));
    EXPECT_EQ(dialog.text(IDC_BYTES), std::to_string(CubesAndCameras().size()));
    EXPECT_EQ(dialog.text(IDC_VISUAL), "OpenGL, DoubleBuffered, TrueColor, 24 bit");
    EXPECT_THAT(dialog.text(IDC_RENDERING), testing::EndsWith(" Mbit/s)"));
    EXPECT_NE(dialog.text(IDC_PRIMITIVES), "0");

    // The pane has room for two of these. Each line of the language logs two, of some 110 characters together.
    const auto logMuch = [&] {
        const std::string before = dialog.text(IDC_LOG_MESSAGES);
        // This stands for text a user has selected. New lines written over the selection would
        // replace the first five characters, and the comparison with the first round would fail.
        SendMessageA(dialog.item(IDC_LOG_MESSAGES), EM_SETSEL, 0, 5);
        // 110 rounds of some 110 characters make about 12000 for each call.
        for (int line = 0; line < 110; ++line) runAll({"set collaboration $server_enabled 1"});
        runAll({"set collaboration $server_enabled 0"});
        // The length may also shrink, when old text goes to make room, so a change either way
        // counts. The sizes are signed to let the difference be negative.
        EXPECT_TRUE(
            WaitUntil([&] { return std::abs(std::ssize(dialog.text(IDC_LOG_MESSAGES)) - std::ssize(before)) > 1000; }));
        return dialog.text(IDC_LOG_MESSAGES);
    };
    const std::string first = logMuch();
    EXPECT_THAT(logMuch(), testing::StartsWith(first));
    // The third round no longer fits, so the oldest lines have to go while the newest, the stop of
    // the server, is still added.
    const std::string third = logMuch();
    EXPECT_THAT(third, testing::Not(testing::StartsWith(first)));
    EXPECT_THAT(third, testing::HasSubstr(": Remote Server stopped\r\n"));
}

TEST_F(Dialogs, SessionControlBrowsesForFilesAndRunsATypedLine) {
    Plugin& plugin = showCubes();
    const DialogProbe dialog(plugin, Command::SessionControl);
    // The dialog comes up during the click, so its answer is set beforehand.
    prompts.answerFileDialog("tour.kss");
    dialog.click(IDC_RECORD_BROWSE);
    EXPECT_THAT(dialog.text(IDC_RECORD_FILE), testing::EndsWith("\\tour.kss"));
    dialog.click(IDC_RECORD);
    EXPECT_EQ(dialog.text(IDC_RECORD_STATE), "recording");

    // The second line has 412 characters and must be refused as a whole. Cut short, it would still
    // read as "set camera 3". The empty string added to the first makes both the same type, which
    // the list needs.
    for (const std::string& line : {"set camera 2" + std::string(), "set camera 3" + std::string(400, ' ')}) {
        SetWindowTextA(dialog.item(IDC_COMMAND_LINE), line.c_str());
        SendMessageA(dialog.window(), WM_COMMAND, IDC_RUN_LINE, 0);
    }
    EXPECT_EQ(plugin.state().currentCamera, 2);

    // With "Video In" checked, loading arms nothing that play could start.
    WriteText("back.kss", "0: Pre: set camera 1\n");
    dialog.type(IDC_REPLAY_FILE, "back.kss");
    dialog.click(IDC_REPLAY_LOAD);
    dialog.click(IDC_REPLAY_PLAY);
    EXPECT_EQ(plugin.state().session.replayState, ReplayState::Idle);
    EXPECT_FALSE(plugin.state().session.replayThread.handle);
    // This click takes the check mark away, so the same load and play now run the file.
    dialog.click(IDC_VIDEO_IN);
    dialog.click(IDC_REPLAY_LOAD);
    dialog.click(IDC_REPLAY_PLAY);
    // The camera is still 2 from the typed line, so reaching 1 proves that the replay ran. It does
    // not happen within the click, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return plugin.state().currentCamera == 1; }));
}

}  // namespace
}  // namespace korvala::test
