/*
 * Reads a session file line by line and yields the lines that parse as "<stamp>: Pre: <command>
 * <arguments>", passing over all others, and turns two stamps into a wait.
 */
#include "command/session_file.h"

#include <algorithm>

#include "command/recording.h"
#include "instance/numbers.h"
#include "instance/text.h"

namespace korvala {
namespace {

constexpr size_t kMaxCommandWord = 255, kMaxArguments = 1023;
constexpr size_t kMaxLine = 4096;  // room for both, and for any sensible amount of white space

// A line that is too long comes back empty.
std::optional<std::string> ReadLine(std::FILE* file) {
    std::string line;
    int c;
    while ((c = std::getc(file)) != EOF && c != '\n') {
        // One character beyond the limit is kept as the mark of a long line; the rest is still
        // read, so that the next call starts on a new line.
        if (line.size() <= kMaxLine) line += static_cast<char>(c);
    }
    // A last line without a line feed still counts.
    if (c == EOF && line.empty()) return std::nullopt;
    return line.size() <= kMaxLine ? line : "";
}

}  // namespace

std::optional<SessionCommand> ParseSessionLine(std::string_view line) {
    TextReader in(line);
    const std::optional<int> stamp = in.integer();
    if (!stamp || !in.skip(":") || in.word() != kPreKind) return std::nullopt;
    const std::string_view command = in.word();
    in.skipSpace();
    const std::string_view arguments = in.rest();
    if (arguments.empty() || command.size() > kMaxCommandWord || arguments.size() > kMaxArguments) return std::nullopt;
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    return SessionCommand{*stamp, std::string(command), std::string(arguments)};
}

std::optional<SessionCommand> ReadSessionCommand(std::FILE* file) {
    while (const std::optional<std::string> line = ReadLine(file)) {
        if (std::optional<SessionCommand> command = ParseSessionLine(*line)) return command;
    }
    return std::nullopt;
}

uint32_t ReplayDelay(int32_t previousStamp, int32_t stamp, float speed) {
    // Unsigned subtraction wraps where signed would overflow: from 2147483647 to -2147483648 is 1
    // ms. From 1000 to 1500 at speed 2, the wait is 250 ms.
    const auto gap = static_cast<int32_t>(static_cast<uint32_t>(stamp) - static_cast<uint32_t>(previousStamp));
    return std::max(Truncate(gap / double{speed}), 0);
}

}  // namespace korvala
