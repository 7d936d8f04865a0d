// The benchmark: korvala_bench full|quick [--gtest_filter=PATTERN]
//
// Each measurement is written as a test on the tests' fixtures. Its assertions check that both sides really did the
// work; a figure that misses its target fails nothing.

#include <gmock/gmock.h>

#include <cstdio>

#include "browser/crash_report.h"
#include "browser/plugin_parent.h"
#include "measure.h"

int main(int argc, char** argv) {
    if (const auto exitCode = browser::ServePluginParent(argc, argv)) return *exitCode;
    browser::ReportCrashes();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    GTEST_FLAG_SET(brief, true);
    testing::InitGoogleMock(&argc, argv);

    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "full" && mode != "quick") {
        std::fputs("Usage: korvala_bench full|quick [--gtest_filter=PATTERN]\n", stderr);
        return 2;
    }
    korvala::test::quickRun = mode == "quick";
    korvala::test::PrintHeading();
    return RUN_ALL_TESTS();
}
