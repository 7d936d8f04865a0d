/*
 * Checks what the plugin reports in words: its HTML pages on configuration and measurements, the
 * saved measurement file and the status lines. Pages, boxes and status lines are collected in
 * lists by the test's surroundings and compared there. Expected values follow from the scene shown
 * or from a measurement log that SetLog plants in the plugin's state. Reports are asked for by
 * menu command in some places and by command line in others.
 */
#include "command/command_test.h"
#include "instance/commands.h"

namespace korvala::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Information : public CommandTest {
protected:
    std::string page(Plugin& plugin, Command command, const std::string& window) {
        pages.clear();
        plugin.command(command);
        // Without exactly one page the text returned holds none of the fragments a caller looks
        // for, so the caller fails instead of reading past the list.
        if (pages.size() != 1) return "no page";
        EXPECT_EQ(pages[0].target, window);
        EXPECT_EQ(pages[0].type, "text/html");
        WriteText(window + ".html", pages[0].text);
        return pages[0].text;
    }

    // The clock writes the ticks, so no outside path gives a log of chosen times, such as one across the clock's wrap.
    static void SetLog(Plugin& plugin, std::initializer_list<MeasurementEvent> events) {
        // Overwrites the log from its first entry; entries past the new count keep their old
        // content. There may be no more events than the array has room for.
        std::ranges::copy(events, plugin.state().measurementLog.begin());
        plugin.state().measurementCount = static_cast<int>(events.size());
    }
};

TEST_F(Information, TheConfigurationPageTellsOfSettingsAndSceneWithAllTextsEscaped) {
    configure("textureMode: 2\nlogiDevice: <i>\nmonitorProfile: <i>\ndualHead: 1\n");
    serve("<i>.png", Shell("convert -size 4x2 xc:red png24:-"));
    hold("missing.png");
    SceneWriter scene;
    // The default camera is listed as number 1, so these two become 2 and 3, although the page
    // counts 2 cameras.
    scene.header().cameraName("<i>\"A\" & B").camera(LookAt({0, 0, 8}, {})).cameraName("").orthographicCamera({});
    scene.rectangle(0, 0, 1, 1).rectangle(1, 0, 2, 1).texture("<i>.png").rectangle(-1, 0, 0, 1, 0, true);
    scene.texture("missing.png").timeSensor(0, 2.5f, false, {});
    Plugin& plugin = show(scene.bytes());
    // The scene's own textures come after the lookup textures. The first must have arrived for its
    // size, 4x2, to be listed, while the held one stays at 0 bytes.
    ASSERT_TRUE(WaitUntil([&] { return plugin.state().textures[kLookupTextureCount].length > 0; }));
    runAll({"scale object 0.5"});
    plugin.settle();

    const std::string html = page(plugin, Command::ShowConfiguration, "qsf_configuration");
    EXPECT_THAT(html, Not(HasSubstr("<i>")));
    for (const char* part : {
             "<h1>QSF Configuration</h1>",
             ",<br>\nRenderer: ",
             "GL_ARB_multitexture",
             "qsfconf.txt\">",
             "Texture modulation </td><td>Replace</td>",
             "<br>Dual head graphics:",
             "<td>0 bytes  (default)</td>",
             "scale: 0.5\n",
             "<tr><td>FaceSet</td><td>3</td>",
             "<td rowspan=2>Quads</td>",
             "(2 cameras, current camera: ",
             "<tr><td>1. (Default)</td><td>yes</td><td>0 0 10</td>",
             "<tr><td>2. &lt;i&gt;&quot;A&quot; &amp; B</td><td>yes</td><td>0 0 8</td>",
             "<tr><td>3. &nbsp;</td><td>no</td>",
             "&lt;i&gt;.png</td><td>4x2 ",
             "missing.png</td><td>&nbsp</td><td>0</td>",
             "<tr><td>1</td><td>2.5</td><td>no</td>",
         }) {
        EXPECT_THAT(html, HasSubstr(part));
    }
    EXPECT_THAT(html, testing::EndsWith("</body></html>\n"));
}

TEST_F(Information, TheMeasurementPageWorksOutRates) {
    Plugin& plugin = showCubes();
    // kStart + 100 wraps to 49, yet unsigned subtraction still gives 100 ms.
    constexpr uint32_t kStart = UINT32_MAX - 50;  // the clock wraps on the way
    // The rates follow from these entries. 25000 bytes in 100 ms are 2 Mbit/s, and 40 ms between
    // the two eyes are 25 frames/s. From the second PaintStart to PaintEnd are 20 ms: 50 frames/s,
    // 30 / 0.020 = 1500 polygons/s, and the 5000 bytes of Redraw make 2 Mbit/s again.
    SetLog(plugin, {{Measure::New, 1, kStart},
                    {Measure::DataRead, 25000, kStart + 100},
                    {Measure::Destroy, 0, kStart + 100},
                    {Measure::Redraw, 5000, kStart + 1000},
                    {Measure::PaintStart, 0, kStart + 1000},
                    {Measure::PaintStart, 1, kStart + 1040},
                    {Measure::PolygonReset, 0, kStart + 1040},
                    {Measure::PolygonCount, 30, kStart + 1050},
                    {Measure::PaintEnd, 2, kStart + 1060}});
    const std::string html = page(plugin, Command::ShowMeasurement, "qsf_measurement");
    for (const char* part : {
             "9 samples:",
             "<td align=right>0.100<td align=right>0.000<td>Destroy Stream<td>0<td>2.000 Mbit/s transfer rate\n",
             "<td>PaintStart <td>1. eye<td>&nbsp;\n",
             "1.040<td align=right>0.040<td>PaintStart <td>2. eye<td>0.040 s since PaintStart\n<br>25.000 frames/s\n",
             "<td>30 polygons",
             "<td>Display list<td>0.020 s since PaintStart\n<br>50.000 frames/s\n<br>1500.0 polygons/s\n<br>2.000 "
             "Mbit/s",
             "NewFrame: 0, Redraw: 1.",
         }) {
        EXPECT_THAT(html, HasSubstr(part));
    }
    plugin.command(Command::ResetMeasurement);
    EXPECT_THAT(page(plugin, Command::ShowMeasurement, "qsf_measurement"), HasSubstr("QSF Measurement</h1>\n<hr>"));
}

TEST_F(Information, PagesAreRefusedToInternetExplorer) {
    host.userAgent = "Mozilla/4.0 (compatible; MSIE 6.0)";
    showCubes();
    // Both commands return 0 although no page comes; each refusal is a message box, taken in the
    // order of the commands.
    runAll({"get info $qsf_configuration", "get info $measurements"});
    EXPECT_THAT(prompts.takeBox().text, HasSubstr("'Show Configuration' is not supported with Microsoft\xA9 Internet"));
    EXPECT_THAT(prompts.takeBox().text, HasSubstr("'Show Measurement'"));
    EXPECT_THAT(pages, IsEmpty());
}

TEST_F(Information, TheMeasurementFileCountsMicrosecondsBeyond32Bits) {
    Plugin& plugin = showCubes();
    SetLog(plugin, {{Measure::New, 0, 12345}, {Measure::Redraw, -7, 12345 + 80 * 60'000}});
    prompts.answerFileDialog("log.txt");
    plugin.command(Command::SaveMeasurement);
    EXPECT_THAT(prompts.fileDialogTitles, ElementsAre("Save QSF Measurement"));
    // The first line gives the start, 12345 ms, as 12 s and 345000 microseconds. The others hold
    // the microseconds since then, the event's number and its value: 80 minutes are 4800000000,
    // above the 32-bit limit of 4294967295.
    EXPECT_EQ(ReadText("log.txt"), "0 0 12 345000\r\n0 1 0\r\n4800000000 4 -7\r\n");

    EXPECT_EQ(run("save x measurements no folder/log.txt").result, -1);
    // Saving an empty log is no error, but no file is made for it.
    runAll({"reset measurements", "save x measurements empty.txt"});
    EXPECT_FALSE(std::filesystem::exists("empty.txt"));
}

TEST_F(Information, StatusLinesAppearOnceThereIsSomethingToTell) {
    Plugin& plugin = embed();
    plugin.command(Command::AboutTransfer);
    plugin.command(Command::AboutRendering);
    EXPECT_THAT(statuses, IsEmpty());
    destroy(plugin);

    showCubes();
    statuses.clear();
    runAll({"get info $transfer", "get info $rendering", "get info $renderer"});
    // The byte count is the size of the scene file, and 24 primitives are 12 for each of the two
    // cubes.
    const std::string figures = "^" + std::to_string(CubesAndCameras().size()) + " Bytes, 24 Prim\\., ";
    EXPECT_THAT(statuses, ElementsAre(ContainsRegex(figures + "Transfer: \\d+\\.\\d\\d\\d s .* Paints$"),
                                      ContainsRegex(figures + "Renderer: \\d+\\.\\d\\d\\d\\d s .* Mbit/s\\)$"),
                                      HasSubstr(" - double buffer: 200x200x24 (8/8/8) zbuffer: ")));
}

}  // namespace
}  // namespace korvala::test
