/*
 * Puts a table of stub browser functions behind the NPN_ calls and checks, for table versions 7 to
 * 9, which calls reach their stub and which are refused.
 */
#include "platform/browser.h"

#include <gtest/gtest.h>

namespace korvala::test {
namespace {

TEST(BrowserCalls, ReachOnlyABrowserThatIsNewEnough) {
    constexpr NPError kReached = 77, kRefused = NPERR_INCOMPATIBLE_VERSION_ERROR;
    NPNetscapeFuncs table{
        .geturl = [](NPP, const char*, const char*) { return kReached; },
        .newstream = [](NPP, NPMIMEType, const char*, NPStream**) { return kReached; },
        .write = [](NPP, NPStream*, int32_t size, void*) { return size; },
        .destroystream = [](NPP, NPStream*, NPReason) { return kReached; },
        .geturlnotify = [](NPP, const char*, const char*, void*) { return kReached; },
    };
    browserFuncs = &table;
    NPP_t handle{};
    // The loop counts in the table itself, so the calls see the new version at once. Version 7
    // lets only NPN_GetURL through, 8 adds the three stream calls and 9 adds NPN_GetURLNotify. A
    // refused NPN_Write gives -1, since its result is a byte count.
    for (table.version = 7; table.version <= 9; ++table.version) {
        SCOPED_TRACE(table.version);
        const bool writes = table.version >= 8;
        EXPECT_EQ(NPN_GetURL(&handle, "a", nullptr), kReached);
        EXPECT_EQ(NPN_NewStream(&handle, "text/html", "a", nullptr), writes ? kReached : kRefused);
        EXPECT_EQ(NPN_Write(&handle, nullptr, "abc"), writes ? 3 : -1);
        EXPECT_EQ(NPN_DestroyStream(&handle, nullptr, NPRES_DONE), writes ? kReached : kRefused);
        EXPECT_EQ(NPN_GetURLNotify(&handle, "a", nullptr, nullptr), table.version >= 9 ? kReached : kRefused);
    }
    browserFuncs = nullptr;
}

}  // namespace
}  // namespace korvala::test
