/*
 * Makes a colour palette for a device context whose pixel format asks for one, and realises it
 * again when Windows reports palette changes. Windows without a palette pass through both handlers
 * untouched.
 */
#include "ui/palette.h"

#include "ui/window_proc.h"

namespace korvala {
namespace {

constexpr int kMaxPaletteBits = 8;
constexpr WORD kPaletteVersion = 0x300;

// LOGPALETTE, with room for its entries.
struct LogicalPalette {
    WORD version = kPaletteVersion;
    WORD count = 0;
    PALETTEENTRY entries[1 << kMaxPaletteBits]{};
};

// The struct is cast to LOGPALETTE for CreatePalette, so the entries must start at the same
// offset.
static_assert(offsetof(LogicalPalette, entries) == offsetof(LOGPALETTE, palPalEntry));

BYTE Channel(int index, int shift, int bits) {
    // Scales a bit field to 0..255: with 3 bits, a field of 5 gives 5 * 255 / 7 = 182. A channel
    // of no bits has a mask of 0 and gives 0 instead of dividing by it.
    const int mask = (1 << bits) - 1;
    return static_cast<BYTE>(mask ? (index >> shift & mask) * UINT8_MAX / mask : 0);
}

UINT Realise(HDC dc, HPALETTE palette) {
    SelectPalette(dc, palette, FALSE);
    return RealizePalette(dc);
}

}  // namespace

HPALETTE SetupPalette(HDC dc) {
    PIXELFORMATDESCRIPTOR format{};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof format, &format);
    if (!(format.dwFlags & PFD_NEED_PALETTE) || format.cColorBits > kMaxPaletteBits) return nullptr;

    LogicalPalette logical{.count = static_cast<WORD>(1 << format.cColorBits)};
    for (int i = 0; i < logical.count; ++i) {
        logical.entries[i] = {Channel(i, format.cRedShift, format.cRedBits),
                              Channel(i, format.cGreenShift, format.cGreenBits),
                              Channel(i, format.cBlueShift, format.cBlueBits), 0};
    }
    const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    if (palette) Realise(dc, palette);
    return palette;
}

LRESULT OnQueryNewPalette(const WndProp* wp) {
    if (!wp->palette) return 0;
    const UINT realised = Realise(wp->hdc, wp->palette);
    RepaintNow(wp->hwnd);
    return realised;
}

void OnPaletteChanged(const WndProp* wp, HWND changedBy) {
    // Answering a change made by this window itself would realise again and set off the same
    // message without end.
    if (!wp->palette || changedBy == wp->hwnd) return;
    Realise(wp->hdc, wp->palette);
    UpdateColors(wp->hdc);
}

}  // namespace korvala
