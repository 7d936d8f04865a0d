/*
 * Stores text annotations and draws them as solid text in the coordinates of their carrier
 * objects. SetAnnotation fills a slot, has the tool files loaded up to it and asks for a redraw;
 * DrawAnnotation later finds the slot by its object number and applies colour, rotation, font and
 * scale. The table belongs to the process, so every instance reads and changes the same
 * annotations.
 */
#include "render/annotations.h"

#include <ctime>

#include "instance/settings.h"
#include "platform/gl.h"
#include "render/draw_state.h"
#include "render/frame.h"
#include "render/math.h"
#include "render/solid_text.h"

namespace korvala {
namespace {

struct AnnotationSlot {
    Annotation annotation;
    std::time_t stamp = 0;  // when it was set
};

std::array<AnnotationSlot, kAnnotationSlots> AnnotationTable;

bool IsSlot(int slot) {
    return slot >= 0 && slot < kAnnotationSlots;
}

// Slot n belongs to object kFirstAnnotationObject + n; any object outside that range gets null.
AnnotationSlot* SlotOfObject(int object) {
    if (object < kFirstAnnotationObject || !IsSlot(object - kFirstAnnotationObject)) return nullptr;
    return &AnnotationTable[object - kFirstAnnotationObject];
}

// The files are read once in the process. In place of one that did not load, the font used last serves; null when none
// did.
const GlfFont* ChooseFont(int font) {
    static std::array<std::optional<GlfFont>, kGlfFileNames.size()> fonts;
    static const GlfFont* currentFont = nullptr;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        for (size_t i = 0; i < fonts.size(); ++i) {
            // The fonts are assigned only in this loop and live as long as the process, so
            // pointers to them stay valid. The last one that loads is the first fallback.
            fonts[i] = GlfLoadFont(PathBesideConfig(kGlfFileNames[i]));
            if (fonts[i]) currentFont = &*fonts[i];
        }
    }
    // Any number is accepted: a negative one counts as 0, and one past the end wraps round. A font
    // found here also becomes the fallback for later calls.
    if (const auto& chosen = fonts[std::max(font, 0) % fonts.size()]) currentFont = &*chosen;
    return currentFont;
}

void ApplyColour(WndProp* wp, const Annotation& annotation) {
    UsePlainMaterial(wp);
    BlendAsChosen(wp);
    const auto [red, green, blue] = annotation.colour;
    const Rgba colour{red, green, blue, annotation.placement & kPlaceTransparent ? 0.0f : 1.0f};
    // Emission carries the colour too, so the text keeps it where no light reaches.
    ApplyMaterial({.ambient = colour, .diffuse = colour, .specular = colour, .emission = colour, .shininess = 0});
}

// Undoes the rotations that the view has applied, the last one first.
void FaceViewer(const WndProp* wp, int object) {
    const PluginInstance* inst = wp->This;
    glMultMatrixf(InverseRotation(inst->objectRotation[object]).data());
    if (!IsAttachedAnnotation(object)) return;
    glMultMatrixf(RotationMatrix(wp->cameraAxisAngle).data());
    glMultMatrixf(InverseRotation(inst->objectRotation[kSceneObject]).data());
}

void DrawAnnotationText(const Annotation& annotation) {
    constexpr float kUnscaledSize = 8, kBoldStretch = 1.4f;
    const GlfFont* font = ChooseFont(annotation.font);
    if (!font) return;
    const float scale = annotation.textSize / kUnscaledSize;
    const float stretch = annotation.style & kStyleBold ? kBoldStretch : 1;
    // Bold text gets wider and lower by the same factor. At size 16 the scale is 2, and bold makes
    // it 2.8 across and about 1.43 in height.
    glScalef(scale * stretch, scale / stretch, scale);
    GlfDrawSolidString(*font, annotation.text, annotation.style & kStyleOutline);
}

}  // namespace

void SetAnnotation(PluginInstance* inst, int slot, const Annotation& annotation) {
    if (!IsSlot(slot)) return;
    LoadToolFiles(inst, slot);
    // The new stamp restarts the lifetime, even if the same annotation is set again. An empty text
    // makes the slot draw nothing.
    AnnotationTable[slot] = {annotation, std::time(nullptr)};
    AnnotationTable[slot].annotation.text = annotation.text.substr(0, kMaxAnnotationText);
    RequestRedraw(inst);
}

void LoadToolFiles(PluginInstance* inst, int slot) {
    if (!IsSlot(slot)) return;
    constexpr int kCarrierFile = kFirstAnnotationObject - 1;
    // Fills all slots up to the wanted one, each with a tool stream of its own from the same file.
    // From slot 1 to slot 3 these are streams kCarrierFile + 2 and kCarrierFile + 3. The counter
    // also moves on for a stream beyond toolCount, so such a slot is passed over and not tried
    // again by the next call.
    while (inst->lastSlotWithCarrier < slot) {
        const int tool = kCarrierFile + ++inst->lastSlotWithCarrier;
        if (tool < inst->toolCount) LoadToolFile(inst, kCarrierFile, inst->toolStreams[tool]);
    }
}

const Annotation* AnnotationOfObject(int object) {
    const AnnotationSlot* slot = SlotOfObject(object);
    return slot ? &slot->annotation : nullptr;
}

bool IsAttachedAnnotation(int object) {
    const Annotation* annotation = AnnotationOfObject(object);
    return annotation && annotation->placement & kPlaceAttached;
}

void DrawAnnotation(WndProp* wp, int object) {
    AnnotationSlot* slot = SlotOfObject(object);
    if (!slot) return;
    Annotation& annotation = slot->annotation;
    // Expiry is noticed only when the object is drawn, and the text is then gone for all
    // instances. Lifetime 0 never expires; with 5, the text still shows at a difference of 5 and
    // is cleared at 6.
    if (annotation.lifetime != 0 && std::time(nullptr) - slot->stamp > annotation.lifetime) annotation.text.clear();
    if (annotation.text.empty() || !wp->This->renderingEnabled) return;

    ApplyColour(wp, annotation);
    // Keeps the rotations and the scale below from reaching whatever is drawn next.
    glPushMatrix();
    // In a carrier's coordinates the text runs along -z, with -y up.
    glRotatef(180, 0, 0, 1);
    glRotatef(90, 0, 1, 0);
    if (annotation.placement & kPlaceFrontFaceOnly) FaceViewer(wp, object);
    DrawAnnotationText(annotation);
    glPopMatrix();
}

}  // namespace korvala
