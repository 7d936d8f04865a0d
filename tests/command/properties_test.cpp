/*
 * Sets properties by text command and reads them back, then checks that some of them reach the
 * picture, that odd input is read as expected, and that steering values follow the chosen data
 * type. Values stay set from one line to the next, so the tables depend on their order. Properties
 * of a camera can also vanish with the scene that brought it, which the sequence test provokes.
 */
#include "command/command_test.h"
#include "instance/commands.h"

namespace korvala::test {
namespace {

using Properties = CommandTest;

// Every key gets a value of its own before any is read, so two keys on one field would show.
TEST_F(Properties, GiveBackWhatWasSet) {
    // Read back as whole numbers: the half that every value is given is cut off, not rounded up.
    const std::pair<std::string, std::string> wholeNumbers[] = {
        {"stream", "$track_end $frame $render $force_speed $complexity $loop"},
        {"sequence", "$from $to $loop"},
        {"steering", "$data_type"},
        {"camera", "$sub $loop $interpolate $synchronize $max_sub $synchronize_from $synchronize_to"},
        {"light",
         "$enabled $background $head $scene $ambient $specular $head_intensity $scene_intensity $ambient_intensity "
         "$specular_intensity"},
        {"rendering",
         "$normalized $two_sided $material_change $matrix_change $antialiasing $antialiasing_samples "
         "$transparency_sort $transparency $texturing $texture_quality $texture_mode $cone_quality $cylinder_quality "
         "$disk_quality $sphere_class $sphere_quality $line_width $point_width $illuminated_lines $polygon_mode "
         "$ccw_face $culling $sphere_culling $frontface_culling $enabled $optimization $vertex $vertex_extension "
         "$display_list $cms"},
        {"collaboration", "$server_port $client_port"},
    };
    // These keep their fraction. A half is exact in binary, so six decimals can be compared as
    // text.
    const std::pair<std::string, std::string> decimals[] = {
        {"stream", "$fps $end"},
        {"sequence", "$fps"},
        {"camera", "$focal_distance $height_angle $near_distance $far_distance"},
        {"view", "$width $height $distance $shift $eye_distance"},
    };
    Plugin& plugin = showCubes();
    std::vector<std::pair<std::string, std::string>> expected;
    // The number grows with the list of expectations, so it never repeats: stream $track_end is
    // set to 100.5 and read as 100, and after the 59 whole numbers stream $fps is set to 159.5 and
    // read as 159.500000.
    const auto setAll = [&](const auto& table, const char* fraction) {
        for (const auto& [object, keys] : table) {
            std::istringstream in(keys);
            for (std::string key; in >> key;) {
                const std::string number = std::to_string(100 + expected.size());
                runAll({"set " + object + " " + key + " " + number + ".5"});
                expected.emplace_back(object + " " + key, number + fraction);
            }
        }
    };
    setAll(wholeNumbers, "");
    setAll(decimals, ".500000");
    // A grey level above 100 percent is refused.
    runAll({"set light $background_intensity 77.5"});
    expected.emplace_back("light $background_intensity", "77");
    for (const auto& [property, value] : expected) EXPECT_EQ(get(property), value) << property;
    plugin.settle();  // whatever the numbers are, the scene can be painted
}

TEST_F(Properties, ChangeThePicture) {
    Plugin& plugin = showCubes();
    const int solid = plugin.picture().count(kRed);
    runAll({"set rendering $polygon_mode 6913"});
    EXPECT_LT(plugin.picture().count(kRed), solid / 2);
    // Mode 6914 brings the filled faces back, which the last check needs, as it compares with the
    // solid count. The corner pixel shows the background alone.
    runAll({"set rendering $polygon_mode 6914", "set light $background 1", "set light $background_intensity 0"});
    EXPECT_EQ(plugin.picture().pixel(1, 1), kBlack);
    // The narrow angle enlarges the scene, so red covers more than twice its former area.
    runAll({"set camera 1", "set camera $height_angle 0.3"});
    EXPECT_GT(plugin.picture().count(kRed), 2 * solid);
}

TEST_F(Properties, HaveTheirPeculiarForms) {
    // The first frame of the sequence brings a fourth camera, and the second does not.
    serve("frame1.qsf", SceneWriter().header().cameraName("Passing").camera().bytes(), kSceneMime);
    serve("frame2.qsf", SceneWriter().header().bytes(), kSceneMime);
    Plugin& plugin = showCubes({{"SEQUENCE", "frame%d.qsf;1-2"}});
    // Each row is a line, the property read after it and the value expected. Fractions are cut
    // even where decimals are printed, a word counts as 0, and blanks before a host name are
    // dropped while those inside stay. An unknown key of object is read as the object number
    // itself. The row with $translation starts from object 5, so the 0 shows that the line did
    // change the choice.
    const std::array<const char*, 3> cases[] = {
        {"set stream $from 12.9", "stream $from", "12.000000"},
        {"set rendering $culling 3", "rendering $sphere_culling", "3"},
        {"set light $head_intensity bright", "light $head_intensity", "0"},
        {"set collaboration $client_host   far away", "collaboration $client_host", "far away"},
        {"set object 5", "object $unknown", "5"},
        {"set object $translation 1 2 3", "object", "0"},
        {"set camera 2", "camera $on", "2"},
        {"set steering $unknown 1", "device $spacemouse", "0"},
        {"set collaboration $server_enabled 1", "collaboration $server_enabled", "1"},
        {"set collaboration $server_enabled 0", "collaboration $server_enabled", "0"},
    };
    for (const auto& [line, property, value] : cases) {
        runAll({line});
        EXPECT_EQ(get(property), value) << line;
    }
    // The camera of a sequence's frame goes with the frame.
    ASSERT_TRUE(WaitUntil([&] { return run("set camera 4").result == 0; }));
    // Camera 4 exists only once frame 1 has arrived, which the wait above makes sure of.
    EXPECT_EQ(run("get camera $focal_distance").result, 0);
    // Frame 2 has no such camera, but 4 remains the chosen number. From then on both reading and
    // setting its properties answer 1 instead of touching a camera that is gone.
    plugin.command(Command::LoadFrame, 2);
    ASSERT_TRUE(WaitUntil([&] { return run("get camera $focal_distance").result != 0; }));
    EXPECT_EQ(run("get camera $focal_distance"), Answer{1});
    EXPECT_EQ(run("set camera $height_angle 1"), Answer{1});
}

TEST_F(Properties, OfSteeringAreNumbersOfTheParametersType) {
    create();
    runAll({"set steering $parameter 2"});
    // The columns are type, value, the line sent and the value read back. Type 1 cuts 1000000.7 to
    // 1000000. Type 2 is held as a float, which has no 16777217 and gives 16777216, while the line
    // sent carries six significant digits. Type 4 sends 0 and reads back as empty text.
    const std::array<const char*, 4> cases[] = {
        {"1", "1000000.7", "gui: 2,1,1000000\r\n", "1000000"},
        {"2", "16777217", "gui: 2,2,1.67772e+07\r\n", "16777216.000000"},
        {"3", "0.5", "gui: 2,3,0.5\r\n", "0.500000"},
        {"4", "9", "gui: 2,4,0\r\n", ""},
    };
    for (const auto& [type, value, line, stored] : cases) {
        // The type comes first, because it decides how the numbers after it are read and stored.
        runAll({std::string("set steering $data_type ") + type});
        for (const std::string key : {"$data_value", "$data_from", "$data_to"}) {
            // Only a new value is sent.
            EXPECT_EQ(run("set steering " + key + " " + value), (Answer{0, key == "$data_value" ? line : ""}));
            EXPECT_EQ(get("steering " + key), stored);
        }
    }
}

}  // namespace
}  // namespace korvala::test
