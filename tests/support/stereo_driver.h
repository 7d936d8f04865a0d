// Stands in for an OpenGL driver with stereo. It redirects a few of the loaded module's imports from the real driver,
// which still does the drawing.
#pragma once

#include <string>
#include <vector>

namespace korvala::test {

struct StereoDriver {
    bool extension = true;    // the stereo extension is listed
    bool entryPoints = true;  // and its functions are there
    bool videoMode = true;    // it can do stereo in the present video mode
    bool quadBuffer = false;  // every pixel format has stereo buffers; the screen shows the eye drawn last

    // What it reports of an above-below mode.
    unsigned height = 1024, blankLines = 40;

    std::vector<std::string> calls = {};  // of the extension
    std::vector<unsigned> stereoBuffersDrawn = {};
};

// After the module has been loaded and before it makes a window. There is one driver, which lasts for the process.
StereoDriver& InstallStereoDriver(const StereoDriver& abilities = {});

}  // namespace korvala::test
