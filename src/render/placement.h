// The records that place the geometry after them. A scene at rest is placed by ProjectionMatrix records, which despite
// their name hold modelling matrices. Once its animation has started, nested Transform records take over.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawProjectionMatrix(WndProp* wp, RecordHeader& record, WordReader in);
// With a payload it opens a billboard, without one it closes it.
void DrawBillboard(WndProp* wp, RecordHeader& record, WordReader in);
void DrawTransform(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
