// The box in which the user is told of a failure.
//
// Messages are dispatched while it is up, so anything may happen before the call returns: paints, new streams, even
// the instance's destruction (see InstanceHold). Never show one with the instance lock held or a GL context current.
#pragma once

#include <string_view>

#include "platform/handles.h"

namespace korvala {

enum class BoxIcon { None, Exclamation, Stop };

struct BoxStyle {
    BoxIcon icon = BoxIcon::None;
    const char* caption = "Korvala";
    WindowHandle owner = nullptr;
};

void ErrorBox(std::string_view text, const BoxStyle& style = {});

// The window of this thread that has the keyboard focus, if any.
WindowHandle FocusWindow();

}  // namespace korvala
