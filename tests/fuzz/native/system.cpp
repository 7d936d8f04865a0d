// Clock, locks, threads, pages, hand-over, message boxes and the window system. A message box where none may be shown
// is a finding too.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <utility>

#include "instance/handover.h"
#include "native/native.h"
#include "platform/clock.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "platform/pages.h"
#include "platform/process.h"

extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    // The code under test has to cope with memory that cannot be had.
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:_dri.so\nleak:libLLVM\nleak:libEGL\n";
}

namespace korvala {
namespace {

constexpr int kTickStep = 7;

uint32_t ticks = 0;
int locksHeld = 0, contextsCurrent = 0;
std::list<std::function<void()>> startedThreads;
std::deque<std::pair<PluginInstance*, Task>> handedOver;

void Require(bool condition, const char* otherwise) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", otherwise);
    std::abort();
}

bool& IsSet(const Event& event) {
    return *static_cast<bool*>(event.handle());
}

}  // namespace

uint32_t TickCount() {
    return ticks += kTickStep;
}

int64_t PerformanceCounter() {
    return TickCount();
}

double SecondsBetween(int64_t earlierCounter, int64_t laterCounter) {
    return static_cast<double>(laterCounter - earlierCounter) / 1000;
}

std::string ExecutablePath() {
    return {};
}

size_t PageBytes() {
    static const auto bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// Pages from the heap, so that the memory bound counts them and the sanitizers' largest allocation holds for them too.
void* TakePages(size_t bytes) {
    return std::aligned_alloc(PageBytes(), (bytes + PageBytes() - 1) / PageBytes() * PageBytes());
}

void ReturnPages(void* block) {
    std::free(block);
}

void ReleasePages(void* first, size_t bytes) {
    madvise(first, bytes, MADV_DONTNEED);
}

bool RestorePages(void*, size_t) {
    return true;
}

Lock::Lock() : section{} {}
Lock::~Lock() {}

LockGuard::LockGuard(Lock& lock) : lock_(lock) {
    ++locksHeld;
}

LockGuard::~LockGuard() {
    lock_.section[0] = {};  // shows the sanitizer a lock that was freed while it was held
    --locksHeld;
}

WindowHandle FocusWindow() {
    return nullptr;
}

void ErrorBox(std::string_view, const BoxStyle&) {
    Require(locksHeld == 0 && contextsCurrent == 0, "A message box under a lock or with a context current");
}

Event::Event() : handle_(new bool(false)) {}
Event::Event(const char*, Kind kind) : handle_(new bool(kind == Kind::Gate)) {}

Event::~Event() {
    delete &IsSet(*this);
}

void Event::set() {
    IsSet(*this) = true;
}

void Event::reset() {
    IsSet(*this) = false;
}

bool Event::wait(uint32_t) const {
    return IsSet(*this);
}

const Event* WaitForAny(std::initializer_list<const Event*> events, uint32_t) {
    const auto* found = std::ranges::find_if(events, [](const Event* event) { return IsSet(*event); });
    return found != events.end() ? *found : nullptr;
}

bool StartThread(Thread& thread, std::function<void()> body, ThreadPriority) {
    thread.handle = &startedThreads.emplace_back(std::move(body));
    return true;
}

// A thread that has not run yet never will.
void JoinThread(Thread& thread) {
    startedThreads.remove_if([&](const auto& body) { return &body == thread.handle; });
    thread.handle = nullptr;
}

bool OnWindowThread() {
    return true;
}

void PostToWindowThread(PluginInstance* inst, Task task) {
    handedOver.emplace_back(inst, std::move(task));
}

bool RunOnWindowThread(PluginInstance* inst, Task task, const Event*) {
    PostToWindowThread(inst, std::move(task));
    native::Page* page = std::exchange(native::pageOfRunningThread, nullptr);
    native::RunHandedOverTasks();
    native::pageOfRunningThread = page;
    return true;
}

void DropHandedOverTasks(PluginInstance* inst) {
    std::erase_if(handedOver, [=](const auto& entry) { return entry.first == inst; });
}

CurrentContext::CurrentContext(DeviceContextHandle, GLContextHandle context) : current_(context != nullptr) {
    ++contextsCurrent;
}

CurrentContext::~CurrentContext() {
    --contextsCurrent;
}

// One context serves all pages: making one takes far longer than running an input, and deleting one would not give
// back what the driver loses in selection mode (scripts/fuzz says more).
void SwapContextBuffers(DeviceContextHandle) {}
void DeleteContext(GLContextHandle) {}
void ReadClientSize(WindowHandle, int&, int&) {}

namespace native {

void RunThreads(Page& page) {
    pageOfRunningThread = &page;
    while (!startedThreads.empty()) {
        // Its node stays allocated while it runs, so no later thread can be taken for it.
        std::list<std::function<void()>> running;
        running.splice(running.end(), startedThreads, startedThreads.begin());
        running.front()();
    }
    pageOfRunningThread = nullptr;
    page.pump();
}

void RunHandedOverTasks() {
    while (!handedOver.empty()) {
        const Task task = std::move(handedOver.front().second);
        handedOver.pop_front();
        task();
    }
}

void OpenGLContext(int width, int height) {
    if (eglGetCurrentContext()) return;
    const EGLint wishes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_DEPTH_SIZE, 24,
        EGL_NONE};
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLConfig config = nullptr;
    EGLint count = 0;
    Require(eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_API) &&
                eglChooseConfig(display, wishes, &config, 1, &count) && count == 1,
            "EGL offers no OpenGL without a display");
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    Require(eglMakeCurrent(display, surface, surface, eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr)),
            "No OpenGL context could be made");
}

}  // namespace native
}  // namespace korvala
