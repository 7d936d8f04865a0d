/*
 * Ends a generator with an error message, or writes its output file.
 */
#include "output/output.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace korvala {

void FailGenerator(const std::string& reason) {
    std::fprintf(stderr, "error: %s\n", reason.c_str());
    std::exit(EXIT_FAILURE);
}

void WriteOutput(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // Closing flushes the buffer, so the check below also catches a late write error.
    file.close();
    if (!file) FailGenerator("cannot write " + path.string());
}

}  // namespace korvala
