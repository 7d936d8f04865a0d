// Steering: the parameters that a server offers, and the line that sends one back changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "instance/instance.h"
#include "instance/text.h"

namespace korvala {

constexpr bool IsGuiType(int type) {
    return type >= kGuiInt && type <= kGuiDouble;
}

// What a parameter of the type keeps of the number: its whole part, or a float's precision.
double ToGuiType(int type, double number);

// Null when the table has no such entry. Entries from guiCount on are there, but have no type.
GuiParameter* FindGuiParameter(PluginInstance* inst, int index);

// The value of a description's "GUI=" line: type, minimum, maximum, value, name. A malformed one is passed over.
void AddGuiParameter(StreamClientState& client, std::string_view fields);

// The value of a reply's "gui" line: number (from 1), type, value, minimum, maximum, name. Takes the fields that are
// there; false when the number has no entry.
bool kv_parse_gui(StreamClientState& client, std::string_view fields);

// Sends the number to the server of `steeringScene` as the new value of the parameter, if there is a session. Stores
// nothing. Returns the line, sent or not; it is empty when there is no such parameter.
std::string SendGuiLine(PluginInstance* inst, int index, double number);

// Stores one of the parameter's numbers in its type; a parameter of no known type keeps its numbers. A new value is
// sent as by SendGuiLine, and the line returned. The bounds are only the slider's: the server would take a line with
// one for a new value, so they are not sent, and the result is empty.
std::string SteerParameter(PluginInstance* inst, int index, double GuiParameter::*number, double value);

}  // namespace korvala
