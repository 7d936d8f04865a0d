/*
 * Checks the settings in both directions: ParseConfig lays the lines of a text over existing
 * settings, and FormatConfig writes settings out as text. Most tests need no plugin; they parse
 * over the defaults and look at the resulting fields or at the formatted lines. The fixture test
 * goes through the file on disk and creates instances one after the other, because what one file
 * sets stays in force for the instances after it.
 */
#include "instance/config_file.h"

#include "instance/instance.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

using namespace testing;
using ConfigFile = PluginTest;

// Starts from the defaults, so a line that is refused shows up as the default value of its key.
ConfigSettings Parsed(std::string_view text) {
    ConfigSettings config;
    ParseConfig(config, text);
    return config;
}

TEST_F(ConfigFile, IsWrittenWithTheDefaultsWhenMissingAndReadForEachNewInstance) {
    PluginInstance& first = create().state();
    std::string text = ReadText(kConfigFile);
    EXPECT_THAT(text, StartsWith("# Korvala 1.8 Configuration\r\nqsfConfig: "));
    EXPECT_THAT(text, HasSubstr("\\Plugins\\qsfconf.txt\r\nprojWidth: 35\r\nprojHeight: 28\r\neyeDist: 6.5\r\n"));
    EXPECT_THAT(text, HasSubstr("\nfastrakMatrix: 0.707107 0.707107 0 28 0 0 -1 120 -0.707107 0.707107 0 165\r\n"));
    EXPECT_THAT(text, HasSubstr("\nremoteDestinationPort: 9090 0 0 0 0 0 0 0 0 0\r\n"));
    EXPECT_THAT(text, EndsWith("\nmaxVideoDepth: 3\r\n"));
    EXPECT_EQ(std::ranges::count(text, '\n'), 2 + 65);

    // The new text replaces exactly the 11 characters of "farDist: 50". The first instance keeps
    // 50, as it took its values when it was created.
    configure(text.replace(text.find("farDist: 50"), 11, "farDist: 75"));
    EXPECT_EQ(create().state().farDist, 75);
    EXPECT_EQ(first.farDist, 50);

    configure("nearDist: 2\n");
    const PluginInstance& third = create().state();
    EXPECT_EQ(third.nearDist, 2);
    EXPECT_EQ(third.farDist, 75) << "a key that is missing keeps its last value";

    // A file that goes missing later is not written again, and the last values stay.
    std::filesystem::remove(kConfigFile);
    EXPECT_EQ(create().state().nearDist, 2);
    EXPECT_FALSE(std::filesystem::exists(kConfigFile));
}

// Two keys that shared a field would show as the same number here.
TEST(Config, EveryKeyReadsBackWhatItWrites) {
    std::istringstream defaults(FormatConfig({}));
    std::string changed;
    int number = 100;
    for (std::string line; std::getline(defaults, line);) {
        if (!line.starts_with("#") && !line.starts_with("qsfConfig")) {
            // One value for each space in the default line. The monitor keys get a single value
            // whatever their default looks like.
            const auto values =
                line.starts_with("setmon") || line.starts_with("monitor") ? 1 : std::ranges::count(line, ' ');
            line.resize(line.find(':') + 1);
            for (int i = 0; i < values; ++i) line += " " + std::to_string(++number);
        }
        changed += line + "\n";
    }
    // Comments and the qsfConfig line went through unchanged, so the whole text must come back.
    EXPECT_EQ(FormatConfig(Parsed(changed)), changed);
}

TEST(Config, TakesOnlyLinesThatParse) {
    // Keys must start the line in their exact case. A line counts as at most 255 characters, so
    // what follows 255 signs is read as a new line. A short hemisphere is refused whole, while a
    // short list of ports replaces just its first entries: 7 over 1 2 3 gives 7 2 3.
    const std::pair<std::string, std::string> kCases[] = {
        // The file, and a line of the resulting settings.
        {"useCMS:0", "useCMS: 0"},
        {" useCMS: 0", "useCMS: 1"},
        {"usecms: 0", "useCMS: 1"},
        {"useCMS: off", "useCMS: 1"},
        {"useCMS: 0\r\nuseCMS: 5\r\n", "useCMS: 5"},
        {"fastrakHemisphere: 7 8", "fastrakHemisphere: 0 0 -1"},
        {"backgroundColor: 0.2 0.2  0.4\r\n", "backgroundColor: 0.2 0.2  0.4"},
        {"backgroundColor:  \r\n", "backgroundColor: 1 1 1"},
        {"logiDevice: " + std::string(200, 'x'), "logiDevice: " + std::string(80, 'x')},
        {std::string(255, '#') + "useCMS: 0", "useCMS: 0"},
        {"remoteDestinationPort: 1 2 3\nremoteDestinationPort: 7", "remoteDestinationPort: 7 2 3 0 0 0 0 0 0 0"},
        {"remoteDestinationHost: a b c d e f g h i j k\ncscwDestinationHost: old",
         "remoteDestinationHost: old b c d e f g h i j"},
        {"cscwDestinationPort: 81", "remoteDestinationPort: 81 0 0 0 0 0 0 0 0 0"},
        {"cscwOwnPort: 82", "remoteOwnPort: 82"},
    };
    // The line breaks on both sides make it a match of a whole line.
    for (const auto& [file, line] : kCases)
        EXPECT_THAT(FormatConfig(Parsed(file)), HasSubstr("\n" + line + "\n")) << file;

    EXPECT_THAT(Parsed("multiPipe: :0.0  :0.1 far:0").pipes, ElementsAre(":0.0", ":0.1", "far:0"));
    // Both keys set the number of pipes, and the later line wins.
    EXPECT_EQ(Parsed("multiPipe: a b c\ndualHead: 0").pipeCount, 2);
    EXPECT_EQ(Parsed("dualHead: 0\nmultiPipe: a b c").pipeCount, 3);
}

TEST(Config, AWallMapsTheWorldToItsOwnCoordinates) {
    // A wall on the viewer's left, 4 wide and 2 high, with its centre at (-3, 1, 2).
    const ConfigSettings config = Parsed("wall3: -3 0 4  -3 0 0  -3 2 4\n");
    EXPECT_TRUE(config.walls[3].defined);
    EXPECT_EQ(config.wallFrames[3].halfWidth, 2);
    EXPECT_EQ(config.wallFrames[3].halfHeight, 1);
    EXPECT_EQ(config.wallFrames[3].matrix, (Mat4{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 2, -1, 3, 1}));
}

TEST(Config, BadWallsAreIgnoredAndTheProjectionScreenIsTheFirstWall) {
    const ConfigSettings config = Parsed(
        "wall32: 0 0 0 1 0 0 0 1 0\nwall-1: 0 0 0 1 0 0 0 1 0\nwall1: 0 0 0 1 0 0 0 1\nwall4x: 0 0 0 1 0 0 0 1 0\n"
        "wall0: 0 0 0 1 0 0 2 0 0\nwall2: 1 1 1 1 1 1 1 1 1\nprojWidth: 40\n");
    EXPECT_EQ(std::ranges::count(config.walls, true, &Wall::defined), 1);
    EXPECT_EQ(config.wallFrames[0].halfWidth, 20);
    EXPECT_EQ(config.wallFrames[0].halfHeight, 14);
    EXPECT_EQ(config.wallFrames[0].matrix, kIdentity);
}

}  // namespace
}  // namespace korvala::test
