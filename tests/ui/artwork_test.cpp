/*
 * Reads the module's cursors and bitmaps through the system's own resource calls.
 */
#include "resources/artwork_ids.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using Artwork = PluginTest;

TEST_F(Artwork, TheSystemReadsEveryCursorAndBitmap) {
    // GetModuleHandleA loads nothing itself, so this comes first.
    module();
    const HMODULE file = GetModuleHandleA(std::filesystem::path(kModuleFile).filename().string().c_str());
    // The ids from walk to scale must stay consecutive, because the loop counts through them.
    for (int id = IDC_WALK_CURSOR; id <= IDC_SCALE_CURSOR; ++id) {
        ICONINFO cursor;
        ASSERT_TRUE(GetIconInfo(LoadCursorA(file, MAKEINTRESOURCEA(id)), &cursor)) << id;
        EXPECT_EQ(std::pair(cursor.xHotspot, cursor.yHotspot), std::pair(15ul, 15ul)) << id;
    }
    for (const int id : {IDB_PLAY, IDB_STOP, IDB_TO_START, IDB_PAUSE, IDB_RECORD}) {
        EXPECT_NE(LoadBitmapA(file, MAKEINTRESOURCEA(id)), nullptr) << id;
    }
}

}  // namespace
}  // namespace korvala::test
