// Instances made and destroyed again and again while everything that can run beside the window thread is running:
// a stream, two peers, a replay, a video export and open dialogs. What the process holds afterwards must not grow.
#include <windows.h>

#include <tlhelp32.h>

#include <cstring>

#include "instance/commands.h"
#include "remote/fixture.h"
#include "scene_writer/scene_writer.h"
#include "stream/stream_test.h"
#include "support/command_line.h"
#include "support/dialog.h"
#include "support/input.h"

namespace korvala::test {
namespace {

constexpr int kRounds = 6;

struct Holdings {
    int threads = 0;
    int handles = 0;
    int windows = 0;
};

std::ostream& operator<<(std::ostream& out, const Holdings& held) {
    return out << held.threads << " threads, " << held.handles << " handles, " << held.windows << " windows";
}

int CountThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{.dwSize = sizeof entry};
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    }
    CloseHandle(snapshot);
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(count);
        EnumChildWindows(window, CountWindow, count);
    }
    return TRUE;
}

// GetProcessHandleCount gives 0 under Wine, while the system's table of handles is there on both.
int CountHandles() {
    struct Entry {
        ULONG process;
        BYTE type, flags;
        USHORT value;
        void* object;
        ACCESS_MASK access;
    };
    using Query = LONG(WINAPI*)(int informationClass, void* buffer, ULONG size, ULONG* needed);
    constexpr int kHandleInformation = 16;
    constexpr size_t kFirstGuess = 1 << 20, kMost = 64 << 20;  // bytes
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    std::vector<uint8_t> buffer(kFirstGuess);
    ULONG needed = 0;
    while (query(kHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) {
        if (buffer.size() >= kMost) return -1;
        buffer.resize(buffer.size() * 2);
    }
    ULONG count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + alignof(Entry));
    return static_cast<int>(std::count_if(entries, entries + count,
                                          [](const Entry& entry) { return entry.process == GetCurrentProcessId(); }));
}

Holdings Held() {
    int windows = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
    return {CountThreads(), CountHandles(), windows};
}

// Three cameras, so that a flight and its video have somewhere to go.
std::string Cameras() {
    SceneWriter scene;
    scene.header();
    for (int k = 0; k < 3; ++k) scene.camera({.position = {k * 4.0f, 0, 10}});
    scene.material(Glowing({1, 0, 0})).cube({2, 2, 2});
    return scene.bytes();
}

class LifeCycle : public RemoteTest {
protected:
    // While the streaming server is still there to answer.
    void TearDown() override { unload(); }

    // Starts all that runs beside the window thread, and destroys the instances while it runs.
    void round(int number) {
        Plugin& streamed = show(Description({source.scene()}), {}, kStreamedMime);
        ASSERT_TRUE(Reaches(streamed, SessionState::Playing));
        source.send(Frame(1, {0, 1, 0}));
        // The first frame stands still until the user plays on.
        ASSERT_TRUE(Reaches(streamed, SessionState::Paused));
        TypeKey(streamed.view(), 'P');
        ASSERT_TRUE(Reaches(streamed, SessionState::Playing));
        const DialogProbe log(streamed, Command::InfosAndLogs);
        const DialogProbe streaming(streamed, Command::StreamingControl);

        Plugin& shared = server(kPort, ToBytes(Cameras()));
        Plugin& guest = show(Cameras());
        ASSERT_TRUE(join(guest, shared));
        Drag(guest.view(), {50, 50}, {80, 60});

        // A replay that waits for most of an hour between its lines.
        WriteText("long.kss", "0: Pre: set object 1\n3600000: Pre: set object 2\n");
        const DialogProbe session(shared, Command::SessionControl);
        SetDlgItemTextA(session.window(), IDC_REPLAY_FILE, "long.kss");
        if (session.checked(IDC_VIDEO_IN)) session.click(IDC_VIDEO_IN);
        session.click(IDC_REPLAY_LOAD);
        session.click(IDC_REPLAY_PLAY);
        // Its first line acts on the current instance, whichever that is.
        ASSERT_TRUE(WaitUntil([&] { return streamed.state().currentObject == 1; }));

        // An endless flight, so that the video is still being made when its instance goes.
        Plugin& filmed = show(Cameras(), {{"INTERPOLATE"}, {"MAXSUBCAMERA", "100000"}});
        filmed.settle();
        const DialogProbe cameras(filmed, Command::CameraControl);
        ASSERT_EQ(RunLine(module(), "set handle 3").result, 0);
        ASSERT_EQ(RunLine(module(), "save x mpeg_viewpoints round.mpg").result, 0);
        ASSERT_TRUE(WaitUntil([&] { return filmed.state().subCamera >= 2; }));

        // A different order each round, so that each instance goes first in one round and last in another.
        std::vector<Plugin*> order{&streamed, &shared, &guest, &filmed};
        std::ranges::rotate(order, order.begin() + number % order.size());
        for (Plugin* plugin : order) destroy(*plugin);
        // One video at a time: the next round's waits until this one has been closed.
        EXPECT_TRUE(WaitUntil([] { return ReadText("round.mpg").ends_with(std::string("\0\0\1\xB7", 4)); }));
    }

    ScriptedServer source;
};

TEST_F(LifeCycle, LeavesNoThreadHandleOrWindowBehindWhenInstancesGoInFlight) {
    module();
    round(0);  // what is made once for the process, and the caches of the system
    ASSERT_FALSE(HasFailure());
    const Holdings before = Held();
    ASSERT_GT(before.handles, 0) << "the system's handle table cannot be read";

    for (int number = 1; number <= kRounds && !HasFailure(); ++number) round(number);

    // Threads that have been told to end may still be on their way out.
    Holdings after;
    EXPECT_TRUE(WaitUntil([&] {
        after = Held();
        return after.threads <= before.threads && after.windows <= before.windows &&
               after.handles < before.handles + kRounds;
    })) << "before: "
        << before << "; after " << kRounds << " rounds: " << after;
}

}  // namespace
}  // namespace korvala::test
