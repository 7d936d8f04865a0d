// Files that close themselves.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace korvala {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using File = std::unique_ptr<std::FILE, CloseFile>;

// Gives null when fopen fails, so test the result; unique_ptr does not call CloseFile for null.
inline File OpenFile(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

}  // namespace korvala
