// A burst of view messages from one peer, which the plug-in applies and relays to another.

#include <thread>

#include "instance/text.h"
#include "measure.h"
#include "remote/fixture.h"
#include "scene_writer/scene_writer.h"

namespace korvala::test {
namespace {

constexpr int kRounds = 11;
// Of the collaboration protocol, as its documentation has them.
constexpr int kTranslation = 4, kNextSubCamera = 8;
constexpr int kNewHops = 5;
constexpr uint32_t kPatienceMs = std::chrono::milliseconds(kDeadline).count();

float ShiftOf(int step) {
    return static_cast<float>(step) / (1 << 20);
}

// Each step is two messages: a translation that tells the order, and a step of the camera flight, which adds up.
Bytes Burst(int firstStep, int lastStep, int hops) {
    Bytes bytes;
    uint32_t sequence = 2 * firstStep;
    const auto add = [&](int code, const Bytes& payload) {
        const Message message{.code = code, .payload = payload, .hops = hops, .sequence = sequence++};
        std::ranges::copy(message.bytes(), std::back_inserter(bytes));
    };
    for (int step = firstStep; step <= lastStep; ++step) {
        add(kTranslation, Floats({ShiftOf(step), 0, 0, kSceneObject}));
        add(kNextSubCamera, {});
    }
    return bytes;
}

void ReceiveAll(const Socket& socket, Bytes& bytes) {
    for (auto room = std::as_writable_bytes(std::span(bytes)); !room.empty();) {
        ASSERT_EQ(WaitUntilReadable(socket, kPatienceMs), WaitResult::Ready);
        const int count = Receive(socket, room);
        ASSERT_GT(count, 0);
        room = room.subspan(count);
    }
}

// Since the last call, as the plug-in's own measurement log has them.
int TakePaints(PluginInstance& inst) {
    EXPECT_LT(inst.measurementCount, kMaxMeasurements) << "more paints than the log holds";
    const auto events = std::span(inst.measurementLog).first(std::exchange(inst.measurementCount, 0));
    return static_cast<int>(std::ranges::count(events, Measure::PaintSwapped, &MeasurementEvent::code));
}

// The paints of a view that asks for the next as soon as it has one, up to the first after that time.
int PaintsAtFrameRate(Plugin& plugin, double seconds) {
    TakePaints(plugin.state());
    while (seconds > 0) {
        seconds -= SecondsOf([&] {
            InvalidateRect(plugin.view(), nullptr, FALSE);
            plugin.settle();
        });
    }
    return TakePaints(plugin.state());
}

using Collaboration = RemoteTest;

TEST_F(Collaboration, Burst) {
    constexpr double kLeastRate = 5000;
    const int messages = Sized(10'000, 100), steps = messages / 2;
    const CameraValues beside = LookAt({5, 0, 10}, {});
    Plugin& plugin = server(kPort, ToBytes(SceneWriter().header().camera().camera(beside).sphere(2).bytes()));
    PluginInstance& inst = plugin.state();
    inst.interpolate = 1;
    inst.maxSubCamera = INT32_MAX;
    const RawPeer source = joinRaw(), sink = joinRaw();

    std::vector<double> seconds, paints, possiblePaints;
    for (int round = 0; round < Sized(kRounds, 1); ++round) {
        const int first = round * steps + 1, last = first + steps - 1;
        const Bytes burst = Burst(first, last, kNewHops);
        Bytes relayed(burst.size());
        bool inOrder = true;
        const auto allApplied = [&] {
            inOrder &= inst.objectTranslation[kSceneObject].offset.x == ShiftOf(inst.subCamera) ||
                       inst.objectTranslation[kSceneObject].offset.x == ShiftOf(inst.subCamera + 1);
            return inst.subCamera == last;
        };
        TakePaints(inst);
        seconds.push_back(SecondsOf([&] {
            const std::jthread sender([&] { SendAll(source.socket(), std::as_bytes(std::span(burst)), kPatienceMs); });
            const std::jthread receiver([&] { ReceiveAll(sink.socket(), relayed); });
            EXPECT_TRUE(WaitUntil(allApplied)) << "stopped at step " << inst.subCamera;
            plugin.settle();
        }));
        paints.push_back(TakePaints(inst));
        possiblePaints.push_back(PaintsAtFrameRate(plugin, seconds.back()));
        ASSERT_TRUE(inOrder);
        ASSERT_TRUE(relayed == Burst(first, last, kNewHops - 1));
        ASSERT_GT(paints.back(), 0);
    }

    const double rate = messages / Median(seconds), painted = Median(paints), possible = Median(possiblePaints);
    Report({"10,000 view messages, applied and relayed in order", Format("%.1f ms", Median(seconds) * 1000), "none",
            Format("%.0f /s", rate), Format("at least %g /s", kLeastRate), rate >= kLeastRate});
    Report({"paints for them, against the frame rate", Format("%.0f", painted), Format("%.0f", possible),
            Format("%.2f x", painted / possible), "at most 1 x", painted <= possible});
}

}  // namespace
}  // namespace korvala::test
