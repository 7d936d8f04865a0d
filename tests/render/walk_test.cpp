/*
 * Checks how a scene's records are walked and painted: which are passed over, in what order
 * transparent geometry is drawn, and whether a paint or a record leaves state behind for the next.
 * Three tests load a scene built with a SceneWriter and compare the pictures that paint() gives.
 * The last makes the GL context current, sets up the view once and then calls the handlers in
 * RecordTypeTable itself, with random records.
 */
#include <random>

#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/view.h"
#include "render/walk.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using Walk = RendererTest;

TEST_F(Walk, StepsOverUnknownAndOddRecordsAndStopsAtOneThatIsIncomplete) {
    SceneWriter scene = Stage();
    scene.rawRecord(RecordType{30}, 0, 0, "0123456789").record(RecordType::Material, 0, 0, Words(1.0));
    scene.material(Glowing({1, 0, 0})).rectangle(-2, -1, 4, 3).rectangle(5, 5, 9, 9);
    load(scene);
    uint8_t* const last = inst->streams[0].base.get() + scene.lastRecord();
    // The last rectangle now claims 4294967295 bytes, far more than the scene holds, so the walk
    // has to stop in front of it and resume there.
    std::fill_n(last + 4, 4, 0xFF);  // its length

    for (int walk = 0; walk < 2; ++walk) EXPECT_EQ(paint().bounds(), OnStage(-2, -1, 4, 3));
    EXPECT_EQ(inst->streams[0].resume, scene.lastRecord());
    const std::string_view odd(reinterpret_cast<char*>(inst->streams[0].base.get()) + Stage().bytes().size() + 8, 10);
    // Each whole word was turned round where it lies, 0123 to 3210 and 4567 to 7654, while the two
    // bytes left over stayed. Two paints went by, and a second turn would have put the words back.
    EXPECT_EQ(odd, "3210765489");
    const RecordStats& stats = wp->recordStats[static_cast<int>(RecordType::FaceSet)];
    EXPECT_EQ(std::tuple(stats.count, stats.bytes, stats.primitives), std::tuple(1, 8 + 4 * 24, 2));
}

TEST_F(Walk, SortingDrawsOpaqueGeometryFirst) {
    SceneWriter scene = Stage();
    scene.material(Glowing({1, 0, 0}, 0.5f))
        .rectangle(-2, -2, 2, 2, 1)
        .material(Glowing({0, 0, 1}))
        .rectangle(-2, -2, 2, 2);
    load(scene.material(Glowing({0, 1, 0}, 1.5f)).rectangle(4, -2, 6, 2));
    // Unsorted, the half red in front is blended with the white background, and its depth then
    // hides the blue: 255, 128, 128. Sorted, the blue is there first and the blend is 128, 0, 128.
    EXPECT_THAT(paint().center(), IsNear({255, 128, 128}));
    EXPECT_EQ(paint().pixel(150, 100), kGreen);

    inst->sortTransparency = 1;
    EXPECT_THAT(paint().center(), IsNear({128, 0, 128}));
    EXPECT_EQ(paint().pixel(150, 100), kWhite) << "an alpha above 1 belongs to neither pass";
    inst->materialChange = 0;
    EXPECT_THAT(paint().center(), IsNear({214, 214, 214}));
}

TEST_F(Walk, LeavesNothingBehindForTheNextPaint) {
    SceneWriter scene = Stage();
    scene.asciiText({.size = 5}).popTransform().matrix(Placement({-5, 0, 0}, {{0, 1, 0}, 1})).cube({2, 2, 2});
    scene.faceSet(FaceTopology::Polygon, {Normals::PerRun}, Words(Vec3{}, Vec3{5, 0, 0}, Vec3{0, 5, 0}));
    scene.textLine("late", true).light(1, LightKind::Directional, {}).pushTransform({.translation = Vec3{3, 0, 0}});
    scene.pushTransform({}).beginBillboard(Placement({0, 4, 0})).cube({1, 1, 1});
    scene.lineSet(LineTopology::Lines, {}, Words(Vec3{}, Vec3{1, 1, 0}));
    for (const bool animated : {false, true}) {
        inst->animationStarted = animated;
        const Picture first = paint(scene);
        // More than 500 of the 40000 pixels must be painted, or two blank pictures would pass as
        // equal.
        EXPECT_LT(first.count(kWhite), 200 * 200 - 500);
        EXPECT_EQ(paint(), first);
    }
}

// Every record ends where accessible memory does, so that a handler which reads on is caught at once.
TEST_F(Walk, NoRecordLeadsAHandlerOutOfItsPayloadOrUpsetsTheMatrixStacks) {
    constexpr size_t kPage = 4096;
    auto* const page = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_TRUE(VirtualAlloc(page, kPage, MEM_COMMIT, PAGE_READWRITE));
    const Words nasty(0, 1, 2, 3, 12, -1, INT_MAX, INT_MIN, 0x300, 0x41414141, kNaN, kInfinity, -kInfinity, 3e38,
                      1e-40);
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };

    const CurrentContext context(wp->hdc, wp->hglrc);
    inst->lighting = 0;  // or the driver would compile a shader for each combination of lights
    SetupView(wp, Clear::No, kSceneObject);
    glViewport(0, 0, 1, 1);
    inst->currentCamera = -1;
    for (int round = 0; round < 30000; ++round) {
        const int length = below(2) ? below(80) : below(400);
        // A length of 10 puts the header at 4078 and the payload at 4086 to 4095, the last bytes
        // of the page. The address is often unaligned, hence the memcpy for each word below.
        auto& record = *reinterpret_cast<RecordHeader*>(page + kPage - length - sizeof(RecordHeader));
        const auto byte = [](int value) { return static_cast<uint8_t>(value); };
        record = {RecordType{byte(round % kRecordTypeCount)},
                  byte(below(below(8) ? 9 : 256)),
                  byte(below(256)),
                  byte(below(2)),
                  {0, 0, byte(length >> 8), byte(length)}};
        // On average one word in this many is a nasty one: at 1 the whole payload is, at 20 most
        // words are small numbers from -4 to 4.
        const int nastiness = 1 + below(20);
        for (int i = 0; i < record.words(); ++i) {
            const uint32_t word = below(nastiness) ? std::bit_cast<uint32_t>(static_cast<float>(below(9) - 4))
                                                   : nasty.begin()[below(nasty.size())];
            std::memcpy(record.payload() + 4 * i, &word, 4);
        }
        if (round % 1000 == 0) {
            for (Flag* option : {&inst->optimizedRoutines, &inst->illuminateLines, &inst->sortTransparency})
                *option = below(2);
            inst->animationStarted = below(2);
            inst->sphereMode = below(9) - 1;
            inst->sphereFilterIndex = below(4) - 1;
        }
        if (const RecordHandler handler = RecordTypeTable[round % kRecordTypeCount].handler) {
            handler(wp, record, WordReader(record));
        }
        // The stacks must be as deep after a record as before it, even when it is a push or a pop
        // without its partner.
        ASSERT_EQ(GLInteger(GL_MODELVIEW_STACK_DEPTH), 2) << "round " << round;
        ASSERT_EQ(GLInteger(GL_TEXTURE_STACK_DEPTH), 1) << "round " << round;
    }
    EXPECT_GT(wp->primitiveCount, 10000);
}

}  // namespace
}  // namespace korvala::test
