/*
 * Builds small scene streams with SceneWriter, traces or paints them through the fixture, and
 * checks how state records act on the geometry that follows them. A trace gives back positions or
 * vertex colours; a painting gives a picture of 200 by 200 pixels, ten to the unit, with the
 * origin in the middle. Viewer settings go straight into the fields of inst, so a loaded scene can
 * be painted again under other settings. The texture tests load a scene, put an image into the
 * entry for its name, and then paint the picture they check.
 */
#include <tiff.h>

#include "image/image_files.h"
#include "instance/settings.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/math.h"
#include "render/textures.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;

// A quarter turn about z, which takes (1, 0, 0) to (0, 1, 0).
constexpr AxisAngle kTurnLeft{{0, 0, 1}, kQuarterTurn};
const Words kProbe(Vec3{1, 0, 0});

using Placing = RendererTest;

TEST_F(Placing, MatricesReplaceEachOtherUntilTransformsTakeOver) {
    SceneWriter scene;
    // The second matrix replaces the first: (1, 0, 0) turns to (0, 1, 0) and moves up two to (0,
    // 3, 0), with no trace of the nines.
    scene.matrix(Placement({9, 9, 9})).matrix(Placement({0, 2, 0}, kTurnLeft));
    scene.pushTransform({.translation = Vec3{10, 0, 0}}).pushTransform({.rotation = kTurnLeft}).pointSet({}, kProbe);
    // Two transforms are pushed and three pops follow, so the last pop meets an empty stack and
    // must change nothing.
    scene.popTransform().pointSet({}, kProbe).popTransform().popTransform().pointSet({}, kProbe);
    EXPECT_THAT(trace(scene).positions(), AreAt({{0, 3, 0}, {0, 3, 0}, {0, 3, 0}}));
    inst->matrixChange = 0;
    EXPECT_THAT(trace(scene).positions(), AreAt({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
    // With both switches on the points follow the transforms alone: turned and moved to (10, 1,
    // 0), then only moved to (11, 0, 0), then left at (1, 0, 0) rather than at the matrix's (0, 3,
    // 0).
    inst->matrixChange = inst->animationStarted = true;
    EXPECT_THAT(trace(scene).positions(), AreAt({{10, 1, 0}, {11, 0, 0}, {1, 0, 0}}));
}

TEST_F(Placing, ATransformAppliesTheFieldsThatItsMasksNameAndItsPayloadHolds) {
    inst->animationStarted = true;
    const auto moved = [&](SceneWriter scene) { return trace(scene.pointSet({}, kProbe)).positions(); };
    // (1, 0, 0) is (0, -2, 0) from the centre, stretched along y by the turned scale, turned to (6, 0, 0), and moved.
    EXPECT_THAT(moved(SceneWriter().pushTransform({Vec3{0, 0, 5}, kTurnLeft, Vec3{3, 1, 1}, kTurnLeft, Vec3{1, 2, 0}})),
                AreAt({{7, 2, 5}}));
    EXPECT_THAT(moved(SceneWriter().record(RecordType::Transform, 1, 2, Words(Vec3{5, 0, 0}, kTurnLeft))),
                AreAt({{5, 1, 0}}));
    // Six numbers fill the translation and leave three, too few for the four of a turn. The point
    // lands on (6, 0, 0), so the twos are not taken for a scale either, which would have given (7,
    // 0, 0).
    EXPECT_THAT(moved(SceneWriter().record(RecordType::Transform, 7, 0, Words(Vec3{5, 0, 0}, Vec3{2, 2, 2}))),
                AreAt({{6, 0, 0}}));
}

TEST_F(Placing, TransformsBeyondTheStackAreNotUndoneButAreCounted) {
    inst->animationStarted = true;
    SceneWriter scene;
    // All 1026 moves take effect, though only 1024 of them can be undone. A step of 1/32 is exact
    // in binary, so the sum carries no rounding error.
    for (int level = 0; level < 1026; ++level) scene.pushTransform({.translation = Vec3{0, 1 / 32.0f, 0}});
    // The first two pops pair off the two pushes that were counted but not kept, so the point is
    // still at 1026/32. The third undoes push number 1024 and leaves 1023/32.
    scene.popTransform().popTransform().pointSet({}, kProbe).popTransform().pointSet({}, kProbe);
    EXPECT_THAT(trace(scene).positions(), AreAt({{1, 1026 / 32.0f, 0}, {1, 1023 / 32.0f, 0}}));
}

TEST_F(Placing, ABillboardStaysUprightAndFacingWhateverTurns) {
    // The rectangle lies to one side of the placement's origin, so a sign seen from behind or
    // tilted would give other bounds.
    const auto sign = [](const CameraValues& camera) {
        SceneWriter scene;
        scene.header().camera(camera).material(Glowing({1, 0, 0}));
        return scene.beginBillboard(Placement({}, {{1, 2, 3}, 1})).rectangle(1, 0, 5, 2).endBillboard();
    };
    for (const Vec3 eye : {Vec3{0, 0, 20}, {12, 16, 0}, {0, 0, -20}}) {
        for (const Quat turn : {Quat{}, AxisToQuat({3, 1, 2}, 2)}) {
            SetOrientation(inst->objectRotation[0], turn);
            EXPECT_EQ(paint(sign(LookAt(eye, {}, kStageCamera.heightAngle))).bounds(), OnStage(1, 0, 5, 2)) << eye;
        }
    }
    SceneWriter closed;
    closed.beginBillboard(Placement({5, 5, 0})).endBillboard().pointSet({}, kProbe);
    EXPECT_THAT(trace(closed).positions(), AreAt({{1, 0, 0}}));
}

using Lighting = RendererTest;

TEST_F(Lighting, ViewersAndScenesLightsAddUpByTheirIntensities) {
    SceneWriter scene = Stage();
    scene.light(1, LightKind::Directional, {.diffuse = {0.4f, 0, 0, 1}});
    // The highest light is 1, so the green light 2 must stay dark; it would otherwise raise the
    // green values checked below.
    scene.light(2, LightKind::Point, {.diffuse = {0, 1, 0, 1}}).maxLight(1);
    scene.light(8, LightKind::Point, {}).light(255, LightKind::Point, {}).maxLight(1);
    load(scene.material(Plastic({1, 1, 1})).rectangle(-5, -5, 5, 5));

    inst->headLightIntensity = 40;
    inst->headLightAzimuth = 60;
    // The head light's 0.4 times cos 60 degrees is 0.2, or 51, and the ambient light adds another
    // 51. The scene's light brings 0.4 in red, or 102, so red is 204.
    EXPECT_THAT(paint().center(), IsNear({204, 102, 102}));
    // A head light of -7 still counts as on: green and blue keep their 102, while the halved scene
    // light lowers red to 51 + 102.
    inst->headLight = -7;
    inst->sceneLightIntensity = 50;
    EXPECT_THAT(paint().center(), IsNear({153, 102, 102}));
    inst->headLight = inst->ambientLight = 0;
    EXPECT_THAT(paint().center(), IsNear({51, 0, 0}));
    inst->sceneLight = 0;
    EXPECT_EQ(paint().center(), kBlack);
}

TEST_F(Lighting, ALightWithoutAConeNeedsNoWordsPastItsPosition) {
    inst->headLight = inst->ambientLight = 0;
    const LightValues red{.diffuse = {1, 0, 0, 1}};
    const auto litBy = [&](LightKind kind, const Words& payload) {
        SceneWriter scene = Stage();
        scene.record(RecordType::Light, static_cast<int>(kind), 1, payload).material(Plastic({1, 1, 1}));
        return paint(scene.rectangle(-5, -5, 5, 5)).center();
    };
    const Words colours(red.diffuse, red.specular), position(red.position);
    const Pixel full = litBy(LightKind::Directional, Words(colours, position, red.spotDirection, 0.0, 180.0));
    EXPECT_NE(full, kBlack);
    EXPECT_EQ(litBy(LightKind::Directional, Words(colours, position)), full);
    EXPECT_EQ(litBy(LightKind::Directional, colours), kBlack);
    // A spot light needs its cone, so the payload that was enough for a directional light leaves
    // this one dark.
    EXPECT_EQ(litBy(LightKind::Spot, Words(colours, position)), kBlack);
}

TEST_F(Lighting, ASpotLightsItsConeAndFadesWithDistance) {
    inst->headLight = inst->ambientLight = 0;
    SceneWriter scene;
    // At distance 10 the light fades to 1 / (1 + 0.3 * 10), a quarter, and a quarter of 0.8 is
    // 0.2, or 51.
    scene.light(1, LightKind::Spot, {.position = {0, 0, 10, 1}, .linearAttenuation = 0.3f, .spotCutOff = 30});
    scene.material(Plastic({0.8f, 0.8f, 0.8f}));
    const Vec3 up{0, 0, 1};
    const auto lit = trace(scene.pointSet({Normals::PerVertex}, Words(up, Vec3{}, up, Vec3{7, 0, 0}))).vertices();
    EXPECT_EQ(lit.at(0).colour[0], 51);
    // Seven across and ten down is 35 degrees off the axis, outside the cone of 30.
    EXPECT_EQ(lit.at(1).colour[0], 0);
}

// A normal 60 degrees off the light and the highlight: cos 60 degrees raised to the exponent, times the specular
// colour.
TEST_F(Lighting, TheExponentShapesAHighlightWhereverTheMaterialHasOne) {
    inst->headLight = inst->ambientLight = 0;
    struct Case {
        float specular, shininess;
        int red;
    };
    // Each follows one whose exponent showed nowhere.
    constexpr Case kCases[] = {{1, 0, 255}, {0, 128, 0}, {1, 1, 128}, {0.5f, 128, 0}, {0, 0, 0}, {0.5f, 2, 32}};
    const Vec3 tilted{std::sqrt(3.0f) / 2, 0, 0.5f};
    SceneWriter scene;
    // With no diffuse light the highlight is the only colour left.
    scene.light(1, LightKind::Directional, {.diffuse = {0, 0, 0, 1}});
    for (const auto& [specular, shininess, red] : kCases) {
        const Material shiny{.ambient = {0, 0, 0, 1},
                             .diffuse = {0, 0, 0, 1},
                             .specular = {specular, specular, specular, 1},
                             .shininess = shininess};
        scene.material(shiny).pointSet({Normals::PerVertex}, Words(tilted, Vec3{}));
    }
    const std::vector<TracedVertex> lit = trace(scene).vertices();
    ASSERT_EQ(lit.size(), std::size(kCases));
    for (size_t point = 0; point < lit.size(); ++point) {
        // An exponent of 2 gives 0.5 * 0.25 = 0.125, or 32, and one of 0 gives 1 at this angle, or
        // 255. The margin of 1 is for rounding.
        EXPECT_NEAR(lit[point].colour[0], kCases[point].red, 1) << point;
    }
}

TEST_F(Lighting, IlluminatedLinesAreBrightestAcrossTheLight) {
    inst->illuminateLines = 1;
    inst->lineWidth = 4;
    inst->headLightIntensity = 60;
    UpdateIlluminationTextures(inst);
    SceneWriter scene = Stage();
    scene.material(Glowing({1, 0, 0}));
    // The first line lies across the view at y = 5, which is row 50. The second passes through the
    // centre at 45 degrees to the light, where the squared sine is a half: 0.2 + 0.3 gives 128.
    load(scene.lineSet(LineTopology::Lines, {}, Words(Vec3{-3, 5, 0}, Vec3{3, 5, 0}, Vec3{-3, 0, -3}, Vec3{3, 0, 3})));
    // The ambient 0.2, and 0.6 times the squared sine between line and light.
    EXPECT_THAT(paint().pixel(100, 50), IsNear({204, 0, 0}));
    EXPECT_THAT(paint().center(), IsNear({128, 0, 0}));
    inst->illuminateSpecular = 1;
    EXPECT_THAT(paint().pixel(100, 50), IsNear({255, 150, 150}, 5));
    EXPECT_THAT(paint().center(), IsNear({128, 0, 0}));
}

class Textures : public RendererTest {
protected:
    // Gives a texture of the loaded scene its image: two colours side by side, in a size that is no power of two.
    void deliver(std::string_view name, Pixel left, Pixel right) {
        constexpr int kWidth = 12, kHeight = 3;
        // The lookup below is used without a check, so the name has to be in the table by then;
        // painting the loaded scene reads its texture records.
        paint();
        Image& image = std::ranges::find(inst->textures, name, &TextureRecord::name)->image;
        image = {AllocMemory(kWidth * kHeight * sizeof(Pixel)), kWidth, kHeight, sizeof(Pixel)};
        for (int i = 0; i < kWidth * kHeight; ++i) {
            std::memcpy(&image.pixels[i * sizeof(Pixel)], i % kWidth < kWidth / 2 ? &left : &right, sizeof(Pixel));
        }
    }

    // In the middle of each half of a texture that spans the window, at a height on the stage.
    static std::vector<Pixel> Halves(const Picture& picture, int y) {
        return {picture.pixel(50, 100 - 10 * y), picture.pixel(150, 100 - 10 * y)};
    }
};

TEST_F(Textures, EveryFlavourShowsEachImageWhereItIsChosenAndNowhereElse) {
    constexpr Pixel kYellow{255, 255, 0};
    SceneWriter scene = Stage();
    const auto band = [&](float y) { scene.rectangle(-10, y - 1, 10, y + 1, 0, true); };
    scene.material(Glowing({1, 1, 1}));
    band(8);
    scene.texture("a.png");
    band(5);
    // A line between two bands of one texture: it must stay white itself, and the texture must be
    // back for the band after it.
    scene.lineSet(LineTopology::Lines, {}, Words(Vec3{-10, 3, 0}, Vec3{10, 3, 0}));
    band(1);
    scene.texture("missing.png");
    band(-2);
    // Moving the coordinates by half a texture swaps the halves, so blue and yellow come out as
    // yellow and blue.
    scene.textureMatrix(Placement({0.5, 0, 0})).texture("b.png");
    band(-5);

    const struct {
        int objects, extension, mipMap, displayList;
    } flavours[] = {{1, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, {1, 1, 0, 2}, {0, 0, 0, 2}};
    for (const auto& [objects, extension, mipMap, displayList] : flavours) {
        SCOPED_TRACE(testing::Message() << objects << extension << mipMap << displayList);
        settings.useOpenglTextureObject = objects;
        settings.useExtTextureObject = extension;
        settings.useMipMap = mipMap;
        reopen();
        inst->backgroundColor = {0, 0, 0};
        inst->illuminateLines = 1;
        inst->lineWidth = 4;
        UpdateIlluminationTextures(inst);
        load(scene);
        deliver("a.png", kRed, kGreen);
        deliver("b.png", kBlue, kYellow);
        // Set after both images are in place, so that no list is made of the scene without them.
        inst->displayListMode = displayList;

        const Picture picture = paint();
        EXPECT_THAT(Halves(picture, 8), ElementsAre(kWhite, kWhite));
        EXPECT_THAT(Halves(picture, 5), ElementsAre(kRed, kGreen));
        EXPECT_THAT(Halves(picture, 3), ElementsAre(kWhite, kWhite));
        EXPECT_THAT(Halves(picture, 1), ElementsAre(kRed, kGreen));
        EXPECT_THAT(Halves(picture, -2), ElementsAre(kWhite, kWhite));
        EXPECT_THAT(Halves(picture, -5), ElementsAre(kYellow, kBlue));
        EXPECT_EQ(paint(), picture);
    }
}

TEST_F(Textures, TheModeDecidesWhatIsLeftOfTheMaterial) {
    constexpr Pixel kGrey{100, 100, 100}, kMaterial{0, 0, 102};
    inst->ambientLight = 0;
    inst->headLightIntensity = 40;
    SceneWriter scene = Stage();
    scene.texture("a.png").rectangle(-10, 8, 10, 9, 0, true).material(Plastic({0, 0, 1}));
    load(scene.rectangle(-10, 4, 10, 6, 0, true).rectangle(-10, -1, 10, 1));
    deliver("a.png", kGrey, kGrey);
    // The light gives 0.4. Modulated, the material's blue becomes 0.4 * 100 = 40; as the diffuse
    // colour the grey is lit to 40 in all three components; decal and replace show the grey unlit.
    const std::pair<int, Pixel> modes[] = {{kTextureModulate, {0, 0, 40}},
                                           {kTextureDecal, kGrey},
                                           {kTextureReplace, kGrey},
                                           {kTextureDiffuse, {40, 40, 40}}};
    for (const auto& [mode, colour] : modes) {
        inst->textureMode = mode;
        const Picture picture = paint();
        EXPECT_THAT(picture.pixel(50, 50), IsNear(colour)) << mode;
        EXPECT_THAT(picture.center(), IsNear(kMaterial)) << mode;
    }
    inst->texturing = 0;
    EXPECT_THAT(paint().pixel(50, 50), IsNear(kMaterial));
}

TEST_F(Textures, ASeeThroughTiffIsCompositedOnceInEveryModeAndUnderEveryMaterial) {
    constexpr int kSide = 4;
    Bytes samples;
    for (int i = 0; i < kSide * kSide; ++i) samples.insert(samples.end(), {200, 0, 100, 128});
    // Unassociated alpha means that the file's colours are not yet multiplied by it. Once must be
    // enough: multiplied twice, red would come to 50 + 127 = 177 instead of 100 + 127 = 227.
    const TiffTags alpha = {{TIFFTAG_EXTRASAMPLES, {EXTRASAMPLE_UNASSALPHA}}};
    const Bytes file = HandMadeTiff(kSide, kSide, PHOTOMETRIC_RGB, 4, samples, alpha);

    // What shows is the colour times the alpha that reaches the blend, plus white times the rest.
    const struct {
        int mode;
        // With the decal, half of this alpha mixes the opaque result evenly with the white behind
        // it: (227 + 255) / 2 = 241.
        float materialAlpha;
        int transparency;
        Pixel seen;
    } cases[] = {
        {kTextureModulate, 1, 1, {227, 127, 177}},  // half of the colour, 127/255 of the white
        {kTextureModulate, 0.5f, 1, {241, 191, 216}},
        {kTextureReplace, 0.5f, 1, {227, 127, 177}},  // the material's alpha is replaced too
        {kTextureDecal, 1, 1, {227, 127, 177}},       // over the white material, opaque as it is
        {kTextureDecal, 0.5f, 1, {241, 191, 216}},
        {kTextureModulate, 1, 0, {200, 0, 100}},  // without blending the colour is all there is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.materialAlpha << " " << c.transparency);
        reopen();
        inst->backgroundColor = {1, 1, 1};
        inst->textureMode = c.mode;
        inst->transparency = c.transparency;
        load(Stage()
                 .material(Glowing({1, 1, 1}, c.materialAlpha))
                 .texture("a.tif")
                 .rectangle(-10, -10, 10, 10, 0, true));
        paint();
        ImageResult tiff = Read(file);
        ASSERT_TRUE(tiff.image.pixels);
        std::ranges::find(inst->textures, "a.tif", &TextureRecord::name)->image = std::move(tiff.image);
        EXPECT_THAT(paint().center(), IsNear(c.seen, 2));
    }
}

TEST_F(Textures, AnEdgeOfATiffToWhatCannotBeSeenIsFilteredWithoutDarkening) {
    // Red in the lower left quarter and nothing elsewhere, whose colour the file gives as blue.
    constexpr int kSide = 4;
    Bytes samples;
    for (int i = 0; i < kSide * kSide; ++i) {
        const bool shows = i % kSide < kSide / 2 && i / kSide >= kSide / 2;
        samples.insert(samples.end(),
                       {uint8_t(shows ? 255 : 0), 0, uint8_t(shows ? 0 : 255), uint8_t(shows ? 255 : 0)});
    }
    ImageResult tiff = Read(
        HandMadeTiff(kSide, kSide, PHOTOMETRIC_RGB, 4, samples, {{TIFFTAG_EXTRASAMPLES, {EXTRASAMPLE_UNASSALPHA}}}));
    ASSERT_TRUE(tiff.image.pixels);
    inst->backgroundColor = {1, 1, 1};
    // Linear filtering mixes neighbouring texels, so the hidden blue could leak in. Halfway across
    // the edge, colours mixed as stored would sink red to 191 over white; weighted by alpha, red
    // stays 255 with green and blue equal.
    inst->textureQuality = kTextureLinear;
    load(Stage().material(Glowing({1, 1, 1})).texture("a.tif").rectangle(-10, -10, 10, 10, 0, true));
    paint();
    std::ranges::find(inst->textures, "a.tif", &TextureRecord::name)->image = std::move(tiff.image);

    // Red over white, more or less of it, and nothing darker.
    const Picture picture = paint();
    EXPECT_EQ(picture.pixel(50, 150), kRed);
    EXPECT_EQ(picture.pixel(150, 50), kWhite);
    int darker = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Pixel pixel = picture.pixel(x, y);
            // Red over white keeps red full and green equal to blue in any mixture; 254 allows for
            // rounding.
            darker += pixel.red < 254 || pixel.green != pixel.blue;
        }
    }
    EXPECT_EQ(darker, 0);
}

TEST_F(Textures, WithoutMipMapsAnImageIsScaledToAPowerOfTwoWithinTheLimit) {
    settings.useMipMap = 0;
    settings.maxTextureWidth = 8;
    load(Stage().texture("a.png").rectangle(0, 0, 1, 1, 0, true));
    deliver("a.png", kRed, kGreen);
    // deliver() paints before it sets the image, so it takes another painting to bring the image
    // to OpenGL.
    paint();
    const CurrentContext context(wp->hdc, wp->hglrc);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(8, 4));
}

using InfoRecords = RendererTest;

TEST_F(InfoRecords, NameTheCamerasThatFollowAndEndWithTheirPayload) {
    SceneWriter scene = Stage();
    // No NUL ends this name, and the byte after it is the type of the Camera record.
    scene.rawRecord(RecordType::Info, static_cast<int>(InfoKind::CameraName), 0, "ediS").camera().camera();
    paint(scene.cameraName("Top").camera());
    std::vector<std::string_view> names;
    // Numbers start at 1. The first camera comes from Stage() and has no name; a name holds for
    // the cameras after it until the next name, so Side appears twice.
    for (int number = 1; number <= inst->cameraCount; ++number) names.push_back(inst->cameras[number].name);
    EXPECT_THAT(names, ElementsAre("", "Side", "Side", "Top"));
}

TEST_F(InfoRecords, TablesStopWhenTheyAreFull) {
    SceneWriter scene = Stage();
    scene.texture(std::string(5000, 'x'));
    for (int i = 0; i < 5100; ++i) scene.camera().textLine("line", i == 0).texture(std::to_string(i));
    paint(scene);
    // One camera from Stage() and 5100 from the loop are all kept, while text lines stop at 1000
    // and textures at 100.
    EXPECT_EQ(inst->cameraCount, 5101);
    EXPECT_EQ(wp->textLineCount, 1000);
    EXPECT_EQ(inst->textureCount, 100);
    EXPECT_EQ(inst->textures[2].name, "0");
    inst->currentCamera = 5050;
    inst->subCamera = 3;
    EXPECT_EQ(paint().count(kWhite), 200 * 200);
}

TEST_F(InfoRecords, OnlyThreeNumbersUnderTheirKeyChangeTheBackground) {
    paint(Stage().keyValue("BackgroundColor", "0 0 1").keyValue("BackgroundColor", "1 0").keyValue("Other", "1 0 0"));
    // Two numbers are too few and the other key does not count, so the first blue stands.
    EXPECT_EQ(paint().center(), kBlue);
    inst->background = 1;
    inst->backgroundIntensity = 40;
    EXPECT_THAT(paint().center(), IsNear({102, 102, 102}));
}

TEST_F(InfoRecords, SensorsRegisterInRisingOrderAndKeepTheirClockWhenTheBufferMoves) {
    SceneWriter scene = Stage();
    // Sensor 0 comes after sensor 2, against the rising order, and so is not registered.
    scene.timeSensor(2, 4, true, {1, 2}).timeSensor(0, 5, false, {});
    // The first word is INT_MAX, with just two more numbers behind it. Sensor 3 is counted, but
    // its interval stays 0.
    paint(scene.record(RecordType::TimeSensor, 3, 0, Words(INT_MAX, 1.0, 1.0)));
    TimeSensorEntry& sensor = inst->timeSensors[2];
    EXPECT_EQ(inst->timeSensorCount, 4);
    EXPECT_FALSE(inst->timeSensors[0].registered);
    EXPECT_EQ(std::pair(sensor.cycleInterval, sensor.loop), std::pair(4.0f, true));
    EXPECT_EQ(inst->timeSensors[3].cycleInterval, 0);

    // The new scene brings its own interval and loop, but the fraction reached so far must survive
    // it.
    sensor.fraction = 0.25;
    paint(Stage().timeSensor(2, 7, false, {}));
    EXPECT_EQ(static_cast<void*>(sensor.headerRecord), inst->streams[0].base.get());
    EXPECT_EQ(std::pair(sensor.cycleInterval, sensor.loop), std::pair(7.0f, false));
    EXPECT_EQ(sensor.fraction, 0.25);
}

}  // namespace
}  // namespace korvala::test
