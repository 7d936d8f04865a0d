/*
 * Puts the plug-in's window through what a browser may do to it: resizing, handing over another
 * window, destroying it, and asking for paints before there is a scene. The tests get a plug-in
 * from the fixture, act on it through window calls, commands or a stream, and then compare its
 * picture, its window handles and its state. Whether and how often it painted is read from its
 * measurement log, which Measured filters by code.
 */
#include "instance/commands.h"
#include "support/imports.h"
#include "support/plugin_test.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using testing::HasSubstr;

const std::string kScene = Stage().material(Glowing({1, 0, 0})).rectangle(-5, -5, 5, 5).bytes();

// Looks only at the first measurementCount entries, as the rest of the log holds no events. Log
// order is kept, so back() is the newest value.
std::vector<int> Measured(Plugin& plugin, Measure code) {
    std::vector<int> values;
    for (const MeasurementEvent& event :
         std::span(plugin.state().measurementLog).first(plugin.state().measurementCount)) {
        if (event.code == code) values.push_back(event.value);
    }
    return values;
}

using PluginWindow = PluginTest;

// Fails as the real function does, with 0 and a last error. ERROR_INVALID_PIXEL_FORMAT is 2000,
// the number that the message box must show.
int WINAPI DescribeNoPixelFormat(HDC, int, UINT, PIXELFORMATDESCRIPTOR*) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return 0;
}

TEST_F(PluginWindow, FollowsTheSizeOfTheBrowsers) {
    Plugin& plugin = show(kScene);
    EXPECT_EQ(GetParent(plugin.view()), plugin.window());
    EXPECT_EQ(plugin.picture().bounds(), OnStage(-5, -5, 5, 5));
    plugin.place(page(), 300, 300, 300, 100);
    // The square takes half the window's height and stays centred: 100 / 2 = 50 pixels, with (300
    // - 50) / 2 = 125 to its left.
    EXPECT_EQ(plugin.picture().bounds(), (Box{125, 25, 175, 75}));
    // Resizes the window without telling the plug-in through place. Half of 120 is 60, which
    // leaves margins of 10 and 30.
    MoveWindow(plugin.window(), 300, 300, 80, 120, TRUE);
    EXPECT_EQ(plugin.picture().bounds(), (Box{10, 30, 70, 90}));
}

TEST_F(PluginWindow, IsNoLargerThanTheWindowSystemTakes) {
    // A client area starts at 0, 0, so right and bottom are its width and height.
    const auto sizeOf = [](HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return std::pair(client.right, client.bottom);
    };
    serve("scene.qsf", kScene);
    Plugin& asked = create({{"WIDTH", "33000"}, {"HEIGHT", "2"}});
    asked.place(page(), 0, 0, 0, 0);
    // A window without area gets no paint of its own, but a browser may paint it all the same.
    SendMessageA(asked.window(), WM_PAINT, 0, 0);
    asked.load("scene.qsf");
    asked.settle();
    EXPECT_EQ(sizeOf(asked.view()), std::pair(32767L, 2L)) << "the page's size, for a browser's window without one";
    destroy(asked);

    Plugin& given = create();
    given.place(page(), 0, 0, 33000, 20);
    given.load("scene.qsf");
    given.settle();
    EXPECT_EQ(sizeOf(given.view()), std::pair(32767L, 20L));
    // The limit must hold for a later resize too, while the height still follows from 20 to 30.
    MoveWindow(given.window(), 0, 0, 40000, 30, TRUE);
    given.settle();
    EXPECT_EQ(sizeOf(given.view()), std::pair(32767L, 30L));
    // The right size alone would not show that drawing at it works, so a finished paint is
    // required as well.
    EXPECT_THAT(Measured(given, Measure::PaintEnd), testing::Not(testing::IsEmpty()));
}

TEST_F(PluginWindow, GivesTheBrowsersWindowBackAndMovesToTheNext) {
    Plugin& plugin = create({{"WIDTH", "120"}, {"HEIGHT", "80"}});
    // Calls the plug-in's entry point directly, so that the test decides what the NPWindow holds
    // and can pass null.
    const auto setWindow = [&](NPWindow* window) { module().plugin().setwindow(plugin.handle(), window); };
    const auto makeWindow = [&] {
        return CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, page(), nullptr, nullptr, nullptr);
    };
    const HWND first = makeWindow(), second = makeWindow();
    // Both windows are of the class STATIC, so this one procedure is what either must have again
    // in the end.
    const LONG_PTR ownProcedure = GetWindowLongPtrA(first, GWLP_WNDPROC);

    NPWindow window{.window = first};
    setWindow(&window);
    EXPECT_EQ(std::pair(window.width, window.height), std::pair(120u, 80u)) << "a window without size gets the page's";
    EXPECT_EQ(GetParent(plugin.view()), first);
    setWindow(nullptr);
    EXPECT_EQ(GetWindowLongPtrA(first, GWLP_WNDPROC), ownProcedure);

    // The structure still holds the 120 by 80 that the first call filled in.
    window.window = second;
    setWindow(&window);
    EXPECT_EQ(GetParent(plugin.view()), second);
    // Read before destroy, so that IsWindow can be asked about the handle afterwards.
    const HWND view = plugin.view();
    destroy(plugin);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(GetWindowLongPtrA(second, GWLP_WNDPROC), ownProcedure);
}

TEST_F(PluginWindow, TakesTheFullScreenWindowAlongWhenTheBrowserDestroysIt) {
    Plugin& plugin = show(kScene);
    plugin.command(Command::FullScreenLeftEye);
    const HWND fullScreen = plugin.view();
    // DestroyWindow sends its messages before it returns, so the checks need no settle.
    DestroyWindow(plugin.window());
    EXPECT_FALSE(IsWindow(fullScreen));
    EXPECT_FALSE(plugin.state().fullScreen || plugin.state().singleEyeWindow);
}

TEST_F(PluginWindow, SaysOnceWhyItCannotDraw) {
    module();
    // Must come before show, so that the replacement is in place when the plug-in's window chooses
    // its pixel format.
    RedirectImport("DescribePixelFormat", reinterpret_cast<void*>(DescribeNoPixelFormat));
    Plugin& plugin = show(kScene);
    plugin.settle();
    EXPECT_THAT(prompts.takeBoxes(),
                testing::ElementsAre(testing::Field(&MessageBoxText::text, "SetPixelFormat - Error 2000")));
    EXPECT_FALSE(plugin.state().mainWndProp.hwnd);
}

TEST_F(PluginWindow, ManyRequestsMakeOnePaintAndUnknownCommandsNone) {
    Plugin& plugin = show(kScene);
    plugin.settle();
    // The paints of the start are over by now, so the difference at the end comes from the
    // requests alone.
    const size_t paints = Measured(plugin, Measure::PaintEnd).size();
    for (const int id : {11, 6091, 6163, 6166, 0xFFFF}) plugin.command(id);
    EXPECT_FALSE(plugin.state().paintTimerPending);
    // RDW_UPDATENOW delivers a paint message on each round. Without it Windows would merge the ten
    // requests itself, and the test would prove nothing about the plug-in.
    for (int request = 0; request < 10; ++request)
        RedrawWindow(plugin.view(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    plugin.settle();
    EXPECT_EQ(Measured(plugin, Measure::PaintEnd).size(), paints + 1);
}

TEST_F(PluginWindow, PaintsNothingOfWhatIsNoSceneYet) {
    Plugin& plugin = embed();
    const auto stream = plugin.open("scene.qsf");
    // One more byte arrives before each paint, and the reason for refusing moves from -6 to -7.
    for (const int refusal : {-6, -7}) {
        stream->write("x");
        plugin.command(Command::Paint);
        EXPECT_EQ(Measured(plugin, Measure::Redraw).back(), refusal);
    }
    EXPECT_THAT(Measured(plugin, Measure::PaintStart), testing::IsEmpty());
}

TEST_F(PluginWindow, HasMultisamplingUnlessThePageDeclines) {
    const std::string slanted =
        Stage().material(Glowing({})).matrix(Placement({}, {{0, 0, 1}, 0.2f})).cube({8, 8, 0}).bytes();
    // Counts the pixels that are neither pure white nor pure black, out of 200 by 200. Only
    // blended edges give such pixels, and the scene is turned by 0.2 so that its edges cut through
    // pixels.
    const auto greys = [](Plugin& plugin) {
        const Picture picture = plugin.picture();
        return 200 * 200 - picture.count(kWhite) - picture.count(kBlack);
    };
    Plugin& smooth = show(slanted);
    EXPECT_GT(greys(smooth), 100);
    EXPECT_THAT(smooth.state().platformText,
                testing::AllOf(HasSubstr("Double-buffered screen: 24 bit/pixel (8/8/8)"), HasSubstr("Quad-Buffer: no"),
                               HasSubstr(": 4 samples/pixel")));
    Plugin& plain = show(slanted, {{"NOANTIALIAS"}});
    EXPECT_EQ(greys(plain), 0);
    EXPECT_THAT(plain.state().platformText, HasSubstr(": 0 samples/pixel"));
}

}  // namespace
}  // namespace korvala::test
