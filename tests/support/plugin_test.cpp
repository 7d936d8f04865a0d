/*
 * Runs instances of the built module inside a simulated browser and lets tests feed, show and
 * operate them. The constructor ties the host's callbacks to the fixture: documents come from what
 * serve was given, while requests, status texts and pages are recorded. The usual path is show,
 * which serves a document, embeds an instance in the page window, has it load the document and
 * pumps messages until it has arrived. Module and page window are made at first use, and plugins_
 * keeps creation order, on which run relies.
 */
#include "support/plugin_test.h"

#include <algorithm>

#include "browser/plugin_parent.h"
#include "instance/instance.h"

std::ostream& browser::operator<<(std::ostream& out, const Request& request) {
    return out << request.url << " for \"" << request.target << "\"";
}

namespace korvala::test {
namespace {

// Nearly all of the virtual screen. Wine would take a window that fills it for a full-screen one.
constexpr int kPageWidth = 1270;
constexpr int kPageHeight = 1014;

int SizeParameter(const Parameters& parameters, std::string_view name) {
    const auto found = std::ranges::find(parameters, name, &browser::Parameter::name);
    // A parameter that is present without a value counts as missing and gives the default too.
    return found != parameters.end() && found->value ? std::stoi(*found->value) : kDefaultSize;
}

}  // namespace

HWND Plugin::view() {
    return state().pWndProp->hwnd;
}

void Plugin::settle() {
    EXPECT_TRUE(WaitUntil([this] { return !loading() && !state().paintTimerPending && !MessagesWaiting(); }))
        << "the plug-in does not come to rest";
}

Picture Plugin::picture() {
    settle();
    return Capture(view());
}

PluginTest::PluginTest() {
    host.userAgent = "Korvala tests";
    host.open = [this](const std::string& url) { return openDocument(url); };
    host.takeRequest = [this](const browser::Request& request) {
        requests.push_back(request);
        return !request.target.empty() || held_.contains(request.url);
    };
    host.showStatus = [this](const std::string& text) { statuses.push_back(text); };
    host.showPage = [this](const browser::Page& written) { pages.push_back(written); };
}

PluginTest::~PluginTest() {
    unload();
    DestroyWindow(topLevel_);
}

browser::Module& PluginTest::module() {
    if (!module_) module_.emplace(std::filesystem::absolute(kModuleFile), host);
    return *module_;
}

void PluginTest::unload() {
    // The instances were built on the module, so they go first. Served documents and the page
    // window stay, and the next call of module() loads the module again.
    plugins_.clear();
    module_.reset();
}

void PluginTest::serve(const std::string& name, Content content, const std::string& type) {
    documents_[UrlOf(name)] = {type, std::make_shared<const Bytes>(std::move(content.bytes))};
}

std::optional<browser::Source> PluginTest::openDocument(const std::string& url) const {
    const auto found = documents_.find(url);
    if (found == documents_.end()) return std::nullopt;
    const auto& [type, bytes] = found->second;
    // Each source has its own offset and shares ownership of the bytes, so serving the name anew
    // does not disturb a transfer under way. Ten bytes read in blocks of four come as 4, 4, 2 and
    // then 0.
    return browser::Source{type, static_cast<uint32_t>(bytes->size()),
                           [bytes = bytes, offset = size_t{0}](std::span<uint8_t> block) mutable {
                               const size_t size = std::min(block.size(), bytes->size() - offset);
                               std::copy_n(bytes->begin() + offset, size, block.begin());
                               offset += size;
                               return size;
                           }};
}

Plugin& PluginTest::create(const Parameters& parameters, const std::string& type) {
    if (module().error() != NPERR_NO_ERROR) {
        throw std::runtime_error("the module did not start: error " + std::to_string(module().error()));
    }
    // A list keeps its elements in place, so references handed out earlier survive the creation or
    // removal of other instances.
    return plugins_.emplace_back(module(), type, parameters);
}

// Dialogs open at the page's top left, so instances line up from its bottom right.
Plugin& PluginTest::embed(const Parameters& parameters, const std::string& type) {
    const int width = SizeParameter(parameters, "WIDTH"), height = SizeParameter(parameters, "HEIGHT");
    RECT place{kPageWidth - width, kPageHeight - height, kPageWidth, kPageHeight};
    const auto overlaps = [&place](const Plugin& other) {
        RECT taken, common;
        return GetWindowRect(other.window(), &taken) && IntersectRect(&common, &taken, &place);
    };
    // At 200 x 200, the left edges run 1070, 870, 670, 470, 270, 70. The next step gives -130, so
    // the place moves back to 1070 and one height up, from top 814 to 614.
    while (std::ranges::any_of(plugins_, overlaps)) {
        OffsetRect(&place, -width, 0);
        if (place.left < 0) OffsetRect(&place, kPageWidth - place.right, -height);
    }

    Plugin& plugin = create(parameters, type);
    EXPECT_EQ(plugin.error(), NPERR_NO_ERROR);
    plugin.place(page(), place.left, place.top, width, height);
    return plugin;
}

Plugin& PluginTest::show(Content document, const Parameters& parameters, const std::string& type) {
    serve("scene.qsf", std::move(document), type);
    Plugin& plugin = embed(parameters, type);
    plugin.load("scene.qsf");
    EXPECT_TRUE(WaitUntil([&plugin] { return !plugin.loading(); })) << "the document did not arrive";
    return plugin;
}

void PluginTest::destroy(Plugin& plugin) {
    // Instances are told apart by address. The caller's reference dangles afterwards.
    plugins_.remove_if([&plugin](const Plugin& other) { return &other == &plugin; });
}

// The handle is the instance's place in the module's table, which keeps the order of creation and closes up. The
// instance that command lines act on afterwards is the one that they did before.
Answer PluginTest::run(const Plugin& plugin, const std::string& line) {
    const auto place = std::ranges::find_if(plugins_, [&](const Plugin& other) { return &other == &plugin; });
    const std::string before = RunLine(module(), "get handle").reply;
    const Answer chosen = RunLine(module(), "set handle " + std::to_string(std::distance(plugins_.begin(), place)));
    EXPECT_EQ(chosen.result, 0) << "no instance to run " << line;
    const Answer answer = RunLine(module(), line);
    RunLine(module(), "set handle " + before);
    return answer;
}

HWND PluginTest::page() {
    if (page_) return page_;
    const WNDCLASSA windowClass{.lpfnWndProc = DefWindowProcA,
                                .hInstance = GetModuleHandleA(nullptr),
                                .hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE),
                                .lpszClassName = "Test Page"};
    // The class outlives the test that registers it. In later tests of the same process this call
    // fails because the class exists, and the window is made from that one.
    RegisterClassA(&windowClass);
    topLevel_ = CreateWindowA(windowClass.lpszClassName, "Test page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              kPageWidth, kPageHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    return page_ = browser::PluginParent(topLevel_);
}

MenuItem PluginTest::menu(Plugin& plugin) {
    POINT inside{1, 1};
    ClientToScreen(plugin.view(), &inside);
    const size_t before = prompts.menus.size();
    // The message carries screen coordinates, hence the conversion above. SendMessageA returns
    // after the menu was handled, so a menu that opened is already recorded in prompts.
    SendMessageA(plugin.view(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(plugin.view()),
                 MAKELPARAM(inside.x, inside.y));
    if (prompts.menus.size() > before) return prompts.menus.back();
    ADD_FAILURE() << "no menu opened";
    return {};
}

void PluginTest::choose(Plugin& plugin, std::initializer_list<std::string_view> path) {
    // The entry must be copied, because at() returns a reference into the temporary menu. A
    // missing entry comes back disabled, so the assertion stops before any command is sent.
    const MenuItem item = menu(plugin).at(path);
    ASSERT_TRUE(item.enabled) << "cannot choose " << testing::PrintToString(path);
    plugin.command(item.id);
}

}  // namespace korvala::test
