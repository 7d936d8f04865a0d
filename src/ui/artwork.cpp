#include "ui/artwork.h"

#include <array>
#include <utility>

#include "platform/process.h"
#include "resources/artwork_ids.h"

namespace korvala {
namespace {

// In the order of the enums. The arrow is the system's.
constexpr int kSystemArrow = 0;
constexpr std::array kCursorIds{kSystemArrow,           IDC_WALK_CURSOR,   IDC_TRANSLATE_XY_CURSOR,
                                IDC_TRANSLATE_Z_CURSOR, IDC_ROTATE_CURSOR, IDC_SCALE_CURSOR};
constexpr std::array kBitmapIds{IDB_TO_START, IDB_STOP, IDB_PLAY, IDB_PAUSE, IDB_RECORD};

std::array<HCURSOR, kCursorIds.size()> cursors;
std::array<HBITMAP, kBitmapIds.size()> bitmaps;

}  // namespace

void LoadArtwork() {
    for (size_t i = 0; i < cursors.size(); ++i) {
        cursors[i] = kCursorIds[i] == kSystemArrow ? LoadCursorA(nullptr, IDC_ARROW)
                                                   : LoadCursorA(PluginModule(), MAKEINTRESOURCEA(kCursorIds[i]));
    }
    // The grey around each symbol is replaced by the colour of the user's buttons.
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        bitmaps[i] = static_cast<HBITMAP>(LoadImageA(PluginModule(), MAKEINTRESOURCEA(kBitmapIds[i]), IMAGE_BITMAP, 0,
                                                     0, LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION));
    }
}

void FreeArtwork() {
    cursors = {};  // shared objects, which the system destroys
    for (HBITMAP& bitmap : bitmaps) {
        if (bitmap) DeleteObject(std::exchange(bitmap, nullptr));
    }
}

HCURSOR CursorHandle(Cursor cursor) {
    return cursors[static_cast<size_t>(cursor)];
}

HBITMAP BitmapHandle(ButtonBitmap bitmap) {
    return bitmaps[static_cast<size_t>(bitmap)];
}

}  // namespace korvala
