/*
 * Checks the pictures, picture series and videos that the plugin saves, by reading the files back
 * and comparing pixels. The scenes for cameras and sequences show one of three colours in the
 * upper half and white below, so two pixels tell which camera or frame was saved and whether it is
 * upright. A test answers the file dialog or runs a command line, waits for the plugin's state or
 * for the video's end code, and then reads the files. These are found in the current directory by
 * extension, so leftovers of an earlier step would be counted.
 */
#include "command/tiff_export.h"
#include "instance/commands.h"
#include "instance/instance.h"
#include "instance/text.h"
#include "resources/dialog_ids.h"
#include "scene_writer/scene_writer.h"
#include "support/command_line.h"
#include "support/plugin_test.h"
#include "support/viewer.h"

namespace korvala::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr Pixel kColours[] = {kRed, kGreen, kBlue};

Rgb ToRgb(Pixel pixel) {
    return {pixel.red / 255.0f, pixel.green / 255.0f, pixel.blue / 255.0f};
}

// Camera k sees a wall of colour k that fills the upper half of its picture.
std::string ThreeCameras() {
    SceneWriter scene;
    scene.header();
    // Neighbouring walls touch: wall 0 spans x from -50 to 50 and wall 1 from 50 to 150. Half way
    // between the first two cameras, at x = 50, the view is therefore red on the left and green on
    // the right.
    for (int k = 0; k < 3; ++k) scene.camera({.position = {k * 100.0f, 0, 10}});
    for (int k = 0; k < 3; ++k)
        scene.material(Glowing(ToRgb(kColours[k]))).rectangle(k * 100 - 50, 0, k * 100 + 50, 50);
    return scene.bytes();
}

std::vector<std::string> Files(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// The decoder writes a frame as a grey image: whole macroblocks of luma above the two chroma planes, side by side.
Picture FromPlanes(const std::string& pgm) {
    TextReader in(pgm);
    in.word();
    const int width = *in.integer();
    // The file's height covers luma and chroma, one and a half times the picture: 312 rows hold a
    // picture of 208.
    const int height = *in.integer() * 2 / 3;
    const std::string_view planes = std::string_view(pgm).substr(pgm.size() - width * height * 3 / 2);
    const auto at = [&](int x, int y) { return static_cast<uint8_t>(planes[y * width + x]); };
    // Adding 0.5 rounds to the nearest value. The clamp comes before the cast, as converting a
    // double outside the range of the type is undefined.
    const auto byte = [](double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); };
    Picture picture{width, height};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double luma = 1.164 * (at(x, y) - 16);
            // The chroma planes have half the resolution and share their rows, blue on the left.
            // With a width of 208, pixel (100, 50) takes blue from column 50 and red from column
            // (208 + 100) / 2 = 154, both 25 rows below the luma.
            const int blue = at(x / 2, height + y / 2) - 128, red = at((width + x) / 2, height + y / 2) - 128;
            picture.pixels.push_back(
                {byte(luma + 1.596 * red), byte(luma - 0.392 * blue - 0.813 * red), byte(luma + 2.017 * blue)});
        }
    }
    return picture;
}

// The two points suit a picture of 200 by 200, one in each half. The tolerance of 5 leaves room
// for the loss in video coding.
void ExpectColoursOverWhite(const std::vector<Picture>& frames) {
    ASSERT_EQ(frames.size(), std::size(kColours));
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_THAT(frames[k].pixel(100, 50), IsNear(kColours[k], 5)) << "frame " << k;
        EXPECT_THAT(frames[k].pixel(100, 150), IsNear(kWhite, 5)) << "frame " << k;
    }
}

std::vector<Picture> LoadPictures(const std::vector<std::string>& files) {
    std::vector<Picture> pictures;
    for (const std::string& file : files) pictures.push_back(LoadPicture(file));
    return pictures;
}

class Export : public PluginTest {
protected:
    void save(Plugin& plugin, Command command, const std::string& name) {
        prompts.answerFileDialog(name);
        plugin.command(command);
    }

    // Frames 1 to 3 in the three colours; more are announced than there are when `last` is above 3.
    Plugin& showSequence(int last = 3) {
        for (int k = 0; k < 3; ++k) {
            serve(Format("f%d.qsf", k + 1),
                  SceneWriter().header().material(Glowing(ToRgb(kColours[k]))).rectangle(-50, 0, 50, 50).bytes());
        }
        // The document itself is empty, so colour can come only from the frames. Format turns %%
        // into a single %, which leaves "f%d.qsf;1-3" for the plugin to fill in.
        Plugin& plugin = show(SceneWriter().header().bytes(), {{"SEQUENCE", Format("f%%d.qsf;1-%d", last)}});
        EXPECT_TRUE(WaitUntil([&] { return plugin.state().streams[1].length > 0; }));
        plugin.settle();
        return plugin;
    }

    // Waits for the video's end code, and returns its frames as an outside decoder sees them.
    std::vector<Picture> decode(const std::string& video, std::chrono::seconds deadline = kDeadline) {
        // The length 4 is given because the code begins with zero bytes, at which a plain literal
        // would end. Until the code is there, the video may still be growing.
        EXPECT_TRUE(WaitUntil(
            [&] { return fs::exists(video) && ReadText(video).ends_with(std::string("\0\0\1\xB7", 4)); }, deadline));
        // Pictures of a video decoded earlier would otherwise be counted as frames of this one.
        Shell("rm -f *.pgm && mpeg2dec -o pgm " + video);
        std::vector<Picture> frames;
        // Frames are loaded by number, not in the order of Files, which would put 10.pgm before
        // 2.pgm.
        for (size_t i = 0; i < Files(".pgm").size(); ++i) frames.push_back(FromPlanes(ReadText(Format("%zu.pgm", i))));
        return frames;
    }
};

// An odd width makes rows of 303 bytes at three bytes a pixel, not a multiple of four, so a
// mistake in row padding would show in the comparison. The %s and %n must reach the file name
// untouched; %03d alone becomes the number of the shot.
TEST_F(Export, ATiffHoldsThePictureOnScreenAndItsNameIsNoFormat) {
    Plugin& plugin = show(ReadBytes("samples/molecule.qsf"), {{"WIDTH", "101"}, {"HEIGHT", "77"}});
    plugin.settle();
    for (int shot = 0; shot < 2; ++shot) {
        save(plugin, Command::SaveTiffImage, "%s%n-%03d.tif");
        plugin.settle();
    }
    plugin.command(Command::Paint);

    ASSERT_THAT(Files(".tif"), ElementsAre("%s%n-001.tif", "%s%n-002.tif"));
    fs::rename("%s%n-002.tif", "shot.tif");
    EXPECT_EQ(LoadPicture("shot.tif"), plugin.picture());
    EXPECT_THAT(Shell("tiffinfo shot.tif"),
                AllOf(HasSubstr("LZW"), HasSubstr("Software: Korvala 1.8"), HasSubstr(UrlOf("scene.qsf"))));
    EXPECT_THAT(prompts.fileDialogTitles, Each("TIFF Image"));
}

TEST_F(Export, ATiffNameFollowsPrintfRules) {
    Plugin& plugin = show(ThreeCameras());
    plugin.settle();
    ASSERT_EQ(run(plugin, "save x tiff_frame h%%%d.tif").result, 0);
    plugin.settle();
    EXPECT_THAT(Files(".tif"), ElementsAre(MatchesRegex("h%\\d+\\.tif")));
}

TEST_F(Export, ATiffOfOldStyleStereoHoldsBothEyesAsTheyAreShown) {
    configure("stereoOldStyle: 1\nstereoHeight: 500\nstereoOffset: 512\n");
    Plugin& plugin = show(ReadBytes("samples/molecule.qsf"));
    plugin.settle();
    plugin.command(Command::FullScreenStereo);
    save(plugin, Command::SaveTiffImage, "stereo.tif");
    const Picture screen = plugin.picture();
    ASSERT_EQ(screen.height, 1024);
    EXPECT_EQ(LoadPicture("stereo.tif"), screen);
}

TEST_F(Export, AFileThatCannotBeWrittenIsReported) {
    Plugin& plugin = show(ThreeCameras());
    ASSERT_EQ(run(plugin, "save view tiff_frame no such folder\\a.tif").result, 0);
    EXPECT_EQ(prompts.takeBox().text, "Save TIFF:\nOpen Error on\n\"no such folder\\a.tif\"");
}

// Two steps from each camera to the next give 2 * 2 + 1 = 5 pictures, with the cameras themselves
// at 0, 2 and 4.
TEST_F(Export, AFlightIsSavedStepByStepAndEndsWithThePlayer) {
    Plugin& plugin = show(ThreeCameras(), {{"INTERPOLATE"}, {"MAXSUBCAMERA", "2"}});
    plugin.settle();
    save(plugin, Command::SaveTiffCameras, "c%d.tif");
    ASSERT_TRUE(WaitUntil([&] { return !plugin.state().playCameras; }));
    plugin.command(Command::Paint);

    ASSERT_THAT(Files(".tif"), ElementsAre("c0.tif", "c1.tif", "c2.tif", "c3.tif", "c4.tif"));
    ExpectColoursOverWhite(LoadPictures({"c0.tif", "c2.tif", "c4.tif"}));
    const Picture halfway = LoadPicture("c1.tif");
    EXPECT_EQ(halfway.pixel(50, 50), kRed) << "no later paint has taken its number";
    EXPECT_EQ(halfway.pixel(150, 50), kGreen);
}

TEST_F(Export, ASequenceIsSavedFrameByFrame) {
    Plugin& plugin = showSequence();
    save(plugin, Command::SaveTiffSequence, "s%d.tif");
    ASSERT_TRUE(WaitUntil([&] { return !plugin.state().playSequence; }));
    plugin.command(Command::Paint);
    ExpectColoursOverWhite(LoadPictures(Files(".tif")));
}

TEST(FramePattern, OnlyTheFileNameHasDigits) {
    // Stars or zeros at the end of the name give the number of digits, and without them it is 4.
    // Digits elsewhere stay in the prefix, as in v10-**, and so do digits and dots of a folder. A
    // name without an extension gets .tif.
    const std::tuple<const char*, const char*, int, const char*> cases[] = {
        {"shot***.tif", "shot", 3, ".tif"},
        {"shot00.tiff", "shot", 2, ".tiff"},
        {"v10-**.tif", "v10-", 2, ".tif"},
        {"shot.x.tif", "shot.x", 4, ".tif"},
        {"C:\\run01\\a.tif", "C:\\run01\\a", 4, ".tif"},
        {"C:\\run.0/shot", "C:\\run.0/shot", 4, ".tif"},
    };
    for (const auto& [name, prefix, digits, suffix] : cases) {
        const auto inst = std::make_unique<PluginInstance>(kStreamedMimeType);
        ASSERT_TRUE(SaveTiffAnimation(inst.get(), name));
        const StreamClientState& client = inst->streamClient;
        EXPECT_THAT(std::tie(client.framePrefix, client.frameDigits, client.frameSuffix),
                    FieldsAre(prefix, digits, suffix));
    }
}

// The second video starts after decode has seen the end of the first, since a video is refused
// while another runs. White at row 150 shows that no frame is upside down.
TEST_F(Export, VideosHoldEveryCameraOrFrameTheRightWayUp) {
    Plugin& cameras = show(ThreeCameras());
    cameras.settle();
    save(cameras, Command::SaveMpegCameras, "cameras.mpg");
    ExpectColoursOverWhite(decode("cameras.mpg"));

    Plugin& sequence = showSequence();
    save(sequence, Command::SaveMpegSequence, "sequence.mpg");
    ExpectColoursOverWhite(decode("sequence.mpg"));
}

TEST_F(Export, ALoopingFlightReturnsToItsStartAndFramesAreGammaCorrected) {
    Plugin& plugin = show(ThreeCameras(), {{"INTERPOLATE"}, {"LOOP"}, {"MAXSUBCAMERA", "4"}, {"BGCOLOR", "#808080"}});
    plugin.settle();
    save(plugin, Command::SaveMpegCameras, "loop.mpg");
    const std::vector<Picture> frames = decode("loop.mpg");
    // The way back to the start is a third leg, so there are 3 * 4 = 12 frames, and the start is
    // not repeated at the end. Frame 8 is the third camera. Frame 11 is three quarters of the way
    // from x = 200 to 0, near x = 50, where the left half is red.
    ASSERT_EQ(frames.size(), 12u);
    // The background of 128 must come out near 170, which is 255 * (128 / 255) ^ (1 / 1.7).
    EXPECT_THAT(frames[0].pixel(100, 150), IsNear({170, 170, 170}));
    EXPECT_THAT(frames[8].pixel(100, 50), IsNear(kBlue, 5));
    EXPECT_THAT(frames[11].pixel(20, 50), IsNear(kRed, 5));
}

TEST_F(Export, AVideoGoesOnAtItsOwnSizeWhenTheWindowIsResizedOrGoesToTheFullScreen) {
    const std::function<void(Plugin&)> interruptions[] = {
        [&](Plugin& plugin) { plugin.place(page(), 0, 0, 161, 120); },
        [&](Plugin& plugin) {
            plugin.command(Command::FullScreenMono);
            // The flight has reached step 20 before this; waiting for step 30 lets frames fall due
            // on the full screen before the window comes back.
            ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera >= 30; }));
            plugin.command(Command::EmbeddedMono);
        },
    };
    for (const auto& interrupt : interruptions) {
        Plugin& plugin =
            show(ThreeCameras(), {{"WIDTH", "160"}, {"HEIGHT", "120"}, {"INTERPOLATE"}, {"MAXSUBCAMERA", "60"}});
        plugin.settle();
        // The first round leaves a finished video of this name, whose end code would end the wait
        // in decode at once.
        fs::remove("resized.mpg");
        ASSERT_EQ(run(plugin, "save x mpeg_viewpoints resized.mpg").result, 0);
        ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera >= 20; }));
        interrupt(plugin);
        const std::vector<Picture> frames = decode("resized.mpg");
        ASSERT_EQ(frames.size(), 121u);
        EXPECT_THAT(frames[120].pixel(80, 30), IsNear(kBlue, 5)) << "the last camera, scaled to the video";
        EXPECT_THAT(prompts.takeBoxes(), IsEmpty());
        destroy(plugin);
    }
}

TEST_F(Export, ATiffFlightKeepsEveryStepThroughAResizeAndTheFullScreen) {
    Plugin& plugin =
        show(ThreeCameras(), {{"WIDTH", "160"}, {"HEIGHT", "120"}, {"INTERPOLATE"}, {"MAXSUBCAMERA", "20"}});
    plugin.settle();
    ASSERT_EQ(run(plugin, "save x tiff_viewpoints t%03d.tif").result, 0);
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera >= 5; }));
    plugin.place(page(), 0, 0, 161, 120);
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera >= 12; }));
    plugin.command(Command::FullScreenMono);
    // subCamera counts anew on each leg. Without the camera's number this wait would end on the
    // first leg, already at step 12.
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().currentCamera == 2 && plugin.state().subCamera >= 5; }));
    plugin.command(Command::EmbeddedMono);
    ASSERT_TRUE(WaitUntil([&] { return !plugin.state().playCameras; }));
    plugin.settle();
    std::vector<std::string> steps;
    for (int step = 0; step <= 40; ++step) steps.push_back(Format("t%03d.tif", step));
    EXPECT_EQ(Files(".tif"), steps);
}

TEST_F(Export, AVideoEndsWithItsInstance) {
    // With 100000 steps the flight does not reach its end during the test. Destroying the instance
    // has to complete the file with the end code, or decode would wait until its deadline.
    Plugin& plugin = show(ThreeCameras(), {{"INTERPOLATE"}, {"MAXSUBCAMERA", "100000"}});
    plugin.settle();
    save(plugin, Command::SaveMpegCameras, "cut.mpg");
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().subCamera == 2; }));
    destroy(plugin);
    EXPECT_THAT(decode("cut.mpg").size(), AllOf(Ge(2u), Le(3u)));
}

TEST_F(Export, AVideoIsRefusedWithNothingToEncodeWhileAnotherRunsOrWithoutAnEncoder) {
    Plugin& plugin = show(ThreeCameras());
    plugin.settle();
    EXPECT_EQ(RunLine(module(), "save x mpeg_animation none.mpg").result, -1);
    EXPECT_EQ(RunLine(module(), "save x mpeg_viewpoints " + std::string(256, 'a')).result, -1);
    EXPECT_EQ(RunLine(module(), "save x mpeg_viewpoints first.mpg").result, 0);
    EXPECT_EQ(RunLine(module(), "save x mpeg_viewpoints second.mpg").result, -1);
    EXPECT_EQ(decode("first.mpg").size(), 3u);

    // The plugin is unloaded before the encoder goes, so that the next load has to look for it
    // again.
    unload();
    Shell("rm bbmpeg.dll");  // a link, which Wine would follow
    show(ThreeCameras()).settle();
    EXPECT_EQ(RunLine(module(), "save x mpeg_viewpoints third.mpg").result, -1);
    EXPECT_THAT(Files(".mpg"), ElementsAre("first.mpg"));
}

TEST_F(Export, AVideoIsGreyedOnlyWithoutAnEncoderAndSaysInOneBoxWhyItCannotStart) {
    // Sends the command even when its item is greyed, and returns the text of each box, so one
    // expectation covers both the wording and the number of boxes.
    const auto refusal = [&](Plugin& plugin, Command command, const char* item, bool greyed) {
        EXPECT_EQ(menu(plugin).at({"Content", "Save As", item}).enabled, !greyed) << item;
        plugin.command(command);
        std::vector<std::string> texts;
        for (const MessageBoxText& box : prompts.takeBoxes()) texts.push_back(box.text);
        return texts;
    };
    Plugin& still = show(SceneWriter().header().material(Glowing({1, 0, 0})).cube({1, 1, 1}).bytes());
    EXPECT_THAT(refusal(still, Command::SaveMpegCameras, "MPEG Camera Sequence...", false),
                ElementsAre("The scene has no cameras to make a video of."));

    Plugin& cameras = show(ThreeCameras(), {{"INTERPOLATE"}, {"MAXSUBCAMERA", "100000"}});
    cameras.settle();
    save(cameras, Command::SaveMpegCameras, "long.mpg");
    Plugin& sequence = showSequence();
    EXPECT_THAT(refusal(sequence, Command::SaveMpegSequence, "MPEG Scene Sequence...", false),
                ElementsAre("A video is being made. Another can start when it is done."));
    destroy(cameras);

    unload();
    Shell("rm bbmpeg.dll");  // a link, which Wine would follow
    Plugin& withoutEncoder = show(ThreeCameras());
    EXPECT_THAT(refusal(withoutEncoder, Command::SaveMpegCameras, "MPEG Camera Sequence...", true),
                ElementsAre("Videos need the MPEG encoder bbmpeg.dll, which is not installed."));
    // One title in the whole test: a refused command must give its reason before it asks for a
    // file name.
    EXPECT_THAT(prompts.fileDialogTitles, ElementsAre("MPEG Video"));
    EXPECT_THAT(Files(".mpg"), ElementsAre("long.mpg"));
}

TEST_F(Export, TheViewerRendersAFrameAndAVideoWithNobodyAtTheScreen) {
    WriteText("cameras.qsf", ThreeCameras());
    // The commands run before the exit. Cameras count from 1 here, so camera 2 is the green one,
    // and 200 by 200 fits the points that ExpectColoursOverWhite looks at.
    const ViewerProcess viewer(R"(--command "set camera 2" --command "save x tiff_frame green.tif" )"
                               R"(--command "save x mpeg_viewpoints all.mpg" --exit cameras.qsf WIDTH=200 HEIGHT=200)");
    ASSERT_EQ(viewer.waitForExit(), 0u) << viewer.output();
    EXPECT_EQ(LoadPicture("green.tif").pixel(100, 50), kGreen);
    ExpectColoursOverWhite(decode("all.mpg"));
}

TEST_F(Export, AVideoEndsWhenAFrameNeverArrivesAndSaysSo) {
    // Frame 4 is announced but its request is kept waiting, so the plugin has to give up on it by
    // itself. That takes time, hence the separate deadline for decode.
    hold("f4.qsf");
    Plugin& plugin = showSequence(4);
    plugin.command(Command::InfosAndLogs);
    save(plugin, Command::SaveMpegSequence, "short.mpg");
    ExpectColoursOverWhite(decode("short.mpg", std::chrono::seconds(40)));
    const std::string text =
        "The video \"" + fs::absolute("short.mpg").string() + "\" has ended early: 3 of its 4 frames were written.";
    EXPECT_EQ(prompts.takeBox().text, text);
    const HWND log = GetDlgItem(plugin.state().infosLogsDialog, IDC_LOG_MESSAGES);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(log).ends_with(text + "\r\n"); }));
}

}  // namespace
}  // namespace korvala::test
