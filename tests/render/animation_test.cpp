/*
 * Checks time sensors twice over. The Animation tests show a red square moved by an interpolator,
 * drive it by menu and command, and judge by where the red lands. The Sensor tests need no window:
 * load() fills a bare instance's buffer, and each test then seeks or ticks the sensor and looks at
 * the result. Records refer to one another by byte offset, so a target is written before its
 * interpolator, and that before its sensor.
 */
#include "render/animation.h"

#include "instance/commands.h"
#include "render/walk.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using Animation = PluginTest;

// A red square that moves from the left of the view to the right, in the first sensor's cycle.
std::string Slide(float cycleSeconds, bool loop) {
    SceneWriter scene;
    // The offset of the translation, which the interpolator overwrites. It starts at zero, so the
    // square is in the middle until the sensor runs.
    const uint32_t target = scene.header().pushTransform({.translation = Vec3{}}).lastPayloadWord(0);
    scene.material(Glowing({1, 0, 0})).rectangle(-1, -1, 1, 1).popTransform();
    const uint32_t route = scene.vectorInterpolator(target, {{0, {-3, 0, 0}}, {1, {3, 0, 0}}}).lastRecord();
    return scene.timeSensor(0, cycleSeconds, loop, {route}).bytes();
}

TEST_F(Animation, RunsFromTheMenuToItsEndAndIsReset) {
    Plugin& plugin = show(Slide(0.3f, false));
    EXPECT_EQ(plugin.picture().center(), kRed);
    EXPECT_TRUE(menu(plugin).at({"Time Sensors", "Stop"}).checked);

    choose(plugin, {"Time Sensors", "Animate"});
    ASSERT_TRUE(WaitUntil([&] { return !IsAnimating(&plugin.state()); }));
    // At x = 3 the square's left edge is at 2, some 48 pixels right of the middle at 24.14 pixels
    // per unit. Reset goes to the key at fraction 0, x = -3, and not to the file's zero.
    EXPECT_GT(plugin.picture().bounds().left, 140);
    choose(plugin, {"Time Sensors", "Reset"});
    EXPECT_LT(plugin.picture().bounds().right, 60);
}

TEST_F(Animation, GoesOnWhenTheSceneIsSentAgainUntilItIsStopped) {
    Plugin& plugin = show(Slide(0.4f, true));
    plugin.settle();
    plugin.command(Command::StartAnimation);
    plugin.load("scene.qsf");
    ASSERT_TRUE(WaitUntil([&] { return !plugin.loading(); }));
    // One pass goes from left to right, so red on the right and then on the left takes a second
    // cycle.
    ASSERT_TRUE(WaitUntil([&] { return Capture(plugin.view()).pixel(160, 100) == kRed; }));
    ASSERT_TRUE(WaitUntil([&] { return Capture(plugin.view()).pixel(40, 100) == kRed; }));
    EXPECT_TRUE(menu(plugin).at({"Time Sensors", "Animate"}).checked);
    choose(plugin, {"Time Sensors", "Stop"});
    plugin.settle();
}

TEST_F(Animation, EndsWithItsSceneSoThatAnotherIsPlacedByItsMatrices) {
    Plugin& plugin = show(Slide(10, true));
    plugin.settle();
    plugin.command(Command::StartAnimation);
    SceneWriter still;
    still.header().material(Glowing({0, 0, 1})).matrix(Placement({3, 0, 0})).rectangle(-1, -1, 1, 1);
    plugin.open("still.qsf")->write(still.bytes());
    EXPECT_GT(plugin.picture().bounds().left, 140);
    EXPECT_EQ(plugin.state().timeSensorCount, 0);
}

// The sensor works on the bytes of a scene that ends with its record, without a window.
class Sensor : public testing::Test {
protected:
    void load(const SceneWriter& scene) {
        const auto size = static_cast<uint32_t>(scene.bytes().size());
        ASSERT_TRUE(ResizeBuffer(inst.get(), buffer, size));
        std::memcpy(buffer.base.get(), scene.bytes().data(), buffer.length = size);
        // Each header is swapped before its size() gives the step to the next. sensor.record ends
        // on the last record, so the time sensor has to come last.
        for (uint32_t offset = 0; RecordHeader* record = CompleteRecordAt(buffer, offset); offset += record->size()) {
            SwapToHostOrder(*record);
            sensor.record = record;
        }
        sensor.headerRecord = CompleteRecordAt(buffer, 0);
        inst->timeSensorCount = 1;
    }

    std::string bytes() const { return {buffer.bytes().begin(), buffer.bytes().end()}; }

    std::array<float, 4> floatsAt(uint32_t offset) const {
        std::array<float, 4> values;
        std::memcpy(values.data(), &buffer.base[offset], sizeof values);
        return values;
    }

    // Declared first, as the two references below are bound to parts of it.
    const std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(kSceneMimeType);
    StreamBuffer& buffer = inst->streams[0];
    TimeSensorEntry& sensor = inst->timeSensors[0];
};

TEST_F(Sensor, InterpolatesBetweenItsKeysAndHoldsOutsideThem) {
    SceneWriter scene;
    scene.header().pushTransform({.translation = Vec3{}, .rotation = AxisAngle{}});
    const uint32_t translation = scene.lastPayloadWord(0), rotation = scene.lastPayloadWord(3);
    const uint32_t move =
        scene.vectorInterpolator(translation, {{0.2f, {4, 0, 0}}, {0.6f, {8, 0, 0}}, {0.8f, {0, 0, 0}}}).lastRecord();
    const uint32_t turn = scene.rotationInterpolator(rotation, {{0, {{0, 1, 0}, 0}}, {1, {{0, 1, 0}, 2}}}).lastRecord();
    load(scene.timeSensor(0, 1, false, {turn, move}));

    // At 0.3 a quarter of the way from 0.2 to 0.6 is done: 4 + 1 = 5. At 0.75 it is three quarters
    // from 0.6 to 0.8: 8 - 6 = 2.
    for (const auto& [fraction, x] : {std::pair{0.1f, 4}, {0.3f, 5}, {0.6f, 8}, {0.75f, 2}, {0.9f, 0}}) {
        SeekAnimation(inst.get(), fraction);
        EXPECT_NEAR(floatsAt(translation)[0], x, 1e-5) << fraction;
        EXPECT_THAT(floatsAt(rotation), testing::ElementsAre(0, 1, 0, 2 * fraction));
    }
}

TEST_F(Sensor, KeepsItsPlaceWhenStartedAndWhenItsLoopWraps) {
    load(SceneWriter().header().timeSensor(0, 1000, true, {}));
    sensor.cycleInterval = 1000;
    sensor.loop = true;
    sensor.fraction = 0.25f;
    AnimateTimeSensors(inst.get(), Animate::Start);
    const double start = sensor.startSeconds;
    // As if three more cycles had passed. The tick has to add just those 3000 seconds again; a
    // start set to the present would drop the fraction to 0.
    sensor.startSeconds -= 3000;
    AnimateTimeSensors(inst.get(), Animate::Tick);
    EXPECT_NEAR(sensor.fraction, 0.25, 0.01);
    EXPECT_NEAR(sensor.startSeconds, start, 0.001);
    EXPECT_TRUE(sensor.running);
}

TEST_F(Sensor, WritesNothingForOffsetsThatLeadAstray) {
    const Words keys(Vec3{}, 0.0, Vec3{7, 7, 7});
    SceneWriter scene;
    const uint32_t cube = scene.header().cube({1, 1, 1}).lastRecord();
    const uint32_t payload = scene.lastPayloadWord(0);
    std::vector<uint32_t> routes = {cube, 0xFFFFFFFF, 0x7FFFFFF0};
    const auto add = [&](int subType, const Words& words) {
        routes.push_back(scene.record(RecordType::Interpolator, subType, 0, words).lastRecord());
    };
    // A vector takes 12 bytes, and 0xFFFFFFFC + 12 wraps to 8 in 32 bits, so a check of the end
    // alone would let that target pass.
    for (const uint32_t target : {cube, payload - 1, payload + 1, 0xFFFFFFFCu, 100000u}) add(0, Words(0, target, keys));
    for (const int count : {-4, 1, INT_MAX, INT_MIN}) add(0, Words(count, payload, keys));
    add(2, Words(0, payload, keys));
    add(0, Words(0));
    // Payload bytes that look like a sound Interpolator.
    const Words lookalike(uint32_t{20}, 0x24000000, 0, payload, keys);
    routes.push_back(scene.record(RecordType::TensorField, 0, 0, lookalike).lastPayloadWord(0));
    const uint32_t sound = scene.record(RecordType::Interpolator, 0, 0, Words(0, payload, keys)).lastRecord();

    Words tooManyRoutes(INT_MAX);
    for (const uint32_t route : routes) tooManyRoutes.add(route);
    // The sensor is added to a copy, so that scene can take another below. Its count claims
    // INT_MAX routes where 15 follow.
    load(SceneWriter(scene).record(RecordType::TimeSensor, 0, 0, tooManyRoutes));
    const std::string before = bytes();
    SeekAnimation(inst.get(), 0.5f);
    EXPECT_EQ(bytes(), before);

    // With a sound route after the bad ones, the write shows that they are skipped and do not end
    // the run.
    load(scene.record(RecordType::TimeSensor, 0, 0, tooManyRoutes.add(sound)));
    SeekAnimation(inst.get(), 0.5f);
    EXPECT_EQ(floatsAt(payload)[2], 7);
}

}  // namespace
}  // namespace korvala::test
