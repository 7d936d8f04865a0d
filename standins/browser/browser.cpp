/*
 * Plays the browser to an NPAPI plug-in: it loads the module, swaps function tables with it, gives
 * each embedded object a window and feeds documents into it. The plug-in's calls arrive through
 * the browser table and find their Embed through the instance's ndata. Requested documents wait in
 * a queue, and a message-only window drives their delivery one step per message, first opening the
 * stream and then passing a block at a time. Calls made through Embed::call are counted, so that a
 * nested message loop delivers nothing, and delivery is scheduled again when the call returns.
 */
#include "browser/browser.h"

#include <shlwapi.h>

#include <algorithm>
#include <utility>

namespace browser {
namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr int kWindowed = 1;  // The kind of window record that holds a window handle.
constexpr UINT kDeliverMessage = WM_USER;
constexpr UINT_PTR kDeliverTimer = 1;

Embed& EmbedOf(NPP instance) {
    return *static_cast<Embed*>(instance->ndata);
}

// A class keeps the procedure it was first registered with, so each class name must go with one
// procedure. The window starts with no size, and HWND_MESSAGE as the parent makes it message-only.
HWND CreatePlainWindow(const char* className, WNDPROC procedure, DWORD style, HWND parent) {
    const WNDCLASSA windowClass{.lpfnWndProc = procedure,
                                .hInstance = GetModuleHandleA(nullptr),
                                .hCursor = LoadCursor(nullptr, IDC_ARROW),
                                .lpszClassName = className};
    RegisterClassA(&windowClass);  // Fails harmlessly from the second window on.
    return CreateWindowA(className, "", style, 0, 0, 0, 0, parent, nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

// The browser table is built from host_.apiVersion, so host_ must stay declared ahead of browser_.
// An early return leaves error_ at NPERR_GENERIC_ERROR.
Module::Module(const std::filesystem::path& file, Host host)
    : host_(std::move(host)), library_(LoadLibraryW(file.c_str())), browser_(Embed::BrowserTable(host_.apiVersion)) {
    if (!library_) return;
    const auto getEntryPoints = symbol<NPError WINAPI(NPPluginFuncs*)>("NP_GetEntryPoints");
    const auto initialize = symbol<NPError WINAPI(NPNetscapeFuncs*)>("NP_Initialize");
    if (!getEntryPoints || !initialize) return;

    // The size is filled in first, as it tells the plug-in how large a table it may fill.
    plugin_.size = sizeof plugin_;
    error_ = getEntryPoints(&plugin_);
    if (error_ == NPERR_NO_ERROR) error_ = initialize(&browser_);
}

Module::~Module() {
    if (!library_) return;
    const auto shutdown = symbol<NPError WINAPI()>("NP_Shutdown");
    // Shutdown is called only when initialization succeeded.
    if (shutdown && error_ == NPERR_NO_ERROR) shutdown();
    FreeLibrary(library_);
}

Stream::Stream(Embed& embed, std::string url, std::string type, uint32_t announcedSize, void* notifyData)
    : embed_(embed), url_(std::move(url)) {
    // Points into url_, so the text lives as long as the stream does.
    stream_.url = url_.c_str();
    stream_.end = announcedSize;
    stream_.notifyData = notifyData;
    uint16_t mode = NP_NORMAL;
    error_ = embed_.call(embed_.module_.plugin().newstream, type.data(), &stream_, NPBool{false}, &mode);
    // A refused stream counts as closed: write then returns 0, and finish does not call
    // destroystream.
    open_ = error_ == NPERR_NO_ERROR;
}

int32_t Stream::write(std::span<const uint8_t> block) {
    const int32_t taken = writeAt(offset_, block);
    // Moves on only by what was taken, with a negative answer counting as 0. If 60 of 100 bytes
    // are taken at offset 0, the next write starts at 60, and the caller offers the other 40
    // again.
    offset_ += std::max(taken, 0);
    return taken;
}

int32_t Stream::writeAt(int32_t offset, std::span<const uint8_t> block) {
    if (!open_) return 0;
    const NPPluginFuncs& plugin = embed_.module_.plugin();
    // The plug-in's readiness limits the offer: with a block of 65536 bytes and an answer of 4096,
    // only 4096 are offered. offset_ is left alone here.
    const int32_t size = std::min(static_cast<int32_t>(block.size()), embed_.call(plugin.writeready, &stream_));
    return embed_.call(plugin.write, &stream_, offset, size, const_cast<uint8_t*>(block.data()));
}

void Stream::finish(NPReason reason) {
    // The flag drops before the call, so a second finish, such as the destructor's, does nothing.
    if (std::exchange(open_, false)) embed_.call(embed_.module_.plugin().destroystream, &stream_, reason);
}

// An entry that the chosen version lacks stays null, so that a plug-in which calls it all the same is found out.
NPNetscapeFuncs Embed::BrowserTable(uint16_t version) {
    NPNetscapeFuncs table{};
    table.size = sizeof table;
    table.version = version;
    table.geturl = [](NPP instance, const char* url, const char* target) {
        return EmbedOf(instance).request(url, target, std::nullopt);
    };
    table.status = [](NPP instance, const char* text) { EmbedOf(instance).module_.host_.showStatus(text ? text : ""); };
    // The pointer leads into the module's own host_, so the text outlives the call.
    table.uagent = [](NPP instance) { return EmbedOf(instance).module_.host_.userAgent.c_str(); };
    if (version < NPVERS_HAS_STREAMOUTPUT) return table;

    table.newstream = [](NPP instance, NPMIMEType type, const char* target, NPStream** stream) -> NPError {
        // pages_ is a list, so the address handed out stays valid while other pages come and go.
        // ndata leads from the stream back to its page.
        PageStream& opened = EmbedOf(instance).pages_.emplace_back(PageStream{{}, {type, target ? target : "", ""}});
        opened.stream.ndata = &opened;
        *stream = &opened.stream;
        return NPERR_NO_ERROR;
    };
    table.write = [](NPP, NPStream* stream, int32_t size, void* bytes) {
        static_cast<PageStream*>(stream->ndata)->page.text.append(static_cast<const char*>(bytes), size);
        return size;
    };
    table.destroystream = [](NPP instance, NPStream* stream, NPReason reason) -> NPError {
        Embed& embed = EmbedOf(instance);
        // A page is shown only when it was completed; the removal below frees the stream either
        // way.
        if (reason == NPRES_DONE) embed.module_.host_.showPage(static_cast<PageStream*>(stream->ndata)->page);
        embed.pages_.remove_if([stream](const PageStream& page) { return &page.stream == stream; });
        return NPERR_NO_ERROR;
    };
    if (version < NPVERS_HAS_NOTIFICATION) return table;

    // Null notifyData still counts as present, so the plug-in is notified, unlike after geturl,
    // which passes nullopt.
    table.geturlnotify = [](NPP instance, const char* url, const char* target, void* notifyData) {
        return EmbedOf(instance).request(url, target, notifyData);
    };
    return table;
}

Embed::Embed(Module& module, std::string type, const Parameters& parameters, std::string baseUrl)
    : module_(module),
      baseUrl_(std::move(baseUrl)),
      deliveryWindow_(CreatePlainWindow("Browser Delivery", DeliveryProc, 0, HWND_MESSAGE)) {
    SetWindowLongPtrA(deliveryWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Set before newp, since the plug-in may call the browser table from within it.
    handle_.ndata = this;

    Parameters tag = parameters;  // The texts last only for the call, as in a browser.
    std::vector<char*> names, values;
    for (Parameter& parameter : tag) {
        names.push_back(parameter.name.data());
        // An attribute without a value is passed as a null pointer, which differs from an empty
        // text.
        values.push_back(parameter.value ? parameter.value->data() : nullptr);
    }
    error_ = module_.plugin().newp(type.data(), &handle_, NP_EMBED, static_cast<int16_t>(tag.size()), names.data(),
                                   values.data(), nullptr);
}

Embed::~Embed() {
    // The handle is cleared first, so ending the streams below cannot schedule another delivery.
    // Streams end before the plug-in's instance does, and the browser's window goes last because
    // the plug-in may still use it in destroy.
    DestroyWindow(std::exchange(deliveryWindow_, nullptr));
    for (Transfer& transfer : transfers_) transfer.stream.reset();
    if (error_ == NPERR_NO_ERROR) module_.plugin().destroy(&handle_, nullptr);
    DestroyWindow(window());
}

void Embed::place(HWND parent, int x, int y, int width, int height) {
    if (!window()) {
        window_.window = CreatePlainWindow("Browser Embed", DefWindowProcA,
                                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, parent);
    }
    MoveWindow(window(), x, y, width, height, TRUE);
    window_.x = x;
    window_.y = y;
    window_.width = width;
    window_.height = height;
    // The order is top, left, bottom, right: a window of 640 by 480 gives {0, 0, 480, 640}.
    window_.clipRect = {0, 0, static_cast<uint16_t>(height), static_cast<uint16_t>(width)};
    window_.type = kWindowed;
    call(module_.plugin().setwindow, &window_);
}

std::string Embed::resolve(const std::string& url) const {
    // The buffer has MAX_PATH characters to spare beyond both texts, and the return through c_str
    // cuts off the unused rest. A URL that cannot be combined is returned as it came.
    std::string absolute(baseUrl_.size() + url.size() + MAX_PATH, '\0');
    DWORD length = static_cast<DWORD>(absolute.size());
    if (FAILED(UrlCombineA(baseUrl_.c_str(), url.c_str(), absolute.data(), &length, 0))) return url;
    return absolute.c_str();
}

void Embed::load(const std::string& url) {
    transfers_.emplace_back(resolve(url));
    schedule();
}

NPError Embed::request(const char* url, const char* target, std::optional<void*> notifyData) {
    if (!url) return NPERR_INVALID_URL;
    if (module_.host_.takeRequest({resolve(url), target ? target : ""})) return NPERR_NO_ERROR;
    load(url);
    // Setting this after load is early enough, because load only schedules a message and delivers
    // nothing itself.
    transfers_.back().notifyData = notifyData;
    return NPERR_NO_ERROR;
}

// Posted messages go before input, timers and painting, and would keep those waiting for as long as a document takes.
void Embed::schedule() {
    // The exchange stands last, so the flag is set only when a message or timer really follows. At
    // most one is pending at a time.
    if (!deliveryWindow_ || transfers_.empty() || std::exchange(scheduled_, true)) return;
    if (HIWORD(GetQueueStatus(QS_INPUT | QS_TIMER | QS_PAINT)) != 0) {
        // WM_TIMER comes after input and painting in the queue, so what is waiting gets its turn
        // first.
        SetTimer(deliveryWindow_, kDeliverTimer, USER_TIMER_MINIMUM, nullptr);
    } else {
        PostMessageA(deliveryWindow_, kDeliverMessage, 0, 0);
    }
}

LRESULT CALLBACK Embed::DeliveryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kDeliverMessage && message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
    // The timer would repeat; for a posted message there is none to kill.
    KillTimer(window, kDeliverTimer);
    reinterpret_cast<Embed*>(GetWindowLongPtrA(window, GWLP_USERDATA))->deliver();
    return 0;
}

void Embed::deliver() {
    // Cleared before anything else, so that schedule can ask for the next step. When a call is
    // under way this returns at once, and the end of that call schedules again.
    scheduled_ = false;
    if (callDepth_ > 0 || transfers_.empty()) return;

    // The plug-in may request more documents during this step; appending to a deque leaves
    // references to its elements valid.
    Transfer& transfer = transfers_.front();
    if (const std::optional<NPReason> reason = advance(transfer)) {
        // The stream ends before the notification, and the transfer is removed last because the
        // notification still uses its URL.
        if (transfer.stream) transfer.stream->finish(*reason);
        const auto notify = module_.plugin().urlnotify;
        if (transfer.notifyData && notify) call(notify, transfer.url.c_str(), *reason, *transfer.notifyData);
        transfers_.pop_front();
    }
    schedule();
}

// Opens the stream or delivers one block. Returns how the transfer ended, once it has.
std::optional<NPReason> Embed::advance(Transfer& transfer) {
    if (!transfer.stream) {
        std::optional<Source> source = module_.host_.open(transfer.url);
        if (!source) return NPRES_NETWORK_ERR;
        transfer.source = std::move(*source);
        transfer.stream.emplace(*this, transfer.url, transfer.source.type, transfer.source.size,
                                transfer.notifyData.value_or(nullptr));
        // finish does nothing for a refused stream, but the plug-in still gets the notification it
        // asked for.
        if (transfer.stream->error() != NPERR_NO_ERROR) return NPRES_NETWORK_ERR;
        return std::nullopt;
    }

    std::vector<uint8_t> buffer(kBlockSize);
    const std::optional<size_t> size = transfer.source.read(buffer);
    // No size means that the source broke off, while a size of 0 is its regular end.
    if (!size) return NPRES_NETWORK_ERR;
    std::span<const uint8_t> block(buffer.data(), *size);
    if (block.empty()) return NPRES_DONE;
    // The plug-in may take a block in parts: 65536 bytes at 16384 a time need four rounds. Taking
    // nothing ends the transfer, which would otherwise loop forever.
    while (!block.empty()) {
        const int32_t taken = transfer.stream->write(block);
        if (taken <= 0) return NPRES_NETWORK_ERR;
        // The limit keeps the span within bounds if the plug-in claims more than it was offered:
        // 100 claimed with 40 left counts as 40.
        block = block.subspan(std::min<size_t>(taken, block.size()));
    }
    return std::nullopt;
}

}  // namespace browser
