// The export through which other programs run command lines.

#include <cstring>

#include "command/interpreter.h"
#include "instance/handover.h"

namespace korvala {

// From any thread; the caller waits while the window thread runs the line. `reply` is written only by a line that has
// something to say, and must hold 318 bytes: the longest reply is a double printed in full.
extern "C" int __cdecl ZOVACRun(void* /*reserved*/, const char* command, const char* arguments, char* reply) {
    const auto run = [verb = std::string(command ? command : ""), rest = std::string(arguments ? arguments : "")] {
        return RunOnCurrentInstance(verb, rest);
    };
    const std::optional<CommandAnswer> answer = AskWindowThread(nullptr, run, nullptr);
    if (!answer) return static_cast<int>(CommandResult::NothingToActOn);
    if (reply && answer->reply) std::strcpy(reply, answer->reply->c_str());
    return static_cast<int>(answer->result);
}

}  // namespace korvala
