/*
 * Shows one document at a time in a window with a status bar, and acts as the browser that the
 * plug-in talks to. The plug-in calls back through the Host to open URLs, follow links and show
 * texts; these calls may come from deep inside its code, so they just leave notes in fields such
 * as nextUrl_, quiet_ and requested_. The message loop in run() acts on the notes once the plug-in
 * has returned. A timer finds out when the document has come to rest, and then drives the
 * CommandScript.
 */
#include "viewer/viewer.h"

#include <commctrl.h>

#include <cstdio>
#include <utility>

#include "browser/module_file.h"
#include "browser/plugin_parent.h"
#include "browser/prompt_watch.h"
#include "viewer/command_script.h"
#include "viewer/documents.h"

namespace viewer {
namespace {

constexpr char kTitle[] = "Korvala";
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 675;
constexpr UINT_PTR kQuietTimer = 1;
// Long enough for the plug-in to paint what has arrived and to ask for what that refers to.
constexpr UINT kQuietMilliseconds = 500;
// A plug-in that has asked for something in this many such periods is playing a sequence, which may never end.
constexpr int kMaxPeriodsWithRequests = 20;

int SizeParameter(const browser::Parameters& parameters, const char* name, int fallback) {
    for (const auto& parameter : parameters) {
        // Names are compared without case, and atoi stops at the first character that is no digit,
        // so "50%" counts as 50. A value without a positive number is passed over.
        const int size = std::atoi(parameter.value.value_or("").c_str());
        if (lstrcmpiA(parameter.name.c_str(), name) == 0 && size > 0) return size;
    }
    return fallback;
}

// The Host's functions and the window hold a pointer to this object, so it has to stay in place
// while run() is at work. embed_ and script_ use the module and stand behind it, so they are
// destroyed before it.
class Viewer {
public:
    Viewer(const Options& options, std::filesystem::path moduleFile);
    std::optional<std::string> run();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    browser::Host host();
    void createWindow();
    void layOut();
    void show(const std::string& url, const browser::Parameters& parameters);
    std::optional<browser::Source> open(const std::string& url);
    void giveUp(const std::string& url, const char* status);
    // While url_ is still empty, before the first document, local files are allowed.
    bool mayOpen(const std::string& url) const { return IsWebUrl(url) || !IsWebUrl(url_); }
    void follow(const browser::Request& link);
    void passOn(const std::string& url);
    void showStatus(const std::string& text);
    void goOnWhenQuiet();

    const Options& options_;
    const std::filesystem::path moduleFile_;
    browser::PromptWatch prompts_;
    std::optional<browser::Module> module_;
    std::optional<browser::Embed> embed_;
    std::optional<CommandScript> script_;
    // The resolved form, which giveUp compares with and mayOpen judges by.
    std::string url_;
    // A link to show as soon as the message loop has control again; empty for none.
    std::string nextUrl_;
    bool arrivedWhole_ = true;  // the document at url_, so far
    // True when the last tick found nothing loading and nothing has been opened since.
    bool quiet_ = false;
    // Whether something was opened since the last tick.
    bool requested_ = false;
    int periodsWithRequests_ = 0;
    HWND window_ = nullptr;
    HWND statusBar_ = nullptr;
    HWND pluginParent_ = nullptr;
};

Viewer::Viewer(const Options& options, std::filesystem::path moduleFile)
    : options_(options), moduleFile_(std::move(moduleFile)) {
    if (!options.unattended) return;
    // Without this handler, set just for unattended use, a box is left for a person to answer.
    prompts_.onMessageBox = [](const browser::MessageBoxText& box) {
        std::printf("Message: %s: %s\n", box.caption.c_str(), box.text.c_str());
    };
}

browser::Host Viewer::host() {
    return {.userAgent = kUserAgent,
            .open = [this](const std::string& url) { return open(url); },
            .takeRequest =
                [this](const browser::Request& request) {
                    // A request without a target is not taken here, and false says so.
                    if (!request.target.empty()) follow(request);
                    return !request.target.empty();
                },
            .showStatus = [this](const std::string& text) { showStatus(text); },
            .showPage = [this](const browser::Page& page) { passOn(SavePage(page)); }};
}

std::optional<std::string> Viewer::run() {
    module_.emplace(moduleFile_, host());
    if (module_->error() != NPERR_NO_ERROR) return "the plug-in did not start: " + moduleFile_.string();
    createWindow();
    if (!window_) return "cannot open a window; is there a display?";
    // The script has to exist before show(), because a document that fails to load reports to it.
    script_.emplace(*module_, options_.commands);
    show(ToUrl(options_.document), options_.parameters);

    // The plug-in is commanded, replaced and destroyed only from here, never from a loop that runs inside its own code.
    for (MSG message; GetMessageA(&message, nullptr, 0, 0) > 0;) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // nextUrl_ is emptied before show() runs, so a link that the new document follows while it
        // loads is kept for the next round.
        if (!nextUrl_.empty()) show(std::exchange(nextUrl_, ""), {});
        // The timer is handled here and not in WindowProc, which a message loop inside the plug-in
        // could call as well.
        if (message.hwnd == window_ && message.message == WM_TIMER) goOnWhenQuiet();
    }
    // The plug-in's instance goes first, while the window it draws in still exists.
    embed_.reset();
    DestroyWindow(window_);
    return script_->failure();
}

void Viewer::createWindow() {
    const WNDCLASSA windowClass{.lpfnWndProc = WindowProc,
                                .hInstance = GetModuleHandleA(nullptr),
                                .hIcon = LoadIcon(nullptr, IDI_APPLICATION),
                                .hCursor = LoadCursor(nullptr, IDC_ARROW),
                                .lpszClassName = "Korvala Viewer"};
    RegisterClassA(&windowClass);
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Created hidden and with a provisional size, since the height of the status bar has to be
    // measured before the final size is known.
    window_ = CreateWindowA(windowClass.lpszClassName, kTitle, kStyle, CW_USEDEFAULT, 0, kDefaultWidth, kDefaultHeight,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window_) return;
    InitCommonControls();
    statusBar_ = CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, window_,
                               nullptr, windowClass.hInstance, nullptr);
    // Set once the status bar exists, as layOut needs it; until then WindowProc leaves messages to
    // the default.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    RECT bar;
    GetWindowRect(statusBar_, &bar);
    // The bar is added to the height, so the document gets what was asked for: with HEIGHT=480 and
    // a bar of 23 the inside is 503 high.
    RECT frame{0, 0, SizeParameter(options_.parameters, "WIDTH", kDefaultWidth),
               SizeParameter(options_.parameters, "HEIGHT", kDefaultHeight) + bar.bottom - bar.top};
    AdjustWindowRect(&frame, kStyle, FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_SHOWWINDOW);
    pluginParent_ = browser::PluginParent(window_);
    // Puts the bar above its siblings without moving it, so that the plug-in's area does not cover
    // it.
    SetWindowPos(statusBar_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Viewer::layOut() {
    // A status bar that gets WM_SIZE fits itself to the bottom of its parent, whatever the numbers
    // say.
    SendMessageA(statusBar_, WM_SIZE, 0, 0);
    RECT bar;
    GetWindowRect(statusBar_, &bar);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&bar), 2);
    // In the window's own coordinates the top of the bar is the height left for the document. In a
    // very small window nothing is left, and the old place is kept. This also runs before there is
    // an embed.
    if (embed_ && bar.top > 0) embed_->place(pluginParent_, 0, 0, bar.right, bar.top);
}

void Viewer::show(const std::string& url, const browser::Parameters& parameters) {
    // The old instance ends before the new one starts, so its late requests are not taken for the
    // new document's.
    embed_.reset();
    periodsWithRequests_ = 0;
    SetWindowTextA(window_, (url.substr(url.find_last_of('/') + 1) + " - " + kTitle).c_str());
    SetWindowTextA(statusBar_, "");
    embed_.emplace(*module_, browser::MimeTypeFor(moduleFile_, url), parameters, url);
    // Has to be set before load(), whose requests come back through open() and are judged by it.
    url_ = embed_->resolve(url);  // as it will be asked for
    arrivedWhole_ = true;
    layOut();
    embed_->load(url);
    // Setting a timer that is already running restarts it, so the new document gets a full period.
    SetTimer(window_, kQuietTimer, kQuietMilliseconds, nullptr);
}

// As in a browser, a document from the web gets at no local file.
std::optional<browser::Source> Viewer::open(const std::string& url) {
    // Each request ends the quiet, even one that is refused or not found.
    quiet_ = false;
    requested_ = true;
    std::optional<browser::Source> source = mayOpen(url) ? OpenDocument(url) : std::nullopt;
    if (!source) {
        giveUp(url, "Not found: ");
        return std::nullopt;
    }
    // Local files come without a type, so the module's own table is asked by name.
    if (source->type.empty()) source->type = browser::MimeTypeFor(moduleFile_, url);
    // Wraps the reader to notice a document that breaks off halfway, after the opening itself went
    // well.
    source->read = [this, url, read = std::move(source->read)](std::span<uint8_t> block) {
        const std::optional<size_t> size = read(block);
        if (!size) giveUp(url, "Broken off: ");
        return size;
    };
    return source;
}

// A scene can do without a texture or a frame, but no command is run on a part of the document itself.
void Viewer::giveUp(const std::string& url, const char* status) {
    showStatus(status + url);
    if (url != url_) return;
    arrivedWhole_ = false;
    // Ending the script here drops the commands that are left, and its failure is what run()
    // returns in the end.
    script_->fail("cannot load all of " + url);
}

// There is one window, so it takes every document that the module handles, whatever the target.
void Viewer::follow(const browser::Request& link) {
    if (!mayOpen(link.url)) return showStatus("Not opened: " + link.url);
    if (browser::MimeTypeFor(moduleFile_, link.url).empty()) return passOn(link.url);
    // Opened as a test, and the source is dropped at once; show() will load it anew. If it is
    // missing, the present scene stays and the status bar tells why.
    if (open(link.url)) {
        nextUrl_ = link.url;
        // The loop looks at nextUrl_ when a message has been dispatched. If the link was followed
        // outside of one, the loop would sleep on, so this empty message wakes it.
        PostMessageA(window_, WM_NULL, 0, 0);
    }
}

void Viewer::passOn(const std::string& url) {
    if (options_.unattended) {
        std::printf("Link: %s\n", url.c_str());
    } else if (!OpenInSystemBrowser(url)) {
        showStatus("Not opened: " + url);
    }
}

void Viewer::showStatus(const std::string& text) {
    SetWindowTextA(statusBar_, text.c_str());
    if (options_.unattended) std::printf("Status: %s\n", text.c_str());
}

void Viewer::goOnWhenQuiet() {
    // Adds 1 if there was a request since the last tick, and clears the note.
    periodsWithRequests_ += std::exchange(requested_, false);
    // The exchange stores the new state and gives the old one, and the last operand then reads the
    // new. So two ticks in a row have to find nothing loading, with no request between them: a
    // document finished at one tick is acted on at the next.
    const bool stayedQuiet = std::exchange(quiet_, !embed_->loading()) && quiet_;
    // The count is not lowered by quiet periods. After 20 with requests, 10 s at least, each tick
    // goes on even if the sequence still plays.
    if (!stayedQuiet && periodsWithRequests_ < kMaxPeriodsWithRequests) return;
    if (!script_->advance()) {
        SetTimer(window_, kQuietTimer, kQuietMilliseconds, nullptr);  // a whole period, however long the lines took
        return;
    }
    // Done until another document is shown, which sets the timer again.
    KillTimer(window_, kQuietTimer);
    if (options_.unattended && arrivedWhole_) std::printf("Loaded: %s\n", url_.c_str());
    if (options_.exitWhenDone) PostQuitMessage(0);
}

LRESULT CALLBACK Viewer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent while the window is being created find no viewer yet and get the default
    // treatment.
    if (auto* viewer = reinterpret_cast<Viewer*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
        switch (message) {
            case WM_SIZE: viewer->layOut(); return 0;
            // The default would destroy the window at once. Ending the loop instead lets run()
            // remove the plug-in's instance first.
            case WM_CLOSE: PostQuitMessage(0); return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::optional<std::string> Run(const Options& options) {
    const std::string url = ToUrl(options.document);
    // Opened and dropped again, so that a missing document is reported before a plug-in is started
    // or a window shown.
    if (!OpenDocument(url)) return "cannot open " + options.document;

    const auto modules = browser::InstalledModules();
    if (modules.empty()) return "there is no plug-in in the folder Plugins beside the viewer";
    for (const auto& module : modules) {
        // The first module that has a type for the URL is taken, and run() returns when the window
        // is closed or the script is done with --exit. The options are held by reference and live
        // longer than this call.
        if (!browser::MimeTypeFor(module, url).empty()) return Viewer(options, module).run();
    }
    return "the plug-in does not handle files like " + options.document;
}

}  // namespace viewer
