// The navigation cursors and the bitmaps of the player buttons, which all instances share.
#pragma once

#include <windows.h>

namespace korvala {

enum class Cursor { Arrow, Walk, TranslateXY, TranslateZ, Rotate, Scale };
enum class ButtonBitmap { ToStart, Stop, Play, Pause, Record };

// With the window class: the handles are valid from the one call to the other.
void LoadArtwork();
void FreeArtwork();

// Null for one that could not be loaded.
HCURSOR CursorHandle(Cursor cursor);
HBITMAP BitmapHandle(ButtonBitmap bitmap);

}  // namespace korvala
