// The fixture for tests of the built module, loaded afresh for each test as a browser would load it.
//
//   using Cubes = PluginTest;
//   TEST_F(Cubes, AreDrawnInTheirColour) {
//       Plugin& plugin = show(scene.bytes(), {{"BGCOLOR", "#000000"}, {"NOLIGHTING"}});
//       EXPECT_EQ(plugin.picture().center(), kRed);
//   }
//
// The test program links a copy of the module's code, for unit tests. That copy's global variables are not those of
// the loaded module, so read an instance's state but do not hand it to functions.
#pragma once

#include <gmock/gmock.h>

#include <list>
#include <map>
#include <memory>
#include <set>

#include "browser/browser.h"
#include "support/command_line.h"
#include "support/files.h"
#include "support/picture.h"
#include "support/prompts.h"
#include "support/wait.h"

namespace korvala {
struct PluginInstance;
}

namespace browser {
std::ostream& operator<<(std::ostream& out, const Request& request);
}

namespace korvala::test {

using browser::Parameters;

constexpr char kModuleFile[] = "Plugins/npqsf-1_8-pc-radur-icm.dll";
constexpr char kConfigFile[] = "Plugins/qsfconf.txt";
constexpr char kSceneMime[] = "application/x-korvala";
constexpr char kStreamedMime[] = "application/x-korvalas";
constexpr int kDefaultSize = 200;

// The absolute URL of a served document.
inline std::string UrlOf(const std::string& name) {
    return "http://korvala.test/" + name;
}

// A document's bytes, from either kind of container.
struct Content {
    Content(Bytes content = {}) : bytes(std::move(content)) {}
    Content(const std::string& content) : bytes(ToBytes(content)) {}
    Content(const char* content) : bytes(ToBytes(content)) {}
    Bytes bytes;
};

// One embedded object.
class Plugin : public browser::Embed {
public:
    Plugin(browser::Module& module, const std::string& type, const Parameters& parameters)
        : Embed(module, type, parameters, UrlOf("page.html")), type_(type) {}

    // The module's own record. Include "instance/instance.h" to look inside.
    PluginInstance& state() { return *static_cast<PluginInstance*>(handle()->pdata); }

    // The plug-in's own window: the full-screen one while there is one. (window() is the browser's around it.)
    HWND view();

    // Opens a stream that the test writes block by block.
    std::unique_ptr<browser::Stream> open(const std::string& name, uint32_t announcedSize = 0) {
        return std::make_unique<browser::Stream>(*this, resolve(name), type_, announcedSize);
    }

    // Pumps messages until all documents have arrived and everything is painted. That never happens while something
    // moves: use WaitUntil and Capture(view()) then.
    void settle();
    // The view on screen, once it has settled.
    Picture picture();

    // Sends WM_COMMAND, as the menu does. `id` is a number or an enumerator.
    template <typename Id>
    void command(Id id, LPARAM lParam = 0) {
        SendMessageA(view(), WM_COMMAND, static_cast<WPARAM>(id), lParam);
    }

private:
    std::string type_;
};

class PluginTest : public testing::Test {
protected:
    PluginTest();
    ~PluginTest() override;

    // Writes the configuration file, which every new instance reads. Other files: WriteBytes("Plugins/...", ...).
    void configure(std::string_view text) { WriteText(kConfigFile, text); }

    // Loads the module at the first call, with `host` as it is then.
    browser::Module& module();
    // Destroys all instances and unloads the module.
    void unload();

    // Makes a document available under a name relative to the page. Others are missing.
    void serve(const std::string& name, Content content, const std::string& type = "application/octet-stream");
    // Requests for this name are recorded and left unanswered. The test may answer with Plugin::open.
    void hold(const std::string& name) { held_.insert(UrlOf(name)); }

    // An instance without a window.
    Plugin& create(const Parameters& parameters = {}, const std::string& type = kSceneMime);
    // An instance in a window of WIDTH x HEIGHT, or of kDefaultSize. Windows lie side by side, away from dialogs.
    Plugin& embed(const Parameters& parameters = {}, const std::string& type = kSceneMime);
    // Embeds an instance and delivers all of its document, as "scene.qsf". The paint may still be to come.
    Plugin& show(Content document, const Parameters& parameters = {}, const std::string& type = kSceneMime);
    void destroy(Plugin& plugin);
    // Runs a command line on that instance, as another program would: it chooses the instance by its handle, and then
    // the one chosen before.
    Answer run(const Plugin& plugin, const std::string& line);

    // The window that stands for the web page.
    HWND page();

    // Opens the context menu and returns it as it was shown.
    MenuItem menu(Plugin& plugin);
    // Does what choosing the entry does. One that is missing or greyed fails the test.
    void choose(Plugin& plugin, std::initializer_list<std::string_view> path);

    browser::Host host;
    Prompts prompts;
    std::vector<std::string> statuses;
    std::vector<browser::Request> requests;
    std::vector<browser::Page> pages;

private:
    struct Document {
        std::string type;
        std::shared_ptr<const Bytes> bytes;
    };

    std::optional<browser::Source> openDocument(const std::string& url) const;

    std::map<std::string, Document> documents_;
    std::set<std::string> held_;
    std::optional<browser::Module> module_;
    std::list<Plugin> plugins_;
    HWND topLevel_ = nullptr;
    HWND page_ = nullptr;
};

}  // namespace korvala::test
