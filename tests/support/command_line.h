// Command lines, run through the module's export as another program would.
#pragma once

#include <ostream>
#include <string>

#include "browser/browser.h"

namespace korvala::test {

using CommandExport = int(void* reserved, const char* command, const char* arguments, char* reply);

struct Answer {
    int result = 0;
    std::string reply;  // empty when the buffer was not written
    bool operator==(const Answer&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << answer.result << " \"" << answer.reply << '"';
}

// The verb ends at the first blank.
inline Answer RunLine(const browser::Module& module, const std::string& line) {
    const size_t blank = line.find(' ');
    const std::string arguments = blank == std::string::npos ? "" : line.substr(blank + 1);
    char reply[1024] = "";
    const int result =
        module.symbol<CommandExport>("ZOVACRun")(nullptr, line.substr(0, blank).c_str(), arguments.c_str(), reply);
    return {result, reply};
}

}  // namespace korvala::test
