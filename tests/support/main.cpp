/*
 * Runs the tests from the program's own folder, unless ServePluginParent returns an exit code,
 * which ends the process before any of the test setup.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#include "browser/crash_report.h"
#include "browser/module_file.h"
#include "browser/plugin_parent.h"

int main(int argc, char** argv) {
    if (const auto exitCode = browser::ServePluginParent(argc, argv)) return *exitCode;
    browser::ReportCrashes();
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // What a test printed must survive its hanging.
    std::filesystem::current_path(browser::ProgramPath().parent_path());
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
