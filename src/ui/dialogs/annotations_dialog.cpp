// Annotations: the controls show the label of the chosen slot, and every edit of them makes that label anew from all of
// them, here and for the peers. Choosing a slot, or closing the dialog, changes no label.
#include "command/recording.h"
#include "instance/numbers.h"
#include "remote/shared_actions.h"
#include "render/annotations.h"
#include "ui/dialogs/dialog.h"

namespace korvala {
namespace {

constexpr size_t kMaxTypedText = 41;
constexpr int kOpeningSize = 8, kFallbackSize = 4;

struct Colour {
    const char* name;
    Rgb value;
};

constexpr Colour kColours[] = {
    {"Gray", {0.4f, 0.35f, 0.35f}},     {"Orange", {1, 0.5f, 0}},        {"Yellow", {1, 1, 0.15f}},
    {"Light Green", {0, 0.75f, 0.01f}}, {"Dark Green", {0.1f, 0.2f, 0}}, {"Cyan", {0, 1, 1}},
};

struct Attribute {
    int box;
    int Annotation::*bits;
    int bit;
};

constexpr Attribute kAttributes[] = {
    {IDC_BOLD, &Annotation::style, kStyleBold},
    {IDC_OUTLINE, &Annotation::style, kStyleOutline},
    {IDC_TRANSPARENT, &Annotation::placement, kPlaceTransparent},
    {IDC_ATTACH, &Annotation::placement, kPlaceAttached},
    {IDC_FRONT_FACE_ONLY, &Annotation::placement, kPlaceFrontFaceOnly},
};

void Fill(Dialog& dialog) {
    std::vector<std::string> slots, colours;
    for (int slot = 0; slot < kAnnotationSlots; ++slot) slots.push_back(std::to_string(slot));
    for (const Colour& colour : kColours) colours.push_back(colour.name);
    dialog.showEntries(IDC_ANNOTATION_ID, slots);
    dialog.showEntries(IDC_COLOUR, colours);
    dialog.showEntries(IDC_FONT, {"Serif", "Sans", "Typewriter"});
    dialog.showSelection(IDC_ANNOTATION_ID, 0);
    dialog.send(IDC_ANNOTATION_TEXT, EM_LIMITTEXT, kMaxTypedText);
}

int ChosenSlot(Dialog& dialog) {
    return std::clamp(dialog.selection(IDC_ANNOTATION_ID), 0, kAnnotationSlots - 1);
}

const Annotation& CurrentLabel(Dialog& dialog) {
    return *AnnotationOfObject(kFirstAnnotationObject + ChosenSlot(dialog));
}

// A slot that nobody has set yet shows what a new label starts with. Every label that this dialog makes has a size.
Annotation ShownLabel(const Annotation& current) {
    if (current.textSize != 0 || !current.text.empty()) return current;
    return {.textSize = kOpeningSize, .colour = kColours[0].value};
}

void UpdateAnnotationsDialog(Dialog& dialog) {
    const Annotation label = ShownLabel(CurrentLabel(dialog));
    std::string text = label.text;
    std::erase(text, '\t');  // the mark of a removed label
    dialog.showText(IDC_ANNOTATION_TEXT, text);
    dialog.showInteger(IDC_TEXT_SIZE, label.textSize);
    dialog.showSelection(IDC_FONT, label.font >= kSerifFont && label.font <= kTypewriterFont ? label.font : -1);
    const auto colour = std::ranges::find(kColours, label.colour, &Colour::value);
    dialog.showSelection(IDC_COLOUR, colour != std::end(kColours) ? colour - std::begin(kColours) : -1);
    for (const Attribute& attribute : kAttributes) {
        dialog.showCheck(attribute.box, label.*attribute.bits & attribute.bit);
    }
    dialog.showCheck(IDC_HOLD, label.lifetime > 0);
    if (label.lifetime > 0) dialog.showInteger(IDC_HOLD_TIME, label.lifetime - int64_t{1});
}

int TextSize(Dialog& dialog) {
    if (const std::optional<int> size = dialog.unsignedInteger(IDC_TEXT_SIZE); size > 0) return *size;
    dialog.setText(IDC_TEXT_SIZE, std::to_string(kFallbackSize));
    return kFallbackSize;
}

// A list without a selection stands for a value that it has no entry for, which the label keeps.
Annotation ReadAnnotation(Dialog& dialog, const Annotation& current) {
    const int font = dialog.selection(IDC_FONT), colour = dialog.selection(IDC_COLOUR);
    Annotation label{.text = dialog.text(IDC_ANNOTATION_TEXT).substr(0, kMaxTypedText),
                     .font = font >= 0 ? font : current.font,
                     .textSize = TextSize(dialog),
                     .colour = colour >= 0 ? kColours[colour].value : current.colour};
    std::ranges::replace(label.text, '\t', ' ');  // in the recorded line, a tab ends the text
    if (dialog.checked(IDC_HOLD)) label.lifetime = Truncate(dialog.unsignedInteger(IDC_HOLD_TIME).value_or(0) + 1.0);
    for (const Attribute& attribute : kAttributes) {
        if (dialog.checked(attribute.box)) label.*attribute.bits |= attribute.bit;
    }
    return label;
}

void Act(Dialog& dialog, const Input& input) {
    // Enter in the text means that it is full. A new slot only shows its label, and Esc leaves all as it is.
    if (input.trigger == Trigger::Enter || input.control == IDC_ANNOTATION_ID || input.control == IDCANCEL) return;
    const int slot = ChosenSlot(dialog);
    const bool remove = input.control == IDC_REMOVE;
    Annotation label = remove ? Annotation{.textSize = kFallbackSize, .colour = kColours[0].value}
                              : ReadAnnotation(dialog, CurrentLabel(dialog));

    const auto [red, green, blue] = label.colour;
    const RecordedAction recorded(dialog.inst, "tag", "1 %d %s\t%d %d %d %d %d %f %f %f", slot, label.text.c_str(),
                                  label.lifetime, label.font, label.textSize, label.style, label.placement, red, green,
                                  blue);
    if (remove) label.text.push_back('\t');  // draws nothing, and is a text that every peer can read
    ShareAnnotation(dialog.inst, slot, label);
}

}  // namespace

const DialogKind kAnnotations{.command = Command::Annotations,
                              .templateId = IDD_ANNOTATIONS,
                              .slot = &PluginInstance::annotationsDialog,
                              .fill = Fill,
                              .update = UpdateAnnotationsDialog,
                              .act = Act,
                              .closedBy = ClosedBy::NoKey};

}  // namespace korvala
