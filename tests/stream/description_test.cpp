/*
 * Feeds stream descriptions to ParseStreamDescription and checks what it leaves in the plug-in
 * instance: the scenes with their servers, the sizes of their buffers, the durations and the table
 * of steering parameters. Each test has an instance of its own, in which a later description meets
 * what an earlier one left. Replies to steering go through kv_parse_gui, which changes the table
 * that a description has filled.
 */
#include "stream/description.h"

#include <gmock/gmock.h>

#include "stream/steering.h"

namespace korvala::test {
namespace {

using testing::FieldsAre;

class StreamDescription : public testing::Test {
protected:
    // The error text; empty when the description was taken.
    std::string parse(const std::string& text) {
        std::string error;
        const bool taken = ParseStreamDescription(inst.get(), text, error);
        EXPECT_EQ(taken, error.empty());
        return error;
    }

    const std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(kStreamedMimeType);
    // Refers into inst and so has to stay declared after it, as members are initialised in that
    // order.
    StreamClientState& client = inst->streamClient;
};

std::string Repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

auto IsParameter(const char* name, int type, double minimum, double maximum, double value) {
    return FieldsAre(name, type, minimum, maximum, value, false);
}

TEST_F(StreamDescription, NamesScenesAndTheirServers) {
    ASSERT_EQ(
        parse("# two scenes\r\nMAXBYTES=5000000\r\nFRAMES_P_SEC=99\r\nSCENES=2\r\nMED=TCP/IP\r\n\r\n"
              "ADR=rtsp://127.0.0.9/a/b\r\nFRAMES=120\r\nSYNC_MASTER=1\r\nSCENEEND\r\n"
              "SCENES=5\nMED=none\nADR=rtsp://localhost\nFRAMES= 200\nFRAMES_P_SEC=25\nMAXBYTES=2000000\nSCENEEND\n"
              "AUDIO=1\nAUDIOADR=rtsp://nowhere.invalid/sound\nFRAMES=7\nAUDIOEND"),
        "");
    ASSERT_EQ(inst->streamCount, 2);
    EXPECT_EQ(client.scenes[0].serverName, "127.0.0.9");
    EXPECT_EQ(client.scenes[0].path, "a/b");
    EXPECT_THAT(client.scenes[1].addresses[kControlConnection], FieldsAre(0x7F000001, 1876));
    EXPECT_EQ(client.scenes[1].path, "");
    EXPECT_EQ(client.scenes[1].frameCount, 200);
    // Scene 1 runs at 25 frames a second. The 99 stands before SCENES and does not count for scene
    // 0, which would be the faster otherwise.
    EXPECT_EQ(client.maxRateScene, 1);
    // The 120 frames of scene 0, the sync master, at 10 a second; scene 1 would take 200 / 25 = 8
    // s.
    EXPECT_EQ(client.duration, 12);
    EXPECT_EQ(client.durationMin10, 12);
    EXPECT_EQ(inst->streams[0].capacity, 1048576);
    EXPECT_EQ(inst->streams[1].capacity, 2068480);
    EXPECT_EQ(client.scenes[1].backStream.capacity, 2068480);
}

TEST_F(StreamDescription, FailsAtItsFirstBadLineAndLeavesNoScenes) {
    const std::pair<std::string, std::string> cases[] = {
        {"SCENES=0\nMED=UDP", "Illegal values: SCENES=0"},
        {"SCENES=10\r\n", "Illegal values: SCENES=10"},
        {"SCENES=1\nMED=UDP\nMED=TCP", "Illegal MED-Type"},
        {"SCENES=1\nADR=rtsp://127.0.0.1/x\nSCENEEND\nMED=TCP", "Illegal MED-Type"},
        {"SCENES=1\nMED=TCP\nADR=http://127.0.0.1/x", "Illegal ADR-VALUE"},
        {"SCENES=1\nMED=TCP\nAUDIO=1\nAUDIOADR=x", "Illegal ADR-VALUE"},
        {"SCENES=1\nMED=TCP\nADR=rtsp://no..such..host/x", "Unknown host: no..such..host"},
        {"SCENES=1\nMED=TCP\nFRAMES=%s%n", "Illegal values: FRAMES=%s%n"},
    };
    for (const auto& [text, error] : cases) {
        // Three scenes are set up first, so that a failure has something to clear, down to the
        // buffer of the third.
        ASSERT_EQ(parse("SCENES=3\nMED=TCP"), "");
        EXPECT_EQ(parse(text), error);
        EXPECT_EQ(inst->streamCount, 0) << text;
        EXPECT_FALSE(inst->streams[2].base) << text;
    }
}

TEST_F(StreamDescription, KeepsExcessWithinItsTables) {
    ASSERT_EQ(parse("SCENES=9\nMED=TCP\nMAXBYTES=-2147483648\nFRAMES_P_SEC=0\nADR=rtsp://127.0.0.1/" +
                    std::string(9000, 'p') + "\nSCENEEND\nMAXBYTES=99999999999999\n" +
                    Repeated("SCENEEND\nFRAMES=30\nGUI=1,0,1,0," + std::string(100, 'n') + "\n", 40)),
              "");
    EXPECT_EQ(client.scenes[0].path.size(), 255);
    EXPECT_EQ(inst->streams[0].capacity, 1048576);
    EXPECT_LT(inst->streams[1].capacity, 64 << 20);
    // 30 frames at 10 a second are 3 s, whereas durationMin10 is raised to 10.
    EXPECT_EQ(client.duration, 3);
    EXPECT_EQ(client.durationMin10, 10);
    EXPECT_EQ(client.guiCount, 10);
    EXPECT_EQ(client.gui[9].name.size(), 79);
}

TEST_F(StreamDescription, ListsSteeringParametersWhichRepliesThenChange) {
    ASSERT_EQ(parse("SCENES=1\nMED=TCP\nGUI=4,0,1,0,odd\nGUI=1,0,1\nGUI=1,0.5,2,1,fraction\nGUI=2,0,1,0,\n"
                    "GUI=1,-3,8,2,steps and more\nGUI=2,0.1,10,1.5,rate\nGUI=3,0.1,1e9,2,mass"),
              "");
    // Four of the seven lines are dropped: an unknown type, too few fields, a whole number with a
    // fractional minimum, and an empty name.
    ASSERT_EQ(client.guiCount, 3);
    EXPECT_THAT(client.gui[0], IsParameter("steps", kGuiInt, -3, 8, 2));
    EXPECT_THAT(client.gui[1], IsParameter("rate", kGuiFloat, 0.1f, 10, 1.5));
    EXPECT_THAT(client.gui[2], IsParameter("mass", kGuiDouble, 0.1, 1e9, 2));

    // A reply begins with the parameter's number, counted from 1, and gives the value before the
    // minimum and maximum, where a GUI line has it after them. Fields left out stay as they were,
    // and 5 alone extends the table to five entries.
    for (const char* fields : {"1,1,7.9,1,9,two words \xFF\t", "2,2,4", "3,7,0,0,0,odd", "5"}) {
        EXPECT_TRUE(kv_parse_gui(client, fields));
    }
    for (const char* fields : {"0,1,0,0,0,none", "11,1,0,0,0,none", "-99999999999,1"}) {
        EXPECT_FALSE(kv_parse_gui(client, fields));
    }
    EXPECT_EQ(client.guiCount, 5);
    EXPECT_THAT(client.gui[0], IsParameter("two words", kGuiInt, 1, 9, 7));
    EXPECT_THAT(client.gui[1], IsParameter("rate", kGuiFloat, 0.1f, 10, 4));
    // The unknown type 7 is taken over, but the values and the name behind it are not.
    EXPECT_THAT(client.gui[2], IsParameter("mass", 7, 0.1, 1e9, 2));
}

}  // namespace
}  // namespace korvala::test
