// korvala-viewer.exe, started in the test's folder.
#pragma once

#include "support/process.h"

namespace korvala::test {

class ViewerProcess : public Process {
public:
    explicit ViewerProcess(const std::string& arguments) : Process("korvala-viewer.exe " + arguments) {}

    // Its top-level window, and the plug-in's window inside that.
    HWND window() const;
    HWND view() const;
};

}  // namespace korvala::test
