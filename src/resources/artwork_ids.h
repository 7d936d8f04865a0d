// The resource ids of the cursors and the button bitmaps. Macros, because the resource compiler reads them too.
#pragma once

#define IDC_WALK_CURSOR 141
#define IDC_TRANSLATE_XY_CURSOR 142
#define IDC_TRANSLATE_Z_CURSOR 143
#define IDC_ROTATE_CURSOR 144
#define IDC_SCALE_CURSOR 145

#define IDB_PLAY 149
#define IDB_STOP 150
#define IDB_TO_START 152
#define IDB_PAUSE 157
#define IDB_RECORD 163
