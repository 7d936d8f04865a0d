#include "instance/text.h"

#include <gtest/gtest.h>

namespace korvala::test {
namespace {

TEST(NumberPattern, ReplacesOneIntegerConversionAndIsNeverAFormat) {
    const std::pair<const char*, const char*> kCases[] = {
        {"f%d.qsf", "f42.qsf"},
        {"f%04d.qsf", "f0042.qsf"},
        {"f%.3i", "f042"},
        {"%d-%d", "42-%d"},
        {"my%20data/%d", "my%20data/42"},
        {"%s%n%*d%d", "%s%n%*d42"},
        {"%0999999999d", "%0999999999d"},
        {"plain%", "plain%"},
        {"h%%%d.tif", "h%42.tif"},
        {"%%d%d%%", "%d42%"},
        {"100%%/%d%%%d", "100%/42%%d"},
    };
    for (const auto& [pattern, expected] : kCases) EXPECT_EQ(ExpandNumberPattern(pattern, 42), expected) << pattern;
}

}  // namespace
}  // namespace korvala::test
