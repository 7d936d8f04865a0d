// Annotations: every input builds the label of the chosen slot anew from all controls, here and for the peers.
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
    for (const int list : {IDC_ANNOTATION_ID, IDC_COLOUR, IDC_FONT}) dialog.showSelection(list, 0);
    dialog.showInteger(IDC_TEXT_SIZE, kOpeningSize);
    dialog.send(IDC_ANNOTATION_TEXT, EM_LIMITTEXT, kMaxTypedText);
}

// A list without a selection gets its first entry.
int Chosen(Dialog& dialog, int list) {
    if (dialog.selection(list) < 0) dialog.send(list, CB_SETCURSEL, 0);
    return dialog.selection(list);
}

int TextSize(Dialog& dialog) {
    if (const std::optional<int> size = dialog.unsignedInteger(IDC_TEXT_SIZE); size > 0) return *size;
    dialog.setText(IDC_TEXT_SIZE, std::to_string(kFallbackSize));
    return kFallbackSize;
}

Annotation ReadAnnotation(Dialog& dialog) {
    Annotation label{.text = dialog.text(IDC_ANNOTATION_TEXT).substr(0, kMaxTypedText),
                     .font = Chosen(dialog, IDC_FONT),
                     .textSize = TextSize(dialog),
                     .colour = kColours[Chosen(dialog, IDC_COLOUR)].value};
    std::ranges::replace(label.text, '\t', ' ');  // in the recorded line, a tab ends the text
    if (dialog.checked(IDC_HOLD)) label.lifetime = Truncate(dialog.unsignedInteger(IDC_HOLD_TIME).value_or(0) + 1.0);
    for (const Attribute& attribute : kAttributes) {
        if (dialog.checked(attribute.box)) label.*attribute.bits |= attribute.bit;
    }
    return label;
}

void Act(Dialog& dialog, const Input& input) {
    if (input.trigger == Trigger::Enter) return;  // here it means that the text is full
    const int slot = Chosen(dialog, IDC_ANNOTATION_ID);
    const bool remove = input.control == IDC_REMOVE;
    Annotation label =
        remove ? Annotation{.textSize = kFallbackSize, .colour = kColours[0].value} : ReadAnnotation(dialog);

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
                              .act = Act,
                              .closedBy = ClosedBy::NoKey};

}  // namespace korvala
