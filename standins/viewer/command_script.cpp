/*
 * Runs command lines through the plug-in's export and waits for the files of each save before it
 * goes on. CommandScript::advance is called again and again by its owner; each call either polls
 * the SaveWatch of a running save or runs lines up to the next save. SaveWatch compares listings
 * of the folder with the one it took when it was made, so it has to exist before the save is run.
 * The first failure empties the script, after which advance reports that it is done.
 */
#include "viewer/command_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace viewer {
namespace {

namespace fs = std::filesystem;

constexpr size_t kReplySize = 1024;
constexpr SaveWatch::Seconds kPauseBetweenFiles{1}, kWaitForFirstFile{10};

// Of "save <any word> <kind> <file name>"; nothing for another line.
std::optional<std::string> SavedFileName(const std::string& line) {
    std::istringstream in(line);
    std::string verb, object, kind, name;
    // The name is the rest of the line, so it may hold spaces: "save view tiff_frame my view.tif"
    // gives "my view.tif".
    if (!(in >> verb >> object >> kind) || verb != "save" || !std::getline(in >> std::ws, name)) return std::nullopt;
    return name;
}

bool IsHeldOpen(const fs::path& file) {
    // Sharing for reading alone makes the open fail while somebody has the file open for writing.
    // A missing file, or a name that is still a pattern, counts as not held.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return false;
}

}  // namespace

// The members are set in the order of their declaration, and list() reads name_, so listing_ has
// to stay behind it.
SaveWatch::SaveWatch(const fs::path& name, Seconds longestPause)
    : name_(fs::absolute(name)), longestPause_(longestPause), listing_(list()) {}

// The files whose names begin as the pattern does, before the place where a number may go.
SaveWatch::Listing SaveWatch::list() const {
    const std::wstring pattern = name_.filename().wstring();
    // "view%03d.tif" and "view.tif" both give "view", so the whole series is seen. A neighbour
    // such as "view2.tif" is counted as well.
    const std::wstring prefix = pattern.substr(0, pattern.find_first_of(L"%*0."));
    Listing listing;
    WIN32_FIND_DATAW file;
    const HANDLE search = FindFirstFileW((name_.parent_path() / (prefix + L"*")).c_str(), &file);
    if (search == INVALID_HANDLE_VALUE) return listing;
    do {
        const FILETIME& written = file.ftLastWriteTime;
        ++listing.files;
        // The time is needed beside the count, as a file that is overwritten leaves the count as
        // it was.
        listing.newest = std::max(listing.newest, uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime);
    } while (FindNextFileW(search, &file));
    FindClose(search);
    return listing;
}

SaveWatch::State SaveWatch::poll() {
    const auto now = std::chrono::steady_clock::now();
    const Listing listing = list();
    if (listing != listing_ || IsHeldOpen(name_)) {
        listing_ = listing;
        changed_ = true;
        lastActivity_ = now;
    }
    // The clock starts again with each change. At 25 frames/sec the pause is 1.04 s, and 11.04 s
    // as long as nothing has changed.
    if (now - lastActivity_ < longestPause_ + (changed_ ? Seconds() : kWaitForFirstFile)) return State::Writing;
    return changed_ ? State::Written : State::NothingCame;
}

CommandScript::CommandScript(const browser::Module& module, const std::vector<std::string>& lines)
    : export_(module.symbol<Export>("ZOVACRun")), lines_(lines.begin(), lines.end()) {
    // A plug-in without the export is no failure when there is nothing to run.
    if (!export_ && !lines_.empty()) fail("the plug-in takes no commands");
}

bool CommandScript::advance() {
    if (save_) {
        const SaveWatch::State state = save_->poll();
        if (state == SaveWatch::State::Writing) return false;
        save_.reset();
        if (state == SaveWatch::State::NothingCame) fail("the save wrote no file");
    }
    if (lines_.empty()) return true;
    // Stops behind a save and in front of one. With "set camera 2" and then a save, the first call
    // runs the former and the next call the save. A line that fails empties the queue, which ends
    // the loop before front() is reached.
    do {
        const std::string line = lines_.front();
        lines_.pop_front();
        run(line);
    } while (!lines_.empty() && !save_ && !SavedFileName(lines_.front()));
    // False even after the last line, so that its effect or its files can still come before the
    // script counts as done.
    return false;
}

CommandScript::Answer CommandScript::call(const std::string& line) const {
    std::istringstream in(line);
    std::string verb, arguments;
    // Reading up to a null character takes everything behind the verb, line breaks included.
    std::getline(in >> verb >> std::ws, arguments, '\0');
    char reply[kReplySize] = "";
    const int result = export_(nullptr, verb.c_str(), arguments.c_str(), reply);
    return {result, std::string(reply, std::strcspn(reply, "\r\n"))};
}

SaveWatch::Seconds CommandScript::longestPause() const {
    double framePeriod = 0;
    for (const char* question : {"get sequence $fps", "get stream $fps"}) {
        const double fps = std::atof(call(question).reply.c_str());
        // The slower of the two rates decides: 0.5 frames/sec means 2 s between files, 3 s with
        // the margin. A reply that is no number counts as 0 and is passed over.
        if (fps > 0) framePeriod = std::max(framePeriod, 1 / fps);
    }
    return kPauseBetweenFiles + SaveWatch::Seconds(framePeriod);
}

void CommandScript::run(const std::string& line) {
    // The watch takes its listing before the call, or a file written quickly would already be in
    // it and not show as a change.
    if (const auto name = SavedFileName(line)) save_.emplace(*name, longestPause());
    const Answer answer = call(line);
    std::printf("Command: %s\nResult: %d\n", line.c_str(), answer.result);
    if (!answer.reply.empty()) std::printf("Reply: %s\n", answer.reply.c_str());
    if (answer.result != 0) fail("the plug-in refused \"" + line + "\"");
}

// With lines_ and save_ empty, the next advance() returns true, so the owner finishes as usual and
// finds the reason in failure().
void CommandScript::fail(const std::string& reason) {
    failure_ = reason;
    lines_.clear();
    save_.reset();
}

}  // namespace viewer
