// Camera records: each enters the camera table, and the one in use sets the view for what follows it.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawCamera(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
