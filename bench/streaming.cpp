// Streamed frames over the loopback interface, with drawing switched off.

#include <winsock2.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "instance/scope_exit.h"
#include "instance/text.h"
#include "measure.h"
#include "remote/fixture.h"
#include "render/walk.h"
#include "stream/stream_test.h"

namespace korvala::test {
namespace {

constexpr int kRounds = 15;
constexpr uint32_t kPatienceMs = std::chrono::milliseconds(kDeadline).count();
// With 4-byte words a mesh holds 2,048 of them, and a frame of 4 MB holds 512 meshes.
constexpr int kMeshBytes = 8 << 10;

// Meshes of which every word tells the frame. Its Header has no number, so the client's position is its own count.
std::string NumberedFrame(int number, int meshes) {
    Words mesh;
    while (mesh.size() < kMeshBytes / 4) mesh.add(number);
    const SceneWriter part = SceneWriter().faceSet(FaceTopology::Triangles, {.normals = Normals::PerVertex}, mesh);
    SceneWriter frame;
    frame.header(-1);
    for (int i = 0; i < meshes; ++i) frame.append(part);
    return frame.end().bytes();
}

// A paint converts the frame on show where it lies.
std::string InHostOrder(std::string frame) {
    // The shown frame and the expected one both pass through here before they are compared, so it
    // does not matter whether a paint has already converted the shown one. The walk stops at a
    // record that claims more than what is left, so the swap stays inside the string.
    for (size_t offset = 0; frame.size() - offset >= sizeof(RecordHeader);) {
        auto& record = reinterpret_cast<RecordHeader&>(frame[offset]);
        if (record.size() > frame.size() - offset) break;
        SwapToHostOrder(record);
        offset += record.size();
    }
    return frame;
}

std::string FrameOnShow(Plugin& plugin) {
    // The string is filled before the lock is let go, so callers can compare it at leisure while
    // newer frames replace the one on show.
    const LockGuard locked = LockInstance(&plugin.state());
    const std::span<const uint8_t> bytes = plugin.state().streams[0].bytes();
    return {bytes.begin(), bytes.end()};
}

int FramesCounted(Plugin& plugin) {
    return ClientOf(plugin).scenes[0].currentFrame;
}

// The least that any client must do: blocking reads of frame after frame into one buffer.
class BareClient {
public:
    explicit BareClient(size_t frameSize) : frame(frameSize, '\0') {
        const Socket listener = OpenTcpSocket();
        // Port 0 lets the system pick a free port, which LocalEndpoint then reports. A listening
        // socket completes connections by itself, so this one thread can connect first and accept
        // afterwards.
        EXPECT_TRUE(Bind(listener, {kLoopback, 0}) && Listen(listener, 1));
        EXPECT_EQ(Connect(socket_, LocalEndpoint(listener), kPatienceMs), ConnectResult::Connected);
        EXPECT_EQ(WaitUntilReadable(listener, kPatienceMs), WaitResult::Ready);
        serverEnd = Accept(listener);
        SetSocketOption(serverEnd, SocketOption::NoDelay, 1);
        // Zero puts the socket into blocking mode, so that recv waits for data instead of failing
        // when none is there yet.
        u_long nonBlocking = 0;
        EXPECT_EQ(ioctlsocket(socket_.handle(), FIONBIO, &nonBlocking), 0);
    }

    void receiveFrame() {
        // recv may hand over any part of a frame, so it is asked again for the remainder. A result
        // of 0 is a closed connection and a negative one is an error; either ends this frame
        // unfilled.
        for (size_t filled = 0; filled < frame.size();) {
            const int count = recv(socket_.handle(), &frame[filled], static_cast<int>(frame.size() - filled), 0);
            ASSERT_GT(count, 0);
            filled += count;
        }
    }

    Socket serverEnd;
    std::string frame;

private:
    Socket socket_ = OpenTcpSocket();
};

class Streaming : public StreamTest {
protected:
    Plugin& playUndrawn(size_t largestFrame) {
        Plugin& plugin = play({server.scene() + Format("MAXBYTES=%zu\n", largestFrame)});
        plugin.command(Command::RenderingEnabled);
        ClientOf(plugin).forceSpeed = 0;  // or the position would follow the clock
        return plugin;
    }
};

TEST_F(Streaming, LargeFrames) {
    constexpr double kLeastShare = 0.7;
    const int frames = Sized(100, 2);
    // 512 meshes in the 4 MB case and 8 in the 64 KB case.
    const std::string frame = NumberedFrame(1, Sized(4 << 20, 64 << 10) / kMeshBytes);
    Plugin& plugin = playUndrawn(frame.size());
    BareClient bare(frame.size());

    const auto timeTransfer = [&](const std::function<bool()>& sendFrame, const std::function<void()>& receiveAll) {
        // Sending needs its own thread, because a frame larger than the socket buffers cannot
        // leave until the other side reads. The jthread joins when the inner lambda ends, so the
        // time covers the sending as well as the receiving.
        return SecondsOf([&] {
            const std::jthread sender([&] {
                for (int i = 0; i < frames; ++i) ASSERT_TRUE(sendFrame());
            });
            receiveAll();
        });
    };
    const Trial ours = [&] {
        // The count runs on from round to round, so the target is relative. It is fixed before the
        // sender starts, or frames that arrived early would be left out of it.
        const int last = FramesCounted(plugin) + frames;
        return timeTransfer([&] { return server.send(frame); },
                            [&] { EXPECT_TRUE(WaitUntil([&] { return FramesCounted(plugin) == last; })); });
    };
    const Trial bareLoop = [&] {
        return timeTransfer([&] { return SendAll(bare.serverEnd, frame, kPatienceMs); },
                            [&] {
                                for (int i = 0; i < frames; ++i) bare.receiveFrame();
                            });
    };
    const Medians seconds = Compare(kRounds, ours, bareLoop);
    EXPECT_TRUE(InHostOrder(FrameOnShow(plugin)) == InHostOrder(frame));
    EXPECT_TRUE(bare.frame == frame);

    // Both sides move the same bytes, so the share of throughput is the inverse ratio of the
    // times: 0.4 s for the bare loop against 0.5 s for the plugin gives 80 %.
    const double megabytes = frames * frame.size() / kMegabyte, share = seconds.baseline / seconds.ours;
    Report({"4 MB streamed frames, drawing off", Format("%.0f MB/s", megabytes / seconds.ours),
            Format("%.0f MB/s", megabytes / seconds.baseline), Format("%.0f %%", share * 100),
            Format("at least %g %%", kLeastShare * 100), share >= kLeastShare});
}

// The server runs a few frames ahead of those that have been looked at, so that frames arrive while one is read.
TEST_F(Streaming, ManyFrames) {
    constexpr int kLead = 3, kMostMeshes = 23;
    constexpr double kMostGrowthKilobytes = 64;
    const int frames = Sized(10'000, 50);
    // The sizes run in a cycle of 23: frame 1 has 2 meshes, frame 22 has 23 and frame 23 has 1.
    // Neighbours therefore differ in length as well as in content, and frame 22 is the largest,
    // which sets the limit below.
    const auto frame = [](int number) { return NumberedFrame(number, 1 + number % kMostMeshes); };
    Plugin& plugin = playUndrawn(frame(kMostMeshes - 1).size());

    std::atomic<int> seen = 0;
    std::jthread sender([&] {
        for (int number = 1; number <= frames; ++number) {
            // Frames 1 to 3 leave at once, and frame 4 waits until seen reaches 1. The wait is
            // given the value just tested, so a change between the test and the wait is not slept
            // through.
            for (int now; (now = seen) < number - kLead;) seen.wait(now);
            ASSERT_TRUE(server.send(frame(number)));
        }
    });
    // Declared after the sender, so it runs before the sender is joined. Without it, a test that
    // ends early would leave the thread waiting on seen and the join would never return.
    const ScopeExit releaseSender([&] {
        seen = frames;
        seen.notify_one();
    });

    int looks = 0, torn = 0;
    const auto watchUntil = [&](int last) {
        while (seen < last) {
            ASSERT_TRUE(WaitUntil([&] { return FramesCounted(plugin) > seen; })) << "a frame is lost after " << seen;
            const std::string shown = InHostOrder(FrameOnShow(plugin));
            bool whole = false;
            for (int number = FramesCounted(plugin); number <= seen + kLead && !whole; ++number) {
                whole = shown == InHostOrder(frame(number));
            }
            ++looks;
            torn += !whole;
            // Frames that came in during the comparison count as seen too, so there can be fewer
            // looks than frames.
            seen = FramesCounted(plugin);
            seen.notify_one();
        }
    };
    // The sender waits at this point, and holds no frame.
    const auto heapAtRest = [&] {
        // With 1,000 frames seen the sender can get as far as 1,003, and at the end no further
        // than the last frame. Waiting for that count puts both measurements at a comparable
        // point.
        EXPECT_TRUE(WaitUntil([&] { return FramesCounted(plugin) == std::min(seen + kLead, frames); }));
        plugin.settle();
        return HeldBytes();
    };
    // In a run of 10,000 the first tenth goes through all 23 sizes many times, so buffers that
    // grow to fit a frame have had their chance before the first measurement.
    watchUntil(frames / 10);
    const double early = heapAtRest();
    watchUntil(frames);
    const double late = heapAtRest(), growth = (late - early) / 1024;

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(FramesCounted(plugin), frames);
    Report({Format("10,000 streamed frames, %d of them looked at", looks), Format("%d counted", FramesCounted(plugin)),
            Format("%d sent", frames), Format("%d torn", torn), "none torn or lost", true});
    Report({"memory after them, against after the first 1,000", Format("%.2f MB", late / kMegabyte),
            Format("%.2f MB", early / kMegabyte), Format("%+.0f KB", growth),
            Format("at most %+g KB", kMostGrowthKilobytes), growth <= kMostGrowthKilobytes});
}

}  // namespace
}  // namespace korvala::test
