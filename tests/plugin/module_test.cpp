// The module as a browser meets it: its file, and its entry points.

#include <regex>

#include "browser/module_file.h"
#include "instance/commands.h"
#include "instance/instance.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;

// Returns the first capture group of each match, in text order, so a pattern needs a group. The
// expression is a named local because the iterators keep a pointer to it, and a temporary would be
// gone while they run.
std::vector<std::string> AllMatches(const std::string& text, const char* pattern) {
    const std::regex expression(pattern);
    return {std::sregex_token_iterator(text.begin(), text.end(), expression, 1), std::sregex_token_iterator()};
}

class ModuleFile : public TestWithParam<std::string> {
protected:
    // Skipping here keeps the test body from running at all, so an architecture that was not built
    // shows up as skipped and not as failed.
    void SetUp() override {
        if (!std::filesystem::exists(file_)) GTEST_SKIP() << file_ << " has not been built";
    }

    // Without the tables that run to megabytes.
    std::string headers() const {
        // The last alternative keeps lines where a single character comes before a bracketed
        // number. The doubled backslashes reach grep as single ones.
        return Shell("x86_64-w64-mingw32-objdump -p " + file_ +
                     " | grep -E 'DllChar|DLL Name|Ordinal Base|^.\\[ *[0-9]+\\] '");
    }

    // From the test's own folder, build/test-output/ARCH/Suite.Name/.
    const std::string file_ = "../../../dist/" + GetParam() + "/" + kModuleFile;
};

TEST_P(ModuleFile, ExportsItsEntryPointsByNameAndOrdinalAndNothingElse) {
    const std::string dump = headers();
    // The names are listed with their ordinals less the base.
    EXPECT_THAT(AllMatches(dump, R"(Ordinal Base\s+(\d+))"), testing::Contains("1"));
    // The base is 1, so index 0 stands for ordinal 1 and index 21 for ordinal 22. A name must run
    // to the end of its line and may not start with a plus sign. An additional export fails the
    // test just as a lost one does.
    EXPECT_THAT(AllMatches(dump, R"(\[ *(\d+\] [^+\s]\S*)\n)"),
                UnorderedElementsAre("0] NP_GetEntryPoints", "1] NP_Initialize", "2] NP_Shutdown", "21] ZOVACRun",
                                     "22] ZOVACRender"));
}

TEST_P(ModuleFile, ImportsOnlyTheSystemAndIsHardened) {
    const std::string dump = headers();
    const auto imports = AllMatches(dump, R"(DLL Name: (\S+))");
    // With an empty list the loop below would pass without checking anything.
    EXPECT_THAT(imports, Not(IsEmpty()));
    // The whole name has to match, in upper or lower case: KERNEL32.dll passes, while a compiler's
    // runtime library such as libstdc++-6.dll fails.
    const std::regex system(R"((advapi|comctl|comdlg|gdi|glu|kernel|opengl|user|ws2_)32\.dll|(mscms|msvcrt)\.dll)",
                            std::regex::icase);
    for (const std::string& library : imports) EXPECT_TRUE(std::regex_match(library, system)) << library;

    // The value is printed in hexadecimal, hence base 16. If the line is absent, at(0) throws and
    // the test fails.
    const int flags = std::stoi(AllMatches(dump, R"(DllCharacteristics\s+(\w+))").at(0), nullptr, 16);
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
}

TEST_P(ModuleFile, TellsABrowserWhatItHandles) {
    const std::filesystem::path module = std::filesystem::absolute(file_);
    EXPECT_EQ(browser::VersionText(module, "ProductName"), "Korvala");
    EXPECT_EQ(browser::VersionText(module, "FileVersion"), "1, 8, 3, 0");
    for (const char* list : {"MIMEType", "FileExtents", "FileOpenName"}) {
        // Five bars separate six entries. The browser pairs the three lists by position, so they
        // must be equally long.
        EXPECT_EQ(std::ranges::count(browser::VersionText(module, list), '|'), 5) << list;
    }
    // The extension counts in either case and without the query: a.QSFS?b.qsf is the streamed type
    // although it ends in .qsf. In a.qsf/index the extension belongs to a folder, so no type is
    // found.
    const std::pair<const char*, const char*> kTypes[] = {
        {"a.qsf", kSceneMime}, {"a.QSFS?b.qsf", kStreamedMime}, {"a.tiff", "image/tiff"}, {"a.sgi", "image/x-rgb"},
        {"a.qsf/index", ""},
    };
    for (const auto& [url, type] : kTypes) EXPECT_EQ(browser::MimeTypeFor(module, url), type) << url;
}

INSTANTIATE_TEST_SUITE_P(Module, ModuleFile, Values("x64", "x86"), [](const auto& arch) { return arch.param; });

using EntryPoints = PluginTest;

TEST_F(EntryPoints, OfferWhatTheBrowsersVersionAllows) {
    constexpr struct {
        uint16_t version;
        NPError result;
        bool notifies;
    } kCases[] = {
        {7, NPERR_NO_ERROR, false},
        {8, NPERR_NO_ERROR, false},
        {9, NPERR_NO_ERROR, true},
        {27, NPERR_NO_ERROR, true},
        {0x109, NPERR_INCOMPATIBLE_VERSION_ERROR, false},
    };
    // The high byte of a version is the major number. 27 is thus a later minor version and is
    // accepted, while 0x109 is major 1, minor 9, and is refused.
    for (const auto& [version, result, notifies] : kCases) {
        SCOPED_TRACE(version);
        host.apiVersion = version;
        EXPECT_EQ(module().error(), result);
        EXPECT_EQ(module().plugin().version, 9);
        EXPECT_EQ(module().plugin().urlnotify != nullptr, notifies);
        // remove() tells whether the file was there, so this both checks that the module wrote it
        // and clears it away for the next round.
        EXPECT_EQ(std::filesystem::remove(kConfigFile), result == NPERR_NO_ERROR) << "written by a fresh module";
        if (result == NPERR_NO_ERROR) {
            EXPECT_NE(embed().view(), nullptr);
        }
        unload();
        // The module must have left the process, or the next version would meet state from this
        // one.
        EXPECT_EQ(GetModuleHandleA(std::filesystem::path(kModuleFile).filename().string().c_str()), nullptr);
    }
}

// Pages need stream output, and textures need notifications. Status texts work with every browser.
TEST_F(EntryPoints, CallTheBrowserOnlyWhereItsVersionAllows) {
    constexpr struct {
        uint16_t version;
        bool writesPages, fetchesTextures;
    } kCases[] = {{7, false, false}, {8, true, false}, {9, true, true}};
    SceneWriter scene;
    scene.header().texture("t.png").rectangle(0, 0, 1, 1);
    serve("t.png", "not an image");
    for (const auto& [version, writesPages, fetchesTextures] : kCases) {
        SCOPED_TRACE(version);
        host.apiVersion = version;
        statuses.clear();
        pages.clear();
        Plugin& plugin = show(scene.bytes());
        plugin.settle();
        // The scene's own textures follow the lookup textures, so t.png has this index. Its length
        // counts received bytes, which is why a file that is no image will do.
        EXPECT_EQ(plugin.state().textures[kLookupTextureCount].length > 0, fetchesTextures);
        EXPECT_THAT(statuses, Contains("Loading texture t.png"));
        plugin.command(Command::ShowConfiguration);
        EXPECT_EQ(pages.size(), writesPages ? 1u : 0u);
        unload();
    }
}

TEST_F(EntryPoints, RefuseMissingTablesAndHandles) {
    for (const char* name : {"NP_GetEntryPoints", "NP_Initialize"}) {
        EXPECT_EQ(module().symbol<NPError WINAPI(void*)>(name)(nullptr), NPERR_INVALID_FUNCTABLE_ERROR) << name;
    }

    const NPPluginFuncs& plugin = module().plugin();
    std::string type = kSceneMime;
    EXPECT_EQ(plugin.newp(type.data(), nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    // A handle whose instance pointer is null. Calls on it succeed without effect, while a null
    // handle is an error. In both cases write() takes no bytes.
    NPP_t withoutRecord{};
    for (const auto& [handle, result] : {std::pair<NPP, NPError>{nullptr, NPERR_INVALID_INSTANCE_ERROR},
                                         std::pair<NPP, NPError>{&withoutRecord, NPERR_NO_ERROR}}) {
        NPWindow window{};
        NPStream stream{.url = "scene.qsf"};
        uint16_t mode = NP_NORMAL;
        EXPECT_EQ(plugin.setwindow(handle, &window), result);
        EXPECT_EQ(plugin.newstream(handle, type.data(), &stream, false, &mode), result);
        EXPECT_EQ(plugin.write(handle, &stream, 0, 1, type.data()), 0);
        EXPECT_EQ(plugin.destroystream(handle, &stream, NPRES_DONE), result);
        EXPECT_EQ(plugin.destroy(handle, nullptr), result);
    }
}

TEST_F(EntryPoints, LeavePrintingAFullPageToTheBrowser) {
    // Starts as true, so that the false below can only have been written by the module.
    NPPrint print{NP_FULL, {{.pluginPrinted = true}}};
    module().plugin().print(create().handle(), &print);
    EXPECT_FALSE(print.print.fullPrint.pluginPrinted);
}

}  // namespace
}  // namespace korvala::test
