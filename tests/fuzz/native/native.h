// The world around the module's code when it runs on Linux. It has one thread, a clock that only counts its readings,
// and a network that plays back given bytes, so that an input always does the same. OpenGL is real.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "instance/instance.h"

namespace korvala::native {

using Bytes = std::span<const uint8_t>;

inline Bytes AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Each file in targets/ defines this, and is given one input at a time.
void Fuzz(Bytes input);

// A page with one embedded object, which has a small window.
class Page {
public:
    // Each line of `parameters` is NAME or NAME=VALUE.
    explicit Page(std::string_view mimeType = kSceneMimeType, std::string_view parameters = {});
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    PluginInstance* inst() const { return static_cast<PluginInstance*>(handle_.pdata); }

    // Delivers a stream in blocks of that size, with a paint after each and the buffer moving as often as it can.
    void deliver(const char* url, Bytes bytes, size_t blockSize = SIZE_MAX);
    // Runs what is due: handed-over tasks, posted commands and timers. Players get one step, not an endless run.
    void pump();

private:
    NPP_t handle_{};
};

// Whoever connects to the port receives these bytes in pieces of that size, and then the end of the connection. All
// other ports refuse. The bytes must last as long as the page.
void Serve(uint16_t port, Bytes bytes, size_t pieceSize = SIZE_MAX);

// Runs the threads that have been started, one after the other and each to its end. Where one would wait for the
// network, the window thread has its turn.
void RunThreads(Page& page);

// While it lives, the memory taken must stay within a bound that grows with the input's size. It ends the process
// when the input took more.
class MemoryBound {
public:
    explicit MemoryBound(size_t inputSize);
    ~MemoryBound();
    MemoryBound(const MemoryBound&) = delete;
    MemoryBound& operator=(const MemoryBound&) = delete;

    // A compressed picture of a few bytes may rightly take a great deal, so one that is decoded may take its budget,
    // whatever the size of its file: called before the decoding, for the bound that lives then.
    static void AllowPicture();

private:
    int64_t allowed_, before_;
};

// Between the files of this folder.
inline Page* pageOfRunningThread = nullptr;
void ForgetServers();
void RunHandedOverTasks();
void PumpWindow(PluginInstance* inst);
void OpenGLContext(int width, int height);
inline constexpr int kWindowSize = 32;

}  // namespace korvala::native
