// Files, and the Linux programs that make or check them. Every test starts in a fresh folder of its own, which is the
// current one for those programs too, so plain relative names serve. It holds the viewer, Plugins/ and samples/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvala::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file that is missing fails the test.
Bytes ReadBytes(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);

void WriteBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes);
void WriteText(const std::filesystem::path& file, std::string_view text);

struct ShellResult {
    int status;
    std::string output;
    std::string errors;
};

// Runs a command line in the Linux shell and waits for it. No messages are pumped meanwhile.
ShellResult TryShell(const std::string& command);

// The same for a command that has to succeed; returns its output.
//   const Bytes png = ToBytes(Shell("convert -size 4x4 xc:red png:-"));
std::string Shell(const std::string& command);

}  // namespace korvala::test
