/*
 * Keeps the table of steerable parameters in step with the servers and formats the lines that
 * change them. Descriptions append entries through AddGuiParameter, while replies overwrite
 * entries by number through kv_parse_gui. In the other direction SteerParameter stores a number in
 * the entry's type and hands a new value to SendGuiLine, which writes it to the steering scene's
 * data connection.
 */
#include "stream/steering.h"

#include "instance/numbers.h"
#include "stream/transport.h"

namespace korvala {
namespace {

constexpr size_t kMaxNameLength = 79;

std::optional<double> ReadGuiNumber(int type, TextReader& in) {
    const std::optional<double> number = type == kGuiInt ? std::optional<double>(in.integer()) : in.real();
    return number ? std::optional(ToGuiType(type, *number)) : std::nullopt;
}

// Moves behind the next comma, if there is one.
bool NextField(TextReader& in) {
    const bool found = Contains(in.rest(), ",");
    in.until(',');
    return found;
}

// Servers pad names with blanks and with whatever their buffers held.
std::string_view WithoutPadding(std::string_view name) {
    while (!name.empty() && static_cast<signed char>(name.back()) <= ' ') name.remove_suffix(1);
    return name;
}

// Overwrites field by field and stops at the first one missing, so a short line leaves the later
// fields as they were. A number that is present but unreadable becomes 0.
void ReadReplyFields(GuiParameter& parameter, TextReader in) {
    if (!NextField(in)) return;
    parameter.type = in.integer().value_or(0);
    if (!IsGuiType(parameter.type)) return;
    for (double* number : {&parameter.value, &parameter.minimum, &parameter.maximum}) {
        if (!NextField(in)) return;
        *number = ReadGuiNumber(parameter.type, in).value_or(0);
    }
    // Cut first and trimmed afterwards, so blanks that the cut leaves at the end go too.
    if (NextField(in)) parameter.name = WithoutPadding(in.rest().substr(0, kMaxNameLength));
}

}  // namespace

double ToGuiType(int type, double number) {
    if (type == kGuiInt) return Truncate(number);
    return type == kGuiFloat ? ToFloat(number) : number;
}

GuiParameter* FindGuiParameter(PluginInstance* inst, int index) {
    return index >= 0 && index < kMaxGuiParameters ? &inst->streamClient.gui[index] : nullptr;
}

// The entry is built apart and moved into the table only when complete, so a malformed line
// changes neither the table nor the count. The order here is minimum, maximum, value; a reply puts
// the value first.
void AddGuiParameter(StreamClientState& client, std::string_view fields) {
    TextReader in(fields);
    GuiParameter parameter;
    parameter.type = in.integer().value_or(0);
    if (client.guiCount == kMaxGuiParameters || !IsGuiType(parameter.type) || !NextField(in)) return;
    for (double* number : {&parameter.minimum, &parameter.maximum, &parameter.value}) {
        const std::optional<double> read = ReadGuiNumber(parameter.type, in);
        if (!read || !in.skip(",")) return;
        *number = *read;
    }
    parameter.name = in.word().substr(0, kMaxNameLength);
    if (!parameter.name.empty()) client.gui[client.guiCount++] = std::move(parameter);
}

bool kv_parse_gui(StreamClientState& client, std::string_view fields) {
    TextReader in(fields);
    const int number = in.integer().value_or(0);
    if (number < 1 || number > kMaxGuiParameters) return false;
    // A reply may name an entry beyond the count: number 5 with two entries known makes the count
    // 5.
    client.guiCount = std::max(client.guiCount, number);
    ReadReplyFields(client.gui[number - 1], in);
    for (GuiParameter& parameter : client.gui) parameter.logScale = false;
    return true;
}

std::string SendGuiLine(PluginInstance* inst, int index, double number) {
    const GuiParameter* parameter = FindGuiParameter(inst, index);
    if (!parameter) return {};
    // Unlike the server's own lines, this one counts the parameters from 0.
    const int type = parameter->type;
    // %g keeps six significant digits, so 0.123456789 goes out as 0.123457.
    std::string line = type == kGuiInt ? Format("gui: %d,%d,%d\r\n", index, type, Truncate(number))
                                       : Format("gui: %d,%d,%g\r\n", index, type, number);
    StreamScene* scene = FindStreamScene(inst, inst->steeringScene);
    if (scene && scene->connected) inst->streamClient.transport->write(*scene, kDataConnection, line, kServerTimeoutMs);
    return line;
}

std::string SteerParameter(PluginInstance* inst, int index, double GuiParameter::*number, double value) {
    GuiParameter* parameter = FindGuiParameter(inst, index);
    if (!parameter) return {};
    const bool typed = IsGuiType(parameter->type);
    // For an integer parameter 2.7 is stored as 2, and the line below sends the stored 2. Without
    // a known type nothing is stored and 0 is sent.
    if (typed) parameter->*number = ToGuiType(parameter->type, value);
    if (number != &GuiParameter::value) return {};
    return SendGuiLine(inst, index, typed ? parameter->value : 0);
}

}  // namespace korvala
