#include "instance/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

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

// A number beyond a double is the largest with its sign, and one too near 0 for it is 0. Either way the reader takes
// all of it, so that the next number follows.
TEST(TextReader, ReadsNumbersBeyondADoubleAsItsLargestOrAs0) {
    const std::string many(400, '0');
    const std::pair<std::string, double> kCases[] = {
        {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"1e39", 1e39},
        {"4e-320", 4e-320},
        {"-2.5", -2.5},
        {"+.5e1", 5},
        {"1" + many, DBL_MAX},
        {"1" + many + "e-50", DBL_MAX},
        {"0." + many + "1e10", 0},
        {"0." + many + "1e100", 1e-301},
        {"1e99999999999999999999", DBL_MAX},
        {"-1E-99999999999999999999", 0},
    };
    for (const auto& [text, expected] : kCases) {
        const std::string line = text + " 7";
        TextReader in(line);
        EXPECT_EQ(in.real(), expected) << text;
        EXPECT_EQ(in.real(), 7) << text;
    }
    for (const char* text : {"inf", "-nan", "e5", "", "-", ".e1"}) {
        TextReader in(text);
        EXPECT_EQ(in.real(), std::nullopt) << text;
        EXPECT_EQ(in.rest(), text);
    }

    float numbers[4];
    EXPECT_EQ(TextReader("1e400 -1e39 1e-40 -1e-400").floats(numbers), 4u);
    EXPECT_EQ(numbers[0], FLT_MAX);
    EXPECT_EQ(numbers[1], -FLT_MAX);
    EXPECT_EQ(numbers[2], 1e-40f);
    EXPECT_EQ(numbers[3], 0);
}

// An integer is its digits: beyond an int they are its limits, and an exponent is no part of them.
TEST(TextReader, ReadsIntegersBeyondAnIntAsItsLimits) {
    EXPECT_EQ(LeadingInteger("99999999999999999999"), INT_MAX);
    EXPECT_EQ(LeadingInteger("-" + std::string(400, '9')), INT_MIN);
    TextReader in("1e400");
    EXPECT_EQ(in.integer(), 1);
    EXPECT_EQ(in.rest(), "e400");
}

}  // namespace
}  // namespace korvala::test
