// The command lines that the viewer was given, run one after the other through the plug-in's export ZOVACRun.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"

namespace viewer {

// A save only begins an export, and the plug-in does not say when that is over. Its files do.
class SaveWatch {
public:
    using Seconds = std::chrono::duration<double>;
    enum class State { Writing, Written, NothingCame };

    // Made before the save. `longestPause` is what may pass between two files of a series.
    SaveWatch(const std::filesystem::path& name, Seconds longestPause);
    State poll();

private:
    struct Listing {
        size_t files = 0;
        uint64_t newest = 0;  // file time
        bool operator==(const Listing&) const = default;
    };

    Listing list() const;

    const std::filesystem::path name_;
    const Seconds longestPause_;
    Listing listing_;
    bool changed_ = false;
    std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
};

class CommandScript {
public:
    CommandScript(const browser::Module& module, const std::vector<std::string>& lines);

    // For whenever the document has come to rest. Runs and prints lines up to the next save, which waits for the
    // next call so that it shows their effect. True when there is nothing more to run or wait for.
    bool advance();
    // Ends the script, as the first line that fails does.
    void fail(const std::string& reason);
    const std::optional<std::string>& failure() const { return failure_; }

private:
    using Export = int(void*, const char*, const char*, char*);

    struct Answer {
        int result;
        std::string reply;
    };

    Answer call(const std::string& line) const;
    SaveWatch::Seconds longestPause() const;
    void run(const std::string& line);

    Export* export_;
    std::deque<std::string> lines_;
    std::optional<SaveWatch> save_;
    std::optional<std::string> failure_;
};

}  // namespace viewer
