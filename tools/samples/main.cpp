// Writes the sample documents into the folder that is named on the command line.

#include <filesystem>

#include "output/output.h"
#include "samples/samples.h"

namespace korvala {
namespace {

constexpr Sample (*kSamples[])() = {
    MoleculeSample,  TerrainSample,    FlowSample,     OrrerySample,   PendulumsSample,
    LetteringSample, StillImageSample, TexturedSample, FountainSample,
};

void WriteSamples(const std::filesystem::path& folder) {
    for (const auto makeSample : kSamples) {
        for (const SampleFile& file : makeSample()) {
            const std::filesystem::path path = folder / file.name;
            std::filesystem::create_directories(path.parent_path());
            WriteOutput(path, file.bytes);
        }
    }
}

}  // namespace
}  // namespace korvala

int main(int argc, char** argv) {
    if (argc != 2) korvala::FailGenerator("usage: samples FOLDER");
    korvala::WriteSamples(argv[1]);
}
