// The sample documents. Each has a source file of its own, and a row in the table of main.cpp.
#pragma once

#include <string>
#include <vector>

namespace korvala {

struct SampleFile {
    std::string name;  // relative to the folder of the samples
    std::string bytes;
};

// The document, and whatever it refers to.
using Sample = std::vector<SampleFile>;

Sample FountainSample();
Sample MoleculeSample();
Sample TerrainSample();
Sample FlowSample();
Sample OrrerySample();
Sample PendulumsSample();
Sample LetteringSample();
Sample StillImageSample();
Sample TexturedSample();

}  // namespace korvala
