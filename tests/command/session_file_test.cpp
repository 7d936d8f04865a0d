/*
 * Reads a session file command by command and works out the pause between two time stamps.
 */
#include "command/session_file.h"

#include <gmock/gmock.h>

#include "instance/file.h"
#include "support/files.h"

namespace korvala::test {
namespace {

// Dropped are Post lines, a missing colon, a small "pre", a command without arguments, and words
// or arguments that are too long. The line of 5000 blanks must be skipped whole, or its tail would
// pass for command 8. A negative stamp, a missing blank after the colon and a missing final line
// break are accepted.
TEST(SessionFile, GivesItsCommandsAndSkipsEveryOtherLine) {
    WriteText("a.kss", std::string("0: Pre: set  camera 2\r\n"
                                   "1: Post: set camera 2\r\n"
                                   "written by hand\n\n"
                                   "2 Pre: set camera 3\n"
                                   "3: pre: set camera 3\n"
                                   "4: Pre: play \n"
                                   "-5: Pre: tag 1 0 a b\t1 2\n") +
                           "6: Pre: " + std::string(256, 'v') + " x\n" +     //
                           "7: Pre: set " + std::string(1024, 'a') + "\n" +  //
                           std::string(5000, ' ') + "8: Pre: set camera 3\n" + "9:Pre: stop stream");
    const File file = OpenFile("a.kss", "r");
    std::vector<std::string> read;
    while (const std::optional<SessionCommand> line = ReadSessionCommand(file.get())) {
        read.push_back(std::to_string(line->stamp) + "|" + line->command + "|" + line->arguments);
    }
    EXPECT_THAT(read, testing::ElementsAre("0|set|camera 2", "-5|tag|1 0 a b\t1 2", "9|stop|stream"));
}

TEST(SessionFile, GapsShrinkWithTheSpeedAndNeverRunBackwards) {
    // A gap of 2501 at speed 2 is 1250.5, cut to 1250.
    EXPECT_EQ(ReplayDelay(1500, 4001, 2), 1250u);
    EXPECT_EQ(ReplayDelay(4000, 1500, 1), 0u);
    // The stamp may wrap from the largest to the smallest value: ten steps lie between these two.
    EXPECT_EQ(ReplayDelay(INT32_MAX - 9, INT32_MIN, 1), 10u);
}

}  // namespace
}  // namespace korvala::test
