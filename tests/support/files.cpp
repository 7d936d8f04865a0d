#include "support/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

namespace korvala::test {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "cannot read " << file;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

Bytes ReadBytes(const std::filesystem::path& file) {
    return ToBytes(ReadText(file));
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);  // It may be a link to a file of the build, which must stay as it is.
    std::ofstream out(file, std::ios::binary);
    EXPECT_TRUE(out << text << std::flush) << "cannot write " << file;
}

void WriteBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    WriteText(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

ShellResult TryShell(const std::string& command) {
    using Spawn = LONG WINAPI(const char* const* arguments, int wait);
    const auto spawn = reinterpret_cast<Spawn*>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    if (!spawn) return {-1, "", "Linux programs can only be run from Wine"};

    // Wine's variables would make a Windows program that the command starts take itself for part of this process.
    const std::string script =
        "unset WINELOADERNOEXEC WINEPRELOADRESERVE WINESERVERSOCKET\n(" + command + "\n) >shell.out 2>shell.err";
    const char* const arguments[] = {"/bin/bash", "-c", script.c_str(), nullptr};
    const int status = spawn(arguments, TRUE);
    return {status, ReadText("shell.out"), ReadText("shell.err")};
}

std::string Shell(const std::string& command) {
    ShellResult result = TryShell(command);
    EXPECT_EQ(result.status, 0) << command << "\n" << result.errors;
    return std::move(result.output);
}

}  // namespace korvala::test
