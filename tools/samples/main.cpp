// Writes the sample documents into the folder that is named on the command line.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "samples/samples.h"

namespace korvala {
namespace {

constexpr Sample (*kSamples[])() = {
    MoleculeSample,
};

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code reportedByTheWrite;
    std::filesystem::create_directories(path.parent_path(), reportedByTheWrite);
    std::ofstream file(path, std::ios::binary);
    return static_cast<bool>(file << bytes << std::flush);
}

}  // namespace
}  // namespace korvala

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: samples FOLDER\n";
        return 2;
    }
    for (const auto makeSample : korvala::kSamples) {
        for (const korvala::SampleFile& file : makeSample()) {
            const std::filesystem::path path = std::filesystem::path(argv[1]) / file.name;
            if (korvala::WriteFile(path, file.bytes)) continue;
            std::cerr << "samples: cannot write " << path << '\n';
            return 1;
        }
    }
}
