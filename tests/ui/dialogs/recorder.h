// Records a session through Session Control, to see which lines the other dialogs' controls amount to.
#pragma once

#include <sstream>

#include "support/dialog.h"

namespace korvala::test {

class Recorder {
public:
    explicit Recorder(Plugin& plugin) : dialog_(plugin, Command::SessionControl) {
        dialog_.type(IDC_RECORD_FILE, kFile);
        dialog_.click(IDC_RECORD);
    }

    // Those since the last call.
    std::vector<std::string> takeLines() const {
        constexpr std::string_view kPre = "Pre: ";
        dialog_.click(IDC_RECORD);
        std::istringstream file(ReadText(kFile));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (line.ends_with('\r')) line.pop_back();
            if (const size_t at = line.find(kPre); at != std::string::npos)
                lines.push_back(line.substr(at + kPre.size()));
        }
        dialog_.click(IDC_RECORD);
        return lines;
    }

private:
    static constexpr char kFile[] = "actions.kss";
    DialogProbe dialog_;
};

}  // namespace korvala::test
