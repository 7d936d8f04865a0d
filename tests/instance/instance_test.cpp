/*
 * Follows plugin instances from creation to release: their place in the table of the shared
 * settings, the values they start with, the tool scenes they load and the browser window they take
 * over. Fixture tests go through the plugin's entry points, and those that call configure do so
 * before create, since an instance takes its settings as it is created. The two plain tests work
 * on PluginInstance directly.
 */
#include "instance/instance.h"

#include "instance/settings.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;
using Instances = PluginTest;

TEST(InstanceTable, KeepsTheOrderOfCreation) {
    NPP_t handle{};
    PluginInstance* made[3];
    for (PluginInstance*& inst : made) inst = CreateInstance(&handle, kSceneMime);
    ReleaseInstance(made[0]);
    // Only the first instanceCount entries are in use; the later ones move up when one goes.
    EXPECT_THAT(std::span(settings.instances.data(), settings.instanceCount), ElementsAre(made[1], made[2]));
    ReleaseInstance(made[2]);
    // The table belongs to the whole process, so the test must leave it empty for the tests after
    // it.
    ReleaseInstance(made[1]);
    EXPECT_EQ(settings.instanceCount, 0);
}

TEST_F(Instances, OneTooManyIsRefusedUntilAnotherGoes) {
    Plugin& first = create();
    // With the first one this makes 64, which fills the table.
    for (int i = 1; i < 64; ++i) ASSERT_EQ(create().error(), NPERR_NO_ERROR);
    Plugin& refused = create();
    EXPECT_EQ(refused.error(), NPERR_OUT_OF_MEMORY_ERROR);
    EXPECT_EQ(refused.handle()->pdata, nullptr);
    destroy(first);
    EXPECT_EQ(create().error(), NPERR_NO_ERROR);
}

TEST_F(Instances, StartWithTheDefaultsOfTheirTypeAndOfTheSettings) {
    configure("useDisplayList: 2\nuseMipMap: 0\nbackgroundColor: #0000FF\nmaxSubCameras: 7\n");
    // The pointer mode and progressive drawing tell still images from scenes. Of the image types,
    // image/rgb alone starts like a scene. The streamed type has no display lists although the
    // settings ask for mode 2.
    constexpr struct {
        const char* type;
        int progressive, pointerMode, streamCount, displayListMode;
    } kCases[] = {
        {kSceneMime, 1, 1, 1, 2},     {kStreamedMime, 1, 1, 0, 0}, {"image/tiff", 0, 4, 1, 2},
        {"image/x-tiff", 0, 4, 1, 2}, {"image/x-rgb", 0, 4, 1, 2}, {"image/rgb", 1, 1, 1, 2},
    };
    for (const auto& expected : kCases) {
        SCOPED_TRACE(expected.type);
        const PluginInstance& inst = create({}, expected.type).state();
        EXPECT_EQ(inst.progressive, expected.progressive);
        EXPECT_EQ(inst.doubleBuffer, expected.progressive);
        EXPECT_EQ(inst.pointerMode, expected.pointerMode);
        EXPECT_EQ(inst.streamCount, expected.streamCount);
        EXPECT_EQ(inst.displayListMode, expected.displayListMode);
        EXPECT_EQ(inst.backgroundColor, (Rgb{0, 0, 1}));
        EXPECT_EQ(inst.maxSubCamera, 7);
    }
    EXPECT_EQ(create({{"TEXTUREHQ"}}).state().textureQuality, kTextureLinear) << "there are no mip maps";
}

TEST_F(Instances, LoadTheToolScenesThatExist) {
    configure("maxTool: 1000\n");
    WriteText("Plugins/qsftool0.qsf", "");
    WriteText("Plugins/qsftool2.qsf", "two\r\n");
    WriteText("Plugins/qsftool37.qsf", "last");
    WriteText("Plugins/qsftool38.qsf", "one too many");
    const PluginInstance& inst = create().state();
    // The count reaches up to the last scene found, gaps included: 0 to 37 makes 38, although most
    // numbers have no file. Number 38 is beyond the limit, even with maxTool at 1000.
    EXPECT_EQ(inst.toolCount, 38);
    // An empty file and a missing one both give a length of 0.
    EXPECT_EQ(inst.toolStreams[0].length + inst.toolStreams[1].length, 0u);
    EXPECT_THAT(inst.toolStreams[2].bytes(), ElementsAreArray(ToBytes("two\r\n")));
    EXPECT_EQ(inst.toolStreams[37].length, 4u);
}

TEST_F(Instances, GiveTheBrowsersWindowBackWhenDestroyed) {
    Plugin& plugin = embed();
    const HWND view = plugin.view();
    ASSERT_EQ(GetParent(view), plugin.window());
    // The class still names the window's original procedure, while the plugin has replaced that of
    // this one window.
    const LONG_PTR browsersOwn = GetClassLongPtrA(plugin.window(), GCLP_WNDPROC);
    EXPECT_NE(GetWindowLongPtrA(plugin.window(), GWLP_WNDPROC), browsersOwn);

    // Calls the entry point itself, so that the handle and the windows can be looked at
    // afterwards.
    EXPECT_EQ(module().plugin().destroy(plugin.handle(), nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(plugin.handle()->pdata, nullptr);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(GetWindowLongPtrA(plugin.window(), GWLP_WNDPROC), browsersOwn);
}

TEST(MeasurementLog, DropsEventsOnceItIsFull) {
    const auto inst = std::make_unique<PluginInstance>(kSceneMime);
    for (int value = 1; value <= 10'005; ++value) RecordMeasurement(inst.get(), Measure::Update, value);
    EXPECT_EQ(inst->measurementCount, 10'000);
    // The last entry is 10,000 and not 10,005: a full log keeps the oldest events and does not
    // wrap around.
    EXPECT_EQ(inst->measurementLog.back().value, 10'000);
}

}  // namespace
}  // namespace korvala::test
