// The AsciiText record: flat text in a built-in font. The lines come from the Info records before it.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawAsciiText(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
