// The browser's side of NPAPI: a loaded plug-in module, the objects embedded with it and the streams into them. The
// module is known only through its exports and tables. Everything here belongs to one thread, which pumps messages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/npapi.h"

namespace browser {

// Where a document's bytes come from.
struct Source {
    std::string type;
    uint32_t size = 0;  // As announced to the plug-in; 0 when unknown.
    // Fills the next block and returns its size: 0 at the end, nothing when the transfer has broken off.
    std::function<std::optional<size_t>(std::span<uint8_t>)> read;
};

// The plug-in asked for a URL: for itself when there is no target, otherwise to be shown in that browser window.
struct Request {
    std::string url;  // Absolute.
    std::string target;
    bool operator==(const Request&) const = default;
};

// A document that the plug-in wrote into a browser window.
struct Page {
    std::string type;
    std::string target;
    std::string text;
};

// What the program around the library decides. All four functions must be given.
struct Host {
    uint16_t apiVersion = 9;  // Major in the high byte, minor in the low one.
    std::string userAgent;
    std::function<std::optional<Source>(const std::string& url)> open;  // Nothing when the document is missing.
    std::function<bool(const Request&)> takeRequest;  // True when the host sees to it, as it must if there is a target.
    std::function<void(const std::string&)> showStatus;
    std::function<void(const Page&)> showPage;
};

// An attribute of the embedding tag.
struct Parameter {
    std::string name;
    std::optional<std::string> value = std::nullopt;
};
using Parameters = std::vector<Parameter>;

// A plug-in module from loading and NP_Initialize to NP_Shutdown and unloading. It must outlive its embeds.
class Module {
public:
    Module(const std::filesystem::path& file, Host host);
    Module(const Module&) = delete;
    ~Module();

    // NPERR_NO_ERROR when the module is ready for embeds.
    NPError error() const { return error_; }
    const NPPluginFuncs& plugin() const { return plugin_; }

    // An export by name, or null.
    template <typename Function>
    Function* symbol(const char* name) const {
        return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
    }

private:
    friend class Embed;

    Host host_;
    HMODULE library_;
    NPNetscapeFuncs browser_{};
    NPPluginFuncs plugin_{};
    NPError error_ = NPERR_GENERIC_ERROR;
};

class Embed;

// One stream into an embed, driven by its owner. One that is dropped unfinished ends as broken off by the user.
class Stream {
public:
    Stream(Embed& embed, std::string url, std::string type, uint32_t announcedSize, void* notifyData = nullptr);
    Stream(const Stream&) = delete;
    ~Stream() { finish(NPRES_USER_BREAK); }

    // What the plug-in answered when the stream was opened.
    NPError error() const { return error_; }

    // Offers the next block, and returns how many of its bytes the plug-in took.
    int32_t write(std::span<const uint8_t> block);
    int32_t write(std::string_view block) {
        return write(std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
    }
    int32_t writeAt(int32_t offset, std::span<const uint8_t> block);
    void finish(NPReason reason = NPRES_DONE);

private:
    Embed& embed_;
    std::string url_;
    NPStream stream_{};
    NPError error_;
    bool open_;
    int32_t offset_ = 0;
};

// One embedded object from NPP_New to NPP_Destroy.
class Embed {
public:
    // Relative URLs are resolved against `baseUrl`.
    Embed(Module& module, std::string type, const Parameters& parameters, std::string baseUrl);
    Embed(const Embed&) = delete;
    ~Embed();

    // What NPP_New answered.
    NPError error() const { return error_; }
    NPP handle() { return &handle_; }

    // Gives the plug-in a window at this place in `parent` (see PluginParent), or moves the one it has.
    void place(HWND parent, int x, int y, int width, int height);
    HWND window() const { return static_cast<HWND>(window_.window); }

    std::string resolve(const std::string& url) const;

    // Queues a document for the plug-in. It is delivered in blocks from the message loop.
    void load(const std::string& url);
    bool loading() const { return !transfers_.empty(); }

private:
    friend class Module;
    friend class Stream;

    struct Transfer {
        explicit Transfer(std::string absoluteUrl) : url(std::move(absoluteUrl)) {}
        std::string url;
        std::optional<void*> notifyData;  // Present when the plug-in wants to hear how the transfer ended.
        Source source;
        std::optional<Stream> stream;
    };
    struct PageStream {
        NPStream stream;
        Page page;
    };

    static NPNetscapeFuncs BrowserTable(uint16_t version);
    static LRESULT CALLBACK DeliveryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    NPError request(const char* url, const char* target, std::optional<void*> notifyData);
    void schedule();
    void deliver();
    std::optional<NPReason> advance(Transfer& transfer);

    // Every call into the plug-in goes through here. A message box in it pumps messages, and no block may be
    // delivered from there.
    template <typename Function, typename... Arguments>
    auto call(Function* function, Arguments... arguments) {
        struct Depth {
            Embed& embed;
            ~Depth() {
                --embed.callDepth_;
                embed.schedule();
            }
        } depth{*this};
        ++callDepth_;
        return function(&handle_, arguments...);
    }

    Module& module_;
    std::string baseUrl_;
    NPP_t handle_{};
    NPWindow window_{};
    NPError error_;
    HWND deliveryWindow_;
    std::deque<Transfer> transfers_;
    std::list<PageStream> pages_;
    int callDepth_ = 0;
    bool scheduled_ = false;
};

}  // namespace browser
