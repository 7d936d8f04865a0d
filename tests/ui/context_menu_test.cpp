/*
 * Opens the context menu on small generated scenes and checks its texts, marks and disabled items,
 * and what a chosen item does. A menu is read as a tree of MenuItem, and Commands flattens it by
 * id for the tests that need an item wherever it stands. Items are chosen by their path of texts,
 * or their commands are sent by number, which also reaches numbers that the menu does not offer.
 * What the plug-in asks of the browser is read from requests, which a test clears just before the
 * step it examines.
 */
#include <set>

#include "instance/commands.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "stream/stream_test.h"
#include "support/input.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using ContextMenu = PluginTest;
using testing::ElementsAre;

// The red cube fills the centre of the picture, which the tests below sample. Its bytes must be
// the same at each call, as one test compares the size in the menu with that of a second copy.
std::string Cube() {
    return SceneWriter().header().camera().material(Plastic({1, 0, 0})).cube({2, 2, 2}).bytes();
}

// The items that have a command, by its id.
void Collect(const MenuItem& menu, std::map<int, MenuItem>& items) {
    for (const MenuItem& item : menu.items) {
        // Emplace refuses an id that is already in the map, so two items that share one fail here
        // and the first stays.
        EXPECT_TRUE(item.id == 0 || items.emplace(item.id, item).second) << item.text << " has another's id";
        Collect(item, items);
    }
}

std::map<int, MenuItem> Commands(const MenuItem& menu) {
    std::map<int, MenuItem> items;
    Collect(menu, items);
    return items;
}

TEST_F(ContextMenu, OffersOnlyWhatAPlainSceneAndThisMachineCanDo) {
    Plugin& plugin = show(Cube());
    plugin.settle();
    const MenuItem shown = menu(plugin);
    // The whole list has to match in this order, so a popup meant for other scenes, such as
    // Sequence or Time Sensors, would fail here.
    EXPECT_THAT(shown.texts(), ElementsAre("Pointer Mode", "Context", "Views", "Lights", "Display", "VR Devices",
                                           "Collaborate", "Content", "Options", "Info", "About"));
    EXPECT_EQ(shown.at({"Content", "Save As"}).texts().back(), "MPEG Camera Sequence...");
    EXPECT_EQ(shown.at({"Info"}).texts().front(), "3D scene - " + std::to_string(Cube().size()) + " bytes");
    EXPECT_EQ(shown.find({"Display", "Dual Wall Stereo"}), nullptr);
    for (const Command command :
         {Command::EmbeddedStereo, Command::FullScreenStereo, Command::SpaceMouse, Command::DisplayList}) {
        EXPECT_FALSE(Commands(shown).at(static_cast<int>(command)).enabled) << static_cast<int>(command);
    }

    SendMessageA(plugin.view(), WM_CONTEXTMENU, 0, -1);  // as from the keyboard
    EXPECT_EQ(prompts.menus.size(), 1u);
}

TEST_F(ContextMenu, ListsTheScenesCamerasToolsAndTexturesUnderHarmlessNames) {
    configure("maxTool: 3\n");
    // Files and TOOLSON count the tools from 0, the menu from 1. This file is therefore Tool 1,
    // and its bare header makes the 20 bytes. Tool 3 gets no file and is listed but disabled.
    WriteText("Plugins/qsftool0.qsf", SceneWriter().header().bytes());
    SceneWriter scene;
    // A name belongs to the camera written after it: the first camera has none, "R&D lab" is the
    // second and the long name the third. In the menu the tab becomes a blank, the ampersand is
    // doubled because Windows takes a single one as a shortcut mark, and 5000 letters are cut to
    // 120 and three dots.
    scene.header().camera().cameraName("R&D\tlab").camera().cameraName(std::string(5000, 'x')).camera();
    hold("wall.png");
    Plugin& plugin = show(scene.texture("wall.png").texture("divo:").bytes(), {{"TOOLSON", "0 2"}});  // objects 1 and 3
    plugin.settle();
    choose(plugin, {"Views", "R&&D lab"});
    choose(plugin, {"Context", "Tool 1 (20 bytes)"});

    const MenuItem shown = menu(plugin);
    const std::vector<std::string> views = shown.at({"Views"}).texts();
    EXPECT_EQ(views.front(), "Camera 2 of 3");
    EXPECT_THAT(std::vector(views.end() - 3, views.end()), ElementsAre("", "R&&D lab", std::string(120, 'x') + "..."));
    EXPECT_TRUE(shown.at({"Views", "R&&D lab"}).checked && shown.at({"Views", "R&&D lab"}).radio);
    EXPECT_THAT(shown.at({"Context"}).texts(), ElementsAre("Object", "Tool 1 (20 bytes)", "Tool 3"));
    EXPECT_TRUE(shown.at({"Context"}).items[1].checked);
    EXPECT_FALSE(shown.at({"Context", "Tool 3"}).enabled);

    requests.clear();
    plugin.command(Command::FullScreenMono);
    // Nor are the plug-in's own textures, which lie around it, images of the document.
    EXPECT_THAT(menu(plugin).at({"Info", "1 texture image"}).texts(), ElementsAre("wall.png"));
    choose(plugin, {"Info", "1 texture image", "wall.png"});
    // Number 2 is left out. The others must neither ask for a page nor be taken for the document's
    // image, so the single request counted below is the one for wall.png.
    for (const int own : {0, 1, 3, 4}) plugin.command(Command::FirstTexture + own);
    EXPECT_FALSE(plugin.state().fullScreen);
    ASSERT_EQ(requests.size(), 1u);
    // Address and target are joined so that one comparison covers both.
    EXPECT_EQ(requests[0].url + requests[0].target, UrlOf("wall.png_blank"));
}

TEST_F(ContextMenu, OpensEachPageInANewBrowserWindowAndLeavesTheFullScreen) {
    Plugin& plugin = show(Cube());
    plugin.settle();
    std::set<std::string> urls;
    for (const auto& [popup, item] :
         {std::pair{"About", "Korvala 1.8"}, {"About", "Korvala Home Page"}, {"Display", "New Web Browser"}}) {
        // Full screen is entered anew for each item, so each has to leave it by itself.
        plugin.command(Command::FullScreenMono);
        requests.clear();
        choose(plugin, {popup, item});
        EXPECT_FALSE(plugin.state().fullScreen) << item;
        ASSERT_EQ(requests.size(), 1u) << item;
        EXPECT_EQ(requests[0].target, "_blank") << item;
        urls.insert(requests[0].url);
    }
    // The set drops duplicates, so two items that opened the same page would make this 2.
    EXPECT_EQ(urls.size(), 3u);
    EXPECT_TRUE(urls.contains(UrlOf("scene.qsf")));
}

TEST_F(ContextMenu, MarksTheTimeSensorsLikeTheCameraListBeforeThem) {
    Plugin& plugin = show(SceneWriter().header().cameraName("front").camera().timeSensor(0, 1, false, {}).bytes());
    plugin.settle();
    // The camera has a name and is therefore listed under Views, which gives Stop a bullet. The
    // second half takes the camera away and expects none.
    EXPECT_TRUE(menu(plugin).at({"Time Sensors", "Stop"}).radio);

    // A camera that the scene no longer holds is not listed, so there are no bullets to follow.
    // Only a new frame of a sequence or a stream takes a camera away, and then the marks follow the frames instead.
    plugin.state().cameras[1] = {};
    const MenuItem shown = menu(plugin);
    EXPECT_EQ(shown.find({"Views", "front"}), nullptr);
    EXPECT_FALSE(shown.at({"Time Sensors", "Stop"}).radio);
}

TEST_F(ContextMenu, DescribesAStillImageAndItsColourManagement) {
    configure("useCMS: 1\n");
    // TrueColor is forced because an image of one colour could otherwise be stored with a palette,
    // and the text "3x2 RGB image" below depends on RGB.
    Plugin& plugin = show(Shell("convert -size 3x2 xc:red -type TrueColor -depth 8 tiff:-"), {}, "image/tiff");
    plugin.settle();
    EXPECT_THAT(menu(plugin).at({"Info"}).texts(),
                testing::Contains(testing::StartsWith("Default RGB profile \"sRGB Color Space Profile.icm\"")));
    // Every reader names its format, so no image gets the plain description that is for one that does not.
    plugin.state().stillImage.info.clear();
    EXPECT_THAT(menu(plugin).at({"Info"}).texts(), testing::Contains("3x2 RGB image"));
}

TEST_F(ContextMenu, OffersAStreamItsOwnPlayerAndSteeringOnlyWithParameters) {
    Plugin& waiting = embed({}, kStreamedMime);
    waiting.settle();
    EXPECT_THAT(menu(waiting).at({"Sequence"}).texts(), ElementsAre("Play Stream", "", "Streaming Control..."));

    // This server tells of a steering parameter when the stream is set up, and sends no frame.
    ScriptedServer server;
    Plugin& plugin = show(Description({server.scene()}), {}, kStreamedMime);
    // The menu is only opened once the parameter has arrived, since Steering Control depends on
    // it.
    ASSERT_TRUE(WaitUntil([&] { return ClientOf(plugin).guiCount == 1; }));
    // The answer has to be ready before the item is chosen, as the file dialog comes up during
    // that call.
    prompts.answerFileDialog("frame.tif");
    choose(plugin, {"Content", "Save As", "TIFF Scene Sequence..."});
    const MenuItem shown = menu(plugin);
    EXPECT_EQ(shown.at({"Sequence"}).texts().back(), "Steering Control...");
    EXPECT_TRUE(shown.at({"Content", "Save As", "TIFF Scene Sequence..."}).checked);
    // The encoder is there. That a stream has no cameras yet and does not give its frames one by one is told when
    // the items are chosen.
    EXPECT_TRUE(shown.at({"Content", "Save As", "MPEG Camera Sequence..."}).enabled);
    EXPECT_TRUE(shown.at({"Content", "Save As", "MPEG Scene Sequence..."}).enabled);
    choose(plugin, {"Content", "Save As", "MPEG Scene Sequence..."});
    EXPECT_EQ(prompts.takeBox().text, "A streamed scene cannot be made into a video.");
    unload();  // while the server is there to answer
}

TEST_F(ContextMenu, EveryOptionMovesItsOwnMarkAndNoOther) {
    Plugin& plugin = show(Cube());
    plugin.settle();
    // Ids in one of these ranges exclude each other. 6102 and 6107 lie in the same range; 6107 and
    // 6111 do not, because no range holds both the smaller and the larger.
    const auto sameChoice = [](int a, int b) {
        const std::pair<int, int> groups[] = {{6102, 6107}, {6111, 6113}, {6114, 6117}, {6121, 6129},
                                              {6131, 6135}, {6136, 6140}, {6143, 6146}, {6148, 6150}};
        return std::ranges::any_of(
            groups, [&](auto group) { return group.first <= std::min(a, b) && std::max(a, b) <= group.second; });
    };
    // The menu is built afresh at each call, so the marks are the current ones. Lighting Control
    // lies between the first and last option but opens a dialog, so it is taken out.
    const auto options = [&] {
        std::map<int, MenuItem> items = Commands(menu(plugin));
        std::erase_if(items, [](const auto& item) {
            const Command command{item.first};
            return command < Command::Lighting || command > Command::Cms || command == Command::LightingControl;
        });
        return items;
    };

    const std::map<int, MenuItem> all = options();
    // The loop below checks only what it finds, so the count catches an option that has dropped
    // out of the menu.
    ASSERT_EQ(all.size(), 64u);
    std::map<int, MenuItem> before = all;
    for (const auto& [chosen, item] : all) {
        plugin.command(chosen);
        const std::map<int, MenuItem> after = options();
        for (const auto& [id, other] : after) {
            // Within the chosen item's group only that item is marked, even if it was so already.
            // Elsewhere the chosen item flips, as true != true gives false, and the others keep
            // their mark, as true != false gives true.
            bool expected = sameChoice(id, chosen) ? id == chosen : before[id].checked != (id == chosen);
            // Culling is the one option that moves a second mark: Sphere Culling is on afterwards,
            // whatever it was.
            if (Command{chosen} == Command::Culling && Command{id} == Command::SphereCulling) expected = true;
            EXPECT_EQ(other.checked, expected) << other.text << " after " << item.text;
        }
        // Nothing is reset between the options, so each starts from the marks the last one left.
        before = after;
    }
}

TEST_F(ContextMenu, OptionsShowAtOnce) {
    Plugin& plugin = show(Cube());
    EXPECT_GT(plugin.picture().center().red, 200);
    choose(plugin, {"Lights", "Head Light"});
    EXPECT_LT(plugin.picture().center().red, 100);
    choose(plugin, {"Options", "Polygon Mode", "Point"});
    // In point mode only the corners are drawn, so the white background shows at the centre.
    EXPECT_EQ(plugin.picture().center(), kWhite);
}

TEST_F(ContextMenu, OutlivesItsInstance) {
    // Static, because a hook procedure must be a plain function and its lambda can capture
    // nothing.
    static std::function<void()> whileUp;
    Plugin& plugin = show(Cube());
    plugin.command(Command::FullScreenMono);
    plugin.settle();
    whileUp = [&] { destroy(plugin); };
    const HHOOK hook = SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) WINAPI {
            // The function is moved out before it runs, since destroying windows sends messages
            // through this same hook and would otherwise start it again.
            if (reinterpret_cast<CWPSTRUCT*>(lParam)->message == WM_EXITMENULOOP && whileUp)
                std::exchange(whileUp, {})();
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    const HWND view = plugin.view();
    // This returns only when the menu has closed, so the instance is destroyed while its own
    // handler is still on the stack.
    SendMessageA(view, WM_CONTEXTMENU, 0, MAKELPARAM(5, 5));
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(IsWindow(view));
    // A second instance shows that the module still works after that.
    EXPECT_GT(show(Cube()).picture().center().red, 200);
}

}  // namespace
}  // namespace korvala::test
