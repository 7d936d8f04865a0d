#include "ui/dialogs/dialog.h"

#include <cmath>
#include <utility>

#include "instance/numbers.h"

namespace korvala {
namespace {

// A trackbar subtracts the ends of its range, and keeps a table of its ticks.
constexpr int kSliderLimit = 1'000'000'000;
constexpr int kMaxTicks = 50;

// True when that is news.
template <typename Value>
bool Replace(std::optional<Value>& shown, const Value& value) {
    if (shown == value) return false;
    shown = value;
    return true;
}

}  // namespace

void Dialog::fill() {
    for (const PlayerButton& button : kind.buttons) {
        send(button.control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(BitmapHandle(button.bitmap)));
    }
    if (kind.fill) kind.fill(*this);
    refresh();
}

void Dialog::refresh() {
    if (window && kind.update) kind.update(*this);
}

void Dialog::handle(const Input& input) {
    if (writing_ || !kind.act) return;
    if (input.trigger == Trigger::Scroll && input.scrollCode != TB_THUMBPOSITION) {
        draggedSlider_ = input.scrollCode == TB_THUMBTRACK ? input.control : 0;
    }
    kind.act(*this, input);

    // The input may have been refused. A slider stays all the same: its next step may be the one that counts.
    if (input.trigger == Trigger::Enter) send(input.control, EM_SETMODIFY, FALSE);
    if (input.trigger != Trigger::Scroll && input.trigger != Trigger::Type) forget(input.control);
    RefreshDialogs(inst);
}

void Dialog::leave(int edit) {
    if (!ask(edit, EM_GETMODIFY)) return;
    send(edit, EM_SETMODIFY, FALSE);
    forget(edit);
    refresh();
}

bool Dialog::checked(int box) const {
    return ask(box, BM_GETCHECK) == BST_CHECKED;
}

int Dialog::position(int slider) const {
    return static_cast<int>(ask(slider, TBM_GETPOS));
}

int Dialog::selection(int list) const {
    return static_cast<int>(ask(list, CB_GETCURSEL));
}

std::string Dialog::text(int control) const {
    const HWND source = item(control);
    std::string text(GetWindowTextLengthA(source) + 1, '\0');
    text.resize(GetWindowTextA(source, text.data(), static_cast<int>(text.size())));
    return text;
}

std::optional<int> Dialog::integer(int edit) const {
    const std::string typed = text(edit);
    TextReader in(typed);
    const std::optional<int> number = in.integer();
    return in.word().empty() ? number : std::nullopt;
}

std::optional<int> Dialog::unsignedInteger(int edit) const {
    const std::optional<int> number = integer(edit);
    return number >= 0 ? number : std::nullopt;
}

std::optional<double> Dialog::real(int edit) const {
    const std::string typed = text(edit);
    return typed.empty() ? std::nullopt : std::optional(LeadingReal(typed));
}

void Dialog::showText(int control, const std::string& newText) {
    std::optional<std::string>& shown = shown_[control].text;
    // The flag alone does not tell typing: an edit may raise it again for the Enter that it had no room for.
    if (shown == newText || (ask(control, EM_GETMODIFY) && shown != text(control))) return;
    shown = newText;
    setText(control, newText);
}

void Dialog::showInteger(int edit, int64_t number) {
    showText(edit, std::to_string(number));
}

void Dialog::showReal(int edit, double number) {
    showText(edit, Format("%g", number));
}

void Dialog::showCheck(int box, bool on) {
    if (Replace(shown_[box].number, int{on})) send(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

void Dialog::showEnabled(int control, bool enabled) {
    if (!Replace(shown_[control].enabled, enabled)) return;
    // The keyboard would be dead with the focus on a disabled control.
    if (!enabled && window && GetFocus() == item(control)) SendMessageA(window, WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(item(control), enabled);
}

void Dialog::showRange(int slider, SliderRange range) {
    if (slider == draggedSlider_ || !Replace(shown_[slider].range, range)) return;
    const int minimum = std::clamp(range.minimum, -kSliderLimit, kSliderLimit);
    const int maximum = std::clamp(range.maximum, minimum, kSliderLimit);
    int tick = range.tick;
    while ((maximum - minimum) / tick > kMaxTicks) tick *= 10;

    send(slider, TBM_SETTICFREQ, kSliderLimit);  // for the ranges on the way
    send(slider, TBM_SETRANGEMIN, FALSE, minimum);
    send(slider, TBM_SETRANGEMAX, TRUE, maximum);
    send(slider, TBM_SETTICFREQ, tick);
    send(slider, TBM_SETPAGESIZE, 0, range.page);
    forget(slider);
}

void Dialog::showPosition(int slider, double position) {
    const int nearest = Truncate(std::floor(position + 0.5));
    if (slider != draggedSlider_ && Replace(shown_[slider].number, nearest)) send(slider, TBM_SETPOS, TRUE, nearest);
}

void Dialog::showMarkedUpTo(int slider, int position) {
    const int end = std::min(position, shown_[slider].range.value_or(SliderRange{}).maximum);
    if (Replace(shown_[slider].markedUpTo, end)) send(slider, TBM_SETSELEND, TRUE, end);
}

bool Dialog::takeEntries(int list, const std::vector<std::string>& entries) {
    return Replace(shown_[list].entries, entries);
}

void Dialog::showEntries(int list, const std::vector<std::string>& entries) {
    if (!takeEntries(list, entries)) return;
    send(list, CB_RESETCONTENT);
    for (const std::string& entry : entries) send(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    forget(list);
}

void Dialog::showSelection(int list, int64_t index) {
    const int entry = index >= 0 && index <= INT_MAX ? static_cast<int>(index) : CB_ERR;
    if (Replace(shown_[list].number, entry)) send(list, CB_SETCURSEL, entry);
}

void Dialog::forget(int control) {
    shown_[control].text.reset();
    shown_[control].number.reset();
}

void Dialog::setText(int control, const std::string& text) {
    send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The next key replaces the new text, instead of landing in front of it.
    if (GetFocus() == item(control)) send(control, EM_SETSEL, 0, -1);
}

LRESULT Dialog::send(int control, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool wasWriting = std::exchange(writing_, true);
    const LRESULT result = SendMessageA(item(control), message, wParam, lParam);
    writing_ = wasWriting;
    return result;
}

}  // namespace korvala
