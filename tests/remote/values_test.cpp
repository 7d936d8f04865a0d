// One rule for every value, whichever way it comes in: the page, the configuration file, a peer, a command line or a
// dialog. What is stored is what the peers then hold too.
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "instance/commands.h"
#include "instance/settings.h"
#include "remote/fixture.h"
#include "scene_writer/scene_writer.h"
#include "support/dialog.h"

namespace korvala::test {
namespace {

using I = PluginInstance;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint16_t kEarlierPort = kPort;

bool Accepts(uint16_t port) {
    const Socket socket = OpenTcpSocket();
    return Connect(socket, {kLoopback, port}, 1000) == ConnectResult::Connected;
}

using Values = RemoteTest;

// Each case configures the port first, and then asks for port 0 on one of the ways in.
TEST_F(Values, OwnPort0KeepsTheServerShutOnEveryPathIn) {
    struct Case {
        const char* configuration;
        Parameters page;
        std::vector<std::string> lines;
        bool typed = false;  // in Remote Configuration, which then starts the server
    };
    const std::string port = std::to_string(kEarlierPort), configured = "remoteOwnPort: " + port + "\n";
    const std::string cscwFirst = "cscwOwnPort: " + port + "\nremoteOwnPort: 0\n";
    const std::string remoteFirst = "remoteOwnPort: " + port + "\ncscwOwnPort: 0\n";
    const Case cases[] = {
        {cscwFirst.c_str(), {{"CSCW"}}},
        {remoteFirst.c_str(), {{"CSCW"}}},
        {configured.c_str(), {{"CSCW"}, {"OWNPORT", "0"}}},
        {configured.c_str(), {{"OWNPORT", "0"}}, {"set collaboration $server_enabled 1"}},
        {configured.c_str(), {}, {"set collaboration $server_port 0", "set collaboration $server_enabled 1"}},
        {configured.c_str(), {}, {}, true},
        {"remoteOwnPort: 0\n", {{"CSCW"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration + testing::PrintToString(c.lines));
        configure(c.configuration);
        Plugin& plugin = show(Bytes(), c.page);
        for (const std::string& line : c.lines) EXPECT_EQ(run(plugin, line).result, 0) << line;
        if (c.typed) {
            const DialogProbe dialog(plugin, Command::RemoteConfiguration);
            dialog.type(IDC_OWN_PORT, "0");
            dialog.click(IDC_SERVER_ACTIVE);
            EXPECT_FALSE(dialog.checked(IDC_SERVER_ACTIVE));
            DestroyWindow(dialog.window());
        }
        plugin.settle();
        EXPECT_EQ(plugin.state().remoteState.ownPort, 0);
        EXPECT_EQ(run(plugin, "get collaboration $server_enabled").reply, "0");
        EXPECT_FALSE(Accepts(kEarlierPort));
        EXPECT_FALSE(Accepts(kDefaultRemotePort));
        EXPECT_THAT(statuses, testing::Not(testing::Contains("Remote Server activated.")));
        destroy(plugin);
    }
}

// Setting the port does nothing else: the next start takes it.
TEST_F(Values, ARunningServerGoesOnWhenItsPortBecomes0) {
    Plugin& plugin = server();
    EXPECT_EQ(run(plugin, "set collaboration $server_port 0").result, 0);
    EXPECT_EQ(run(plugin, "get collaboration $server_port").reply, "0");
    RawPeer peer = joinRaw();
    EXPECT_EQ(ClientCount(plugin), 1);

    plugin.command(Command::ToggleServer);
    EXPECT_TRUE(peer.waitForClose());
    plugin.command(Command::ToggleServer);
    plugin.settle();
    EXPECT_FALSE(plugin.state().remoteState.serverActive);
    EXPECT_FALSE(Accepts(kPort));
}

// The intensities are percentages, which the sliders show up to 200 for a light and 100 for the background.
TEST_F(Values, IntensitiesAreStoredAsTheyComeOnEveryPathIn) {
    Plugin& page = show(Bytes(), {{"HEADLIGHTINTENSITY", "250"},
                                  {"SCENELIGHTINTENSITY", "201"},
                                  {"AMBIENTLIGHTINTENSITY", "-1"},
                                  {"SPECULARLIGHTINTENSITY", std::to_string(INT_MAX)},
                                  {"BACKGROUNDINTENSITY", "101"},
                                  {"CSCW"},
                                  {"OWNPORT", std::to_string(kPort)}});
    const I& state = page.state();
    ASSERT_TRUE(WaitUntil([&] { return state.remoteState.serverActive; }));
    EXPECT_EQ(state.headLightIntensity, 250);
    EXPECT_EQ(state.sceneLightIntensity, 201);
    EXPECT_EQ(state.ambientLightIntensity, -1);
    EXPECT_EQ(state.specularLightIntensity, INT_MAX);
    EXPECT_EQ(state.backgroundIntensity, 101);

    // A peer that joins holds the same.
    Plugin& joining = show(Bytes());
    ASSERT_TRUE(join(joining, page));
    for (const char* key : {"$head_intensity", "$scene_intensity", "$ambient_intensity", "$background_intensity"}) {
        EXPECT_EQ(run(joining, std::string("get light ") + key).reply, run(page, std::string("get light ") + key).reply)
            << key;
    }

    // From a peer, with the background off, which asks for no redraw.
    RawPeer peer = joinRaw();
    const std::pair<int, int> received[] = {{13, INT_MIN}, {15, -1}, {17, 201}, {22, -50}};
    for (const auto& [code, value] : received) peer.send(Message{code, Ints({value})});
    ASSERT_TRUE(sync(page, peer));
    EXPECT_EQ(state.headLightIntensity, INT_MIN);
    EXPECT_EQ(state.sceneLightIntensity, -1);
    EXPECT_EQ(state.ambientLightIntensity, 201);
    EXPECT_EQ(state.backgroundIntensity, -50);

    // From a command line, and the peers are told.
    EXPECT_EQ(run(page, "set light $head_intensity 201").result, 0);
    EXPECT_EQ(run(page, "set light $background_intensity 101").result, 0);
    EXPECT_EQ(state.headLightIntensity, 201);
    EXPECT_TRUE(WaitUntil([&] { return joining.state().backgroundIntensity == 101; }));

    // From Lighting Control's edits; the slider stays at its end.
    const DialogProbe dialog(page, Command::LightingControl);
    dialog.type(IDC_HEAD_EDIT, "300");
    dialog.type(IDC_BACKGROUND_EDIT, "-1");
    EXPECT_EQ(state.headLightIntensity, 300);
    EXPECT_EQ(state.backgroundIntensity, -1);
    EXPECT_EQ(dialog.position(IDC_HEAD_SLIDER), 200);
    EXPECT_TRUE(WaitUntil([&] { return joining.state().headLightIntensity == 300; }));
    DestroyWindow(dialog.window());
}

// Scales that mirror, or shrink the scene to nothing, are stored too, and a peer that joins holds them.
TEST_F(Values, ScalesAreStoredAsTheyComeAndAPeerThatJoinsHoldsThem) {
    for (const char* scale : {"-1", "0", "2e6", "1e-7", "1e39"}) {
        SCOPED_TRACE(scale);
        Plugin& page = show(Bytes(), {{"SCALE", scale}, {"CSCW"}, {"OWNPORT", std::to_string(kPort)}});
        ASSERT_TRUE(WaitUntil([&] { return page.state().remoteState.serverActive; }));
        Plugin& joining = show(Bytes());
        ASSERT_TRUE(join(joining, page));
        const float stored = ToFloat(std::stod(scale));
        EXPECT_EQ(page.state().objectScale[0].scale, stored);
        EXPECT_EQ(joining.state().objectScale[0].scale, stored);
        destroy(joining);
        destroy(page);
    }

    Plugin& plugin = server();
    const float* scale = &plugin.state().objectScale[0].scale;
    RawPeer peer = joinRaw();
    const std::pair<float, float> received[] = {{-1e38f, -1e38f}, {0, 0}, {kNaN, 0}, {1e-30f, 1e-30f}};
    for (const auto& [sent, kept] : received) {
        peer.send(Message{5, Floats({sent, 0})});
        ASSERT_TRUE(sync(plugin, peer));
        EXPECT_EQ(*scale, kept) << sent;
    }
    const std::pair<const char*, float> lines[] = {
        {"scale object -2", -2},
        {"scale object 2e6", 2e6f},
        {"scale object 1e39", FLT_MAX},
        {"scale object 10 r", FLT_MAX},
    };
    for (const auto& [line, kept] : lines) {
        EXPECT_EQ(run(plugin, line).result, 0) << line;
        EXPECT_EQ(*scale, kept) << line;
    }
}

// A rotation of no length is refused, and changes nothing; any other is normalised. The answer is the same as for any
// rotation.
TEST_F(Values, RotationsOfNoLengthAreRefusedAndOthersNormalisedOnEveryPathIn) {
    constexpr Quat kStraight{}, kTurned{0, 0, 0.6f, 0.8f};
    const std::pair<const char*, Quat> tags[] = {
        {"0 0 0 0", kStraight}, {"0 0 0 2", kStraight}, {"0 0 3 4", kTurned}, {"0 0 0 1e-30", kStraight}};
    for (const auto& [quat, kept] : tags) {
        SCOPED_TRACE(quat);
        Plugin& page = create(
            {{"QUATOBJECT", quat}, {"QUATCAMERA", quat}, {"QUATFOCAL", quat}, {"QUATTOOL", std::string("1 ") + quat}});
        const I& state = page.state();
        for (const RotationRecord* record :
             {&state.objectRotation[0], &state.cameraRotation[0], &state.focalRotation[0], &state.objectRotation[1]}) {
            EXPECT_EQ(record->orientation, kept);
        }
        destroy(page);
    }

    // A peer that joins holds what the page holds.
    for (const char* quat : {"0 0 3 4", "0 0 0 0"}) {
        SCOPED_TRACE(quat);
        Plugin& page = show(Bytes(), {{"QUATOBJECT", quat}, {"CSCW"}, {"OWNPORT", std::to_string(kPort)}});
        ASSERT_TRUE(WaitUntil([&] { return page.state().remoteState.serverActive; }));
        Plugin& joining = show(Bytes(), {{"QUATOBJECT", "0 1 0 0"}});
        ASSERT_TRUE(join(joining, page));
        EXPECT_EQ(joining.state().objectRotation[0].orientation, page.state().objectRotation[0].orientation);
        destroy(joining);
        destroy(page);
    }

    // A spin of no length does not spin, and a refused start swallows no later turn.
    Plugin& page = create({{"QUATANIMATE", "0 0 0 0"}, {"QUATOBJECT", "0 0 0 0"}});
    EXPECT_FALSE(page.state().spinObject);
    EXPECT_EQ(run(page, "rotate object 0 0 1 3.1415927 a").result, 0);
    EXPECT_NEAR(page.state().objectRotation[0].orientation.z, 1, 1e-6);
    EXPECT_EQ(create({{"QUATANIMATE", "0 0 0 2"}}).state().objectRotation[0].delta, kStraight);

    Plugin& plugin = server();
    const I& state = plugin.state();
    RawPeer peer = joinRaw();
    peer.send(Message{1, Floats({0, 0, 3, 4, 0})});
    peer.send(Message{2, Floats({0, 0, 0, 0})});
    peer.send(Message{3, Floats({0, 0, 0, 2})});
    ASSERT_TRUE(sync(plugin, peer));
    EXPECT_EQ(state.objectRotation[0].orientation, kTurned);
    EXPECT_EQ(state.cameraRotation[0].orientation, kStraight);
    EXPECT_EQ(state.focalRotation[0].orientation, kStraight);

    for (const char* line :
         {"rotate object 0 0 0 0 z", "rotate object 0 0 0 0", "rotate camera 0 0 0 0", "rotate object 0 0 1 0 a"}) {
        EXPECT_EQ(run(plugin, line).result, 0) << line;
    }
    EXPECT_EQ(state.objectRotation[0].orientation, kTurned);
    EXPECT_EQ(state.cameraRotation[0].orientation, kStraight);
    EXPECT_EQ(run(plugin, "rotate object 0 0 0 2 z").result, 0);
    EXPECT_EQ(state.objectRotation[0].orientation, kStraight);
}

// A number that its field cannot hold is the nearest that it holds: the largest with its sign, or 0 for one too near 0.
struct BeyondAField {
    const char* text;
    float asFloat;
    int asPixels;  // read as a float, toward zero
};
constexpr BeyondAField kBeyondAField[] = {
    {"1e400", FLT_MAX, INT_MAX}, {"-1e400", -FLT_MAX, INT_MIN}, {"1e-400", 0, 0},     {"-1e-400", 0, 0},
    {"1e39", FLT_MAX, INT_MAX},  {"-1e39", -FLT_MAX, INT_MIN},  {"1e-40", 1e-40f, 0}, {"4e-320", 0, 0},
    {"-2.5", -2.5f, -2},
};

// The replies are those of any other number, so that -1e-400 is no "-0.000000".
TEST_F(Values, NumbersBeyondAFloatAreItsLargestOrZeroOnEveryPathIn) {
    Plugin& plugin = show(Bytes());
    const I& state = plugin.state();
    const DialogProbe camera(plugin, Command::CameraControl);
    const DialogProbe session(plugin, Command::SessionControl);
    if (session.checked(IDC_VIDEO_IN)) session.click(IDC_VIDEO_IN);
    for (const auto& [text, kept, pixels] : kBeyondAField) {
        SCOPED_TRACE(text);
        const std::string number = text;
        EXPECT_EQ(run(plugin, "set camera $far_distance " + number).result, 0);
        EXPECT_EQ(state.farDist, kept);
        EXPECT_EQ(run(plugin, "get camera $far_distance").reply, std::to_string(kept));
        // Every move whose numbers can be read is done.
        EXPECT_EQ(run(plugin, "scale object " + number).result, 0);
        EXPECT_EQ(state.objectScale[0].scale, kept);
        EXPECT_EQ(run(plugin, "translate object 1 " + number + " 0").result, 0);
        EXPECT_EQ(state.objectTranslation[0].offset, (Vec3{1, kept, 0}));
        EXPECT_EQ(run(plugin, "rotate object 0 0 " + number + " 1 z").result, 0);
        EXPECT_NEAR(state.objectRotation[0].orientation.z, kept / std::hypot(double{kept}, 1), 1e-7);

        EXPECT_EQ(run(plugin, "set camera $far_distance 1").result, 0);
        camera.enter(IDC_FAR_EDIT, number);
        EXPECT_EQ(state.farDist, kept);

        EXPECT_EQ(run(plugin, "set camera $far_distance 1").result, 0);
        EXPECT_EQ(run(plugin, "scale object 1").result, 0);
        WriteText("numbers.kss",
                  "0: Pre: set camera $far_distance " + number + "\n1: Pre: scale object " + number + "\n");
        session.type(IDC_REPLAY_FILE, "numbers.kss");
        session.click(IDC_REPLAY_LOAD);
        session.click(IDC_REPLAY_PLAY);
        EXPECT_TRUE(WaitUntil([&] { return state.session.replayState == ReplayState::Idle; }));
        EXPECT_EQ(state.farDist, kept);
        EXPECT_EQ(state.objectScale[0].scale, kept);

        configure("farDist: " + number + "\n");
        Plugin& configured = create();
        EXPECT_EQ(configured.state().farDist, kept);
        destroy(configured);
        Plugin& page = create({{"FARDIST", number}, {"WIDTH", number}});
        EXPECT_EQ(page.state().farDist, kept);
        EXPECT_EQ(page.state().mainWndProp.width, pixels);
        destroy(page);
    }
}

// An integer beyond an int is its largest with its sign, on every path in. A dialog's edit for a count takes none below
// 0.
TEST_F(Values, IntegersBeyondAnIntAreItsLargestOnEveryPathIn) {
    const std::pair<const char*, int> cases[] = {
        {"99999999999999999999", INT_MAX}, {"2147483648", INT_MAX}, {"-99999999999999999999", INT_MIN}, {"7", 7}};
    Plugin& plugin = show(Bytes());
    const DialogProbe camera(plugin, Command::CameraControl);
    for (const auto& [number, kept] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(run(plugin, std::string("set camera $max_sub ") + number).result, 0);
        EXPECT_EQ(plugin.state().maxSubCamera, kept);
        if (kept > 0) {
            EXPECT_EQ(run(plugin, "set camera $max_sub 1").result, 0);
            camera.enter(IDC_SUBFRAMES, number);
            EXPECT_EQ(plugin.state().maxSubCamera, kept);
        }
        configure(std::string("maxSubCameras: ") + number + "\n");
        Plugin& configured = create();
        EXPECT_EQ(configured.state().maxSubCamera, kept);
        destroy(configured);
        Plugin& page = create({{"MAXSUBCAMERA", number}});
        EXPECT_EQ(page.state().maxSubCamera, kept);
        destroy(page);
    }
}

// Far is as far as a float goes: the scene is there as at any other distance.
TEST_F(Values, AFarPlaneBeyondAFloatShowsTheScene) {
    SceneWriter scene;
    scene.header().material(Glowing({1, 0, 0})).cube({2, 2, 2});
    for (const char* distance : {"1e400", "1e39", "50"}) {
        Plugin& plugin = show(scene.bytes(), {{"FARDIST", distance}, {"BGCOLOR", "#000000"}});
        EXPECT_EQ(plugin.picture().center(), kRed) << distance;
        destroy(plugin);
    }
}

// The answer to a connect that the user asked for, however often the user asks.
TEST_F(Values, EveryConnectToAServerWithAnotherSceneIsAnsweredWithABox) {
    Plugin& plugin = embed();
    for (int attempt = 0; attempt < 3; ++attempt) {
        RawPeer upstream = serveRaw(plugin, kPort + 1);
        upstream.send(Message{20, Text("elsewhere")});
        EXPECT_EQ(prompts.takeBox().text, "Remote Server has wrong URL. Disconnected.") << attempt;
        EXPECT_TRUE(upstream.waitForClose());
        EXPECT_FALSE(plugin.state().remoteState.connected);
    }
}

}  // namespace
}  // namespace korvala::test
