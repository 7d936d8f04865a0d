// Reading the commands of a session file back. People edit these files, so any line may be anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace korvala {

struct SessionCommand {
    int32_t stamp;
    std::string command, arguments;
};

// Nothing for a line that is malformed or not of the kind that comes before an action.
std::optional<SessionCommand> ParseSessionLine(std::string_view line);

// The next line that parses; nothing at the end of the file.
std::optional<SessionCommand> ReadSessionCommand(std::FILE* file);

// The milliseconds between two stamps at a speed. Stamps wrap; one that goes backwards waits for nothing.
uint32_t ReplayDelay(int32_t previousStamp, int32_t stamp, float speed);

}  // namespace korvala
