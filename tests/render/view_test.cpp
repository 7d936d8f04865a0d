/*
 * Paints a marker or a still image through various cameras, movements and modes, and mostly
 * compares the box of pixels it covers with one worked out in units of the stage. The tests change
 * fields of inst or settings between paintings, so a painting carries over what was set before it
 * in the same test, unless the instance is reopened. The marker reaches from the origin to (4, 2),
 * so a mirrored, turned or shifted view gives another box.
 */
#include "render/view.h"

#include <tiff.h>

#include "image/image_files.h"
#include "instance/settings.h"
#include "render/math.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

SceneWriter WithMarker(SceneWriter scene) {
    return scene.material(Glowing({1, 0, 0})).rectangle(0, 0, 4, 2);
}

CameraValues StageCameraAt(Vec3 position, AxisAngle orientation = {}) {
    return {position, orientation, kStageCamera.focalDistance, kStageCamera.heightAngle};
}

using View = RendererTest;

TEST_F(View, EachCameraShowsItsOwnPicture) {
    EXPECT_EQ(paint(WithMarker(SceneWriter().header())).bounds(), (Box{100, 52, 197, 100})) << "the default camera";

    SceneWriter scene = Stage();
    scene.camera(StageCameraAt({0, 0, -20}, {{0, 1, 0}, 2 * kQuarterTurn})).orthographicCamera({{1, 0, 50}, {}, 7, 10});
    inst->farDist = 10;
    load(WithMarker(scene));
    // Camera 2 looks from behind and mirrors the marker. Camera 3 takes in 10 units of height
    // where the stage shows 20, so it doubles the marker, and it stands at x = 1: (0 - 1) * 2 is
    // -2 and (4 - 1) * 2 is 6.
    const Box pictures[] = {OnStage(0, 0, 4, 2), OnStage(0, 0, 4, 2), OnStage(-4, 0, 0, 2), OnStage(-2, 0, 6, 4)};
    for (int camera = 0; camera < 4; ++camera) {
        inst->currentCamera = camera;
        EXPECT_EQ(paint().bounds(), pictures[camera]) << camera;
    }
    inst->pixelAspect = 2;
    // The width doubles again: -2 to 6 becomes -4 to 12, cut off by the window's edge at 10.
    EXPECT_EQ(paint().bounds(), OnStage(-4, 0, 10, 4));
}

TEST_F(View, TheUsersMovementsTurnAboutTheFocalPointOrTheCamera) {
    load(WithMarker(Stage()));
    const Quat turnLeft = AxisToQuat({0, 0, -1}, kQuarterTurn);
    inst->objectScale[0].scale = 0.5f;
    inst->objectTranslation[0].offset = {0.1f, 0, 0};
    SetOrientation(inst->objectRotation[0], turnLeft);
    // Halved, the marker is 2 by 1; turned left, it spans -1 to 0 across and 0 to 2 up; the offset
    // of 0.1 is two units at a distance of 20.
    EXPECT_EQ(paint().bounds(), OnStage(1, 0, 2, 2));
    SetOrientation(inst->focalRotation[0], turnLeft);
    EXPECT_EQ(paint().bounds(), OnStage(-2, 1, 0, 2));
    SetOrientation(inst->cameraRotation[0], turnLeft);
    EXPECT_EQ(paint().bounds(), OnStage(0, 0, 1, 2));
    inst->straighten = 1;
    // Straightening takes away the camera's turn and leaves the other movements, so the box from
    // before that turn comes back.
    EXPECT_EQ(paint().bounds(), OnStage(-2, 1, 0, 2));
}

TEST_F(View, AFlightLeadsFromOneCamerasPictureToTheNextAndFromTheLastToTheFirst) {
    SceneWriter scene = Stage();
    // An axis of length zero must count as no turn, whatever its angle.
    scene.camera(StageCameraAt({5, 0, 20}, {{0, 0, 0}, 1})).camera(LookAt({9, 9, 9}, {1, 0, 0}));
    load(WithMarker(scene));
    const auto picture = [&](int camera, int step) {
        inst->currentCamera = camera;
        inst->subCamera = step;
        return paint();
    };
    EXPECT_EQ(picture(1, 5).bounds(), OnStage(-1, 0, 3, 2));
    inst->maxSubCamera = 100000;
    for (const int camera : {1, 2, 3}) {
        EXPECT_LE(picture(camera, 1).differences(picture(camera, 0)), 3) << camera;
        EXPECT_LE(picture(camera, 100000).differences(picture(camera % 3 + 1, 0)), 3) << camera;
    }
}

TEST(Flight, CirclesItsFocalPoint) {
    // The direction turns halfway, by 45 degrees, and the distances 10 and 30 average to 20, which
    // gives 14.142 in x and z. A straight path would pass through (15, 0, 5).
    const CameraValues halfway = FlyCamera(LookAt({0, 0, 10}, {}, 0.2f), LookAt({30, 0, 0}, {}, 0.4f), 0.5);
    EXPECT_THAT(halfway.position, IsAt({14.142f, 0, 14.142f}));
    EXPECT_NEAR(halfway.heightAngle, 0.3, 1e-6);
}

TEST_F(View, TheEyesAgreeAtTheFocalPointAndPartInFrontOfIt) {
    settings.wallFrames[0].halfHeight = settings.viewDist / 2;
    settings.eyeDist = settings.viewDist / 5;  // 2 units of the stage to either side
    inst->stereoWindow = inst->singleEyeWindow = true;
    for (const auto& [eye, shift] : {std::pair{kRightEye, -2}, {kLeftEye, 2}}) {
        inst->singleEye = eye;
        EXPECT_EQ(paint(WithMarker(Stage())).bounds(), OnStage(0, 0, 4, 2));
        // Halfway to the camera the marker doubles, and an eye e units to the right sees x at 2x -
        // e: for the right eye 0 goes to -2 and 4 to 6.
        EXPECT_EQ(paint(WithMarker(Stage().matrix(Placement({0, 0, 10})))).bounds(), OnStage(shift, 0, 8 + shift, 4));
    }
}

TEST_F(View, AccumulationAveragesJitteredPassesWithOrWithoutABufferForIt) {
    inst->antiAliasing = kAccumulation;
    // The same picture, seen from afar.
    const SceneWriter orthographic = SceneWriter().header().orthographicCamera({{0, 0, 20}, {}, 20, 20});
    for (const auto& [buffer, fromAfar] : {std::pair{true, false}, {false, false}, {false, true}}) {
        useAccumulationBuffer(buffer);
        // The left edge lies a quarter of the way into its pixel.
        load(SceneWriter(fromAfar ? orthographic : Stage()).material(Glowing({0, 0, 0})).rectangle(0.025f, -20, 20, 5));
        // A quarter of the samples miss the black, and 255 / 4 is 64. With 3 or 0 samples the
        // pixel is wholly black, so nothing is averaged.
        for (const auto& [samples, grey] : {std::pair{4, 64}, {16, 64}, {3, 0}, {0, 0}}) {
            SCOPED_TRACE(testing::Message()
                         << "buffer " << buffer << ", orthographic " << fromAfar << ", samples " << samples);
            inst->antiAliasingSamples = samples;
            const Picture picture = paint();
            // A driver's own buffer may average light rather than its sRGB code.
            const int encoded = buffer && grey ? 137 : grey;
            EXPECT_THAT(picture.center().red, testing::AnyOf(grey, encoded));
            EXPECT_EQ(picture.count(kWhite, 2), 200 * 200 - 100 * 150);
            EXPECT_EQ(picture.count(kBlack), (grey ? 99 : 100) * 150);
        }
    }
}

TEST_F(View, ADisplayListHoldsTheSceneButNotTheView) {
    for (const int mode : {kCompileAfterDrawing, kCompileAndReplay}) {
        reopen();
        paint(WithMarker(Stage().camera(StageCameraAt({5, 0, 20})).matrix(Placement({0, 1, 0}))));
        inst->displayListMode = mode;
        EXPECT_EQ(paint().bounds(), OnStage(0, 1, 4, 3));

        inst->renderingEnabled = 0;  // from here on only the list can draw
        inst->objectScale[0].scale = 2;
        EXPECT_EQ(paint().bounds(), OnStage(0, 2, 8, 6));
        inst->currentCamera = 2;
        // The scale also acts on the camera's shift of five: (0 - 5) * 2 is -10.
        EXPECT_EQ(paint().bounds(), OnStage(-10, 2, -2, 6));

        inst->renderingEnabled = 1;
        inst->currentCamera = 1;
        EXPECT_EQ(paint(WithMarker(Stage())).bounds(), OnStage(0, 0, 8, 4)) << "a new scene gets a new list";
    }
}

TEST_F(View, AStillImageIsCentredPannedAndScaledAndMayLeaveTheWindow) {
    constexpr int kSide = 40;
    load(SceneWriter().record(RecordType{'P'}));
    inst->stillImage = {AllocMemory(kSide * kSide), kSide, kSide, 1};
    std::fill_n(inst->stillImage.pixels.get(), kSide * kSide, 0);
    // In the second case 80 pixels make 8 units, centred at 0.1 * 20 = 2 and 0.2 * 20 = 4. A
    // negative scale counts by its size. Cases without a box must show nothing, among them a scale
    // of zero and an infinite one with a NaN offset.
    const struct {
        float scale, x, y;
        Box seen;
    } cases[] = {{1, 0, 0, OnStage(-2, -2, 2, 2)},
                 {2, 0.1f, 0.2f, OnStage(-2, 0, 6, 8)},
                 {1e6f, 0, 0, OnStage(-10, -10, 10, 10)},
                 {1, -1e9f, 0},
                 {1, 0, -3},
                 {1, 3, 0},
                 {0, 0, 0},
                 {-1, 0, 0, OnStage(-2, -2, 2, 2)},
                 {-2, 0.1f, 0.2f, OnStage(-2, 0, 6, 8)},
                 {-1, 3, 0},
                 {-5, 0, 0, OnStage(-10, -10, 10, 10)},
                 {1e-30f, -1, -1},
                 {kInfinity, kNaN, 0}};
    for (const auto& [scale, x, y, seen] : cases) {
        inst->objectScale[0].scale = scale;
        inst->objectTranslation[0].offset = {x, y, 0};
        EXPECT_EQ(paint().bounds(), seen) << scale << " at " << x << ", " << y;
    }
    inst->objectScale[0].scale = 1;
    inst->objectTranslation[0].offset = {-0.5f, 0, 0};
    // The centre lies on the window's left edge, so 20 of the 40 columns remain.
    EXPECT_NEAR(paint().bounds().right, 20, 1);
}

TEST_F(View, AStillImageIsSeenThroughOnceWhereItsAlphaSaysSo) {
    constexpr int kSide = 20;
    Bytes samples;
    for (int i = 0; i < kSide * kSide; ++i) samples.insert(samples.end(), {200, 0, 100, 128});
    const TiffTags alpha = {{TIFFTAG_EXTRASAMPLES, {EXTRASAMPLE_UNASSALPHA}}};
    ImageResult read = Read(HandMadeTiff(kSide, kSide, PHOTOMETRIC_RGB, 4, samples, alpha));
    ASSERT_TRUE(read.image.pixels);
    load(SceneWriter().record(RecordType{'P'}));
    inst->stillImage = std::move(read.image);
    inst->backgroundColor = {1, 1, 1};
    // Half of the image's colour, and 127/255 of the white behind it.
    EXPECT_THAT(paint().center(), IsNear({227, 127, 177}, 1));
    // Without blending, the colour already multiplied by its alpha stands alone: 200 * 128 / 255
    // is 100.
    inst->transparency = 0;
    EXPECT_THAT(paint().center(), IsNear({100, 0, 50}, 1)) << "on black";
}

}  // namespace
}  // namespace korvala::test
