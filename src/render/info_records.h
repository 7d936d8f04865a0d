// The records that draw nothing and tell the plug-in about the scene: its Header, its texts and its clocks.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawHeader(WndProp* wp, RecordHeader& record, WordReader in);
// A camera's name, a line of text, a hyperlink, a texture's URL, or a key and its value.
void DrawInfo(WndProp* wp, RecordHeader& record, WordReader in);
// Registers the sensor. The Interpolator records that it drives are read when it ticks, and have no handler.
void DrawTimeSensor(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
