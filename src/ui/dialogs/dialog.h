// What all control dialogs share: how a kind of dialog is described, and an open one with its controls.
//
// A dialog keeps no values. Its `update` tells the controls what the instance holds, and runs whenever that may have
// changed; its `act` hears what the user does, and nothing of what `fill` and `update` do.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "instance/commands.h"
#include "instance/instance.h"
#include "instance/text.h"
#include "instance/window_services.h"
#include "resources/dialog_ids.h"
#include "ui/artwork.h"

namespace korvala {

class Dialog;

enum class Trigger {
    Click,
    Select,  // an entry of a list
    Type,    // every change of an edit's text
    Enter,   // in a numeric edit
    Scroll,  // a slider or a spin
};

struct Input {
    int control;
    Trigger trigger;
    int scrollCode = 0;

    bool is(int id, Trigger what) const { return control == id && trigger == what; }
};

struct PlayerButton {
    int control;
    ButtonBitmap bitmap;
};

// Which of the keys that dialogs know close this one. The close box always does.
enum class ClosedBy { EnterOrEscape, Escape, NoKey };

struct DialogKind {
    Command command;  // that opens it
    int templateId;
    WindowHandle PluginInstance::*slot;
    std::span<const PlayerButton> buttons = {};
    void (*fill)(Dialog&) = nullptr;  // once, before the first update
    void (*update)(Dialog&) = nullptr;
    void (*act)(Dialog&, const Input&) = nullptr;
    ClosedBy closedBy = ClosedBy::EnterOrEscape;
};

extern const DialogKind kLightingControl, kCameraControl, kSequenceControl, kTimeSensorControl, kAnnotations,
    kStreamingControl, kSteeringControl, kStreamLinesControl, kRemoteConfiguration, kInfosAndLogs, kSessionControl;

struct SliderRange {
    int minimum = 0, maximum = 0;
    int page = 10, tick = 10;  // ticks are thinned out where they would not fit

    bool operator==(const SliderRange&) const = default;
};

// The object outlasts its window while an action runs, which a message box may see closed. Its controls then read as
// empty and take nothing.
class Dialog {
public:
    Dialog(const DialogKind& ofKind, PluginInstance* instance) : kind(ofKind), inst(instance) {}

    const DialogKind& kind;
    PluginInstance* const inst;
    HWND window = nullptr;
    std::string pendingLog;  // lines on their way into the log pane, if it has one

    void fill();
    void refresh();
    void handle(const Input& input);
    // The user has gone on to another control, and what was typed into this one is no longer to be protected.
    void leave(int edit);

    // Reading controls. The numbers are nothing for a text that is none.
    bool checked(int box) const;
    int position(int slider) const;
    int selection(int list) const;  // negative for none
    std::string text(int control) const;
    std::optional<int> integer(int edit) const;
    std::optional<int> unsignedInteger(int edit) const;  // nor is a negative one; one beyond an int is its largest
    std::optional<double> real(int edit) const;          // nothing only for an empty text; 0 for any other non-number

    // For `update`. A control is touched only when its value differs from the one that it was last given, and never
    // while the user types in it or drags it.
    void showText(int control, const std::string& newText);
    void showInteger(int edit, int64_t number);
    void showReal(int edit, double number);
    void showCheck(int box, bool on);
    void showEnabled(int control, bool enabled);
    void showRange(int slider, SliderRange range);
    void showPosition(int slider, double position);  // the nearest one
    void showMarkedUpTo(int slider, int position);
    void showEntries(int list, const std::vector<std::string>& entries);
    void showSelection(int list, int64_t index);
    // Whether the entries differ from those last given, for a list that the caller fills itself.
    bool takeEntries(int list, const std::vector<std::string>& entries);
    // Has the next update show the control's value even if that is the same as before.
    void forget(int control);

    // These two act at once, and are not taken for the user's doing.
    void setText(int control, const std::string& text);
    LRESULT send(int control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

private:
    // What a control was last given.
    struct Shown {
        std::optional<std::string> text;
        std::optional<int> number;  // its check, position or selection
        std::optional<int> markedUpTo;
        std::optional<bool> enabled;
        std::optional<SliderRange> range;
        std::optional<std::vector<std::string>> entries;
    };

    HWND item(int control) const { return window ? GetDlgItem(window, control) : nullptr; }
    LRESULT ask(int control, UINT message) const { return SendMessageA(item(control), message, 0, 0); }

    std::map<int, Shown> shown_;
    int draggedSlider_ = 0;
    bool writing_ = false;  // notifications are the echo of our own changes
};

// Null for a window that is no open dialog of ours.
Dialog* FindDialog(HWND window);

}  // namespace korvala
