// The records that set how later geometry looks: its material, its texture matrix and the scene's lights.
#pragma once

#include "render/walk.h"

namespace korvala {

void DrawMaterial(WndProp* wp, RecordHeader& record, WordReader in);
// Takes effect when a texture is next bound.
void DrawTexture2Matrix(WndProp* wp, RecordHeader& record, WordReader in);
void DrawLight(WndProp* wp, RecordHeader& record, WordReader in);
// Switches off the lights whose number is above the sub-type.
void DrawMaxLight(WndProp* wp, RecordHeader& record, WordReader in);

}  // namespace korvala
