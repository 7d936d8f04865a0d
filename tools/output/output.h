// What the build's generators share: little-endian binary data, and writing a file or failing the build.
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvala {

struct LittleEndianWriter {
    std::string bytes;

    void u8(size_t value) { bytes.push_back(static_cast<char>(value)); }
    void u16(size_t value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(size_t value) {
        u16(value);
        u16(value >> 16);
    }
    void f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
    void zeros(size_t count) { bytes.append(count, '\0'); }
};

// Prints the reason and ends the program with a failure.
[[noreturn]] void FailGenerator(const std::string& reason);

void WriteOutput(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvala
