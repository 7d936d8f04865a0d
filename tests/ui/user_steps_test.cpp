/*
 * Runs user commands and wheel turns straight on an instance that has no window, and checks their
 * effect and the script lines recorded for them. Commands go through RunCommand() and wheel turns
 * through OnWheel(), both with the instance's window record. While a record file is open, a step
 * writes the line that would repeat it. The file has to be closed before it is read back.
 */
#include <fstream>

#include "command/recording.h"
#include "render/annotations.h"
#include "support/plugin_test.h"
#include "ui/command_bus.h"
#include "ui/pointer.h"

namespace korvala::test {
namespace {

// An instance without a window.
class UserSteps : public testing::Test {
protected:
    UserSteps() {
        // The instance gets a handle although no browser stands behind it, and three cameras, so
        // that the camera commands have something to step through.
        inst->npp = &handle;
        inst->cameraCount = 3;
    }

    std::remove_pointer_t<NPP> handle{};
    const std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(kSceneMimeType);
    // Taken from the instance, so it has to be declared after it.
    WndProp* const wp = inst->pWndProp;
};

TEST_F(UserSteps, AnAnnotationMovesInStepsOfItsSize) {
    SetAnnotation(inst.get(), 2, {.text = "large", .textSize = 40});
    // Slot 2 has a text size of 40 and moves by a tenth of it, 4. Slot 3 was never set and moves
    // by the ordinary 0.1.
    for (const auto& [slot, depth] : {std::pair{2, -4.0f}, {3, -0.1f}}) {
        inst->currentObject = kFirstAnnotationObject + slot;
        OnWheel(wp, WHEEL_DELTA);
        EXPECT_FLOAT_EQ(inst->objectTranslation[inst->currentObject].offset.z, depth);
    }
}

TEST_F(UserSteps, AreRecordedAsTheLinesThatRepeatThem) {
    // The order matters, since all commands run on one instance: the second ReplayCameras stops
    // what the first one started. The focal rotation is recorded as the identity because nothing
    // has turned it yet.
    const std::pair<Command, const char*> commands[] = {
        {Command::LastObject, "set object 38"},
        {Command::Home, "enumerate camera begin"},
        {Command::Straighten, "straighten camera 1"},
        {Command::PreviousCamera, "enumerate camera previous"},
        {Command::NextCamera, "enumerate camera next"},
        {Command::NextSubCamera, "enumerate camera next_sub"},
        {Command::ReplayCameras, "play camera"},
        {Command::ReplayCameras, "stop camera"},
        {Command::FirstCamera, "set camera 1"},
        {Command::FirstFrame, "enumerate sequence begin"},
        {Command::PreviousFrame, "enumerate sequence previous"},
        {Command::NextFrame, "enumerate sequence next"},
        {Command::PlaySequence, "play sequence"},
        {Command::InterpolateCameras, "set camera $interpolate 1"},
        {Command::LoopCameras, "set camera $loop 1"},
        {Command::SpinFocal, "rotate focal 0.000000 0.000000 0.000000 1.000000 q"},
    };
    ASSERT_TRUE(OpenRecordFile(inst.get(), "steps.kss"));
    std::vector<std::string> expected;
    for (const auto& [command, line] : commands) {
        RunCommand(wp, command, 0);
        expected.push_back(line);
    }
    // Translation and scale are recorded as where they lead, not by how much.
    for (const int mode : {kPointerTranslateXY, kPointerTranslateXY, kPointerScaleObject, kPointerScaleObject}) {
        inst->pointerMode = mode;
        // Five notches move by 5 * 0.1 = 0.5, so the second turn is recorded as -1.0. Scaling
        // multiplies: 1.5, then 1.5 * 1.5 = 2.25.
        OnWheel(wp, 5 * WHEEL_DELTA);
    }
    expected.insert(expected.end(),
                    {"translate object 0.000000 0.000000 -0.500000", "translate object 0.000000 0.000000 -1.000000",
                     "scale object 1.500000", "scale object 2.250000"});
    // Closing writes out what is still buffered. Read earlier, the file could lack its last lines.
    CloseRecordFile(inst.get());

    std::vector<std::string> recorded;
    std::ifstream file("steps.kss");
    // A line holds a stamp, a kind and the command, whose own spaces are kept by reading to the
    // end of the line. Lines of other kinds are passed over.
    for (std::string stamp, kind, line; std::getline(file >> stamp >> kind >> std::ws, line);) {
        if (kind == kPreKind) recorded.push_back(line);
    }
    // Compares order and number too, so a command that recorded an extra line would fail here.
    EXPECT_EQ(recorded, expected);
}

}  // namespace
}  // namespace korvala::test
