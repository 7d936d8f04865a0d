// Annotations: eight labels of solid letters. Slot s is drawn after the records of tool object 16 + s, whose scene, the
// carrier, places it. The slots belong to the process, so every instance shows the same labels.
#pragma once

#include <string>

#include "instance/instance.h"

namespace korvala {

inline constexpr size_t kMaxAnnotationText = 63;

enum AnnotationFont { kSerifFont, kSansFont, kTypewriterFont };
enum AnnotationStyle { kStyleBold = 1, kStyleOutline = 8 };
enum AnnotationPlacement { kPlaceTransparent = 1, kPlaceAttached = 2, kPlaceFrontFaceOnly = 4 };

// The numbers come from command lines and peers, and may be anything.
struct Annotation {
    std::string text;
    int lifetime = 0;  // seconds; 0 for ever
    int font = kSerifFont;
    int textSize = 0;   // tenths
    int style = 0;      // AnnotationStyle bits
    int placement = 0;  // AnnotationPlacement bits
    Rgb colour{};
};

// Keeps the first kMaxAnnotationText characters and asks for a redraw. A slot that does not exist changes nothing.
void SetAnnotation(PluginInstance* inst, int slot, const Annotation& annotation);

// Gives the slots up to this one the carrier of slot 0, each once. SetAnnotation does this too.
void LoadToolFiles(PluginInstance* inst, int slot);

// Null for an object that carries no annotation.
const Annotation* AnnotationOfObject(int object);

// An attached annotation is seen through the scene's camera and moves with the scene.
bool IsAttachedAnnotation(int object);

// For the end of an object's walk. Does nothing for an object that carries no annotation.
void DrawAnnotation(WndProp* wp, int object);

}  // namespace korvala
