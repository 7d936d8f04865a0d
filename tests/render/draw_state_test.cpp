/*
 * Paints small scenes and compares pixels to show what a record takes over from the one before it,
 * and that display lists look like a direct walk of the scene. Scenes are put together from
 * functions that add a record, so the same record can be tried alone, after another, or in a list.
 * In DrawState the sampled pixel lies on the later record; in DisplayLists whole pictures are
 * compared after the scene has been turned.
 */
#include "render/math.h"
#include "render/textures.h"
#include "support/renderer_test.h"

namespace korvala::test {
namespace {

using AddRecord = std::function<void(SceneWriter&)>;

// A square of 6 units about the origin, whose corners are coloured as the bindings say.
AddRecord ColouredSquare(bool emissive, uint8_t alpha = 255) {
    return [emissive, alpha](SceneWriter& scene) {
        // One normal comes first for the single face, then a colour and a position for each
        // corner, counter-clockwise as seen from +z.
        Words payload(Vec3{0, 0, 1});
        for (const Vec3 corner : {Vec3{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}) {
            payload.add(PackedColor{0, 200, 0, alpha}, corner);
        }
        const Bindings bindings{.colours = Colours::PerVertex, .emissive = emissive};
        scene.faceSet(FaceTopology::Quads, bindings, payload);
    };
}

const AddRecord kLine = [](SceneWriter& scene) {
    scene.lineSet(LineTopology::Lines, {}, Words(Vec3{-5, 0, 0}, Vec3{5, 0, 0}));
};
const AddRecord kGlowingPoint = [](SceneWriter& scene) { scene.pointSet({}, Words(Vec3{})); };
const AddRecord kLitColouredPoint = [](SceneWriter& scene) {
    scene.pointSet({Normals::PerVertex, Colours::PerVertex}, Words(PackedColor{0, 0, 200}, Vec3{0, 0, 1}, Vec3{}));
};
const AddRecord kGlowingParticle = [](SceneWriter& scene) {
    scene.particles(kParticleColours | kParticlesEmissive, 0, Words(1.5, PackedColor{200, 0, 0}, Vec3{}));
};
const AddRecord kCube = [](SceneWriter& scene) { scene.cube({4, 4, 4}); };

class DrawState : public RendererTest {
protected:
    DrawState() {
        inst->lineWidth = 5;
        inst->pointWidth = 9;
    }

    // The middle of the window, where the later record lies; the earlier one lies above it.
    Pixel centreAfter(const AddRecord& earlier, const AddRecord& later) {
        SceneWriter scene = Stage();
        // Raised by 6, a square of half-height 3 covers y from 3 to 9 and leaves the centre alone.
        // The second matrix replaces this one, so the later record lies at the origin.
        scene.matrix(Placement({0, 6, 0}));
        // A nullptr argument becomes an empty std::function, which would throw if it were called.
        if (earlier) earlier(scene);
        scene.matrix(Placement({}));
        later(scene);
        return paint(scene).center();
    }
};

TEST_F(DrawState, ARecordLooksTheSameWhateverKindOfRecordCameBefore) {
    const struct {
        const char* name;
        AddRecord earlier, later;
    } cases[] = {
        {"a line after coloured corners", ColouredSquare(false), kLine},
        {"coloured corners after a line", kLine, ColouredSquare(false)},
        {"a glowing point after coloured corners", ColouredSquare(false), kGlowingPoint},
        {"a lit coloured point after glowing corners", ColouredSquare(true), kLitColouredPoint},
        {"coloured corners after glowing particles", kGlowingParticle, ColouredSquare(false)},
        {"a cube after coloured corners", ColouredSquare(false), kCube},
        {"a cube after glowing particles", kGlowingParticle, kCube},
    };
    for (const auto& [name, earlier, later] : cases) {
        const Pixel alone = centreAfter(nullptr, later);
        // A record that drew nothing would still match itself in both pictures, so the centre must
        // first differ from white.
        EXPECT_NE(alone, kWhite) << name;
        EXPECT_EQ(centreAfter(earlier, later), alone) << name;
    }
}

TEST_F(DrawState, ColouredFaceSetsKeepTheTargetOfTheFirstInARun) {
    const Pixel lit = centreAfter(nullptr, ColouredSquare(false));
    EXPECT_EQ(centreAfter(ColouredSquare(false), ColouredSquare(true)), lit);
    // Without an earlier record the emissive square looks different, so the match above comes from
    // the run and not from equal colours.
    EXPECT_NE(centreAfter(nullptr, ColouredSquare(true)), lit);
}

TEST_F(DrawState, WhatMayShowThroughIsBlendedAfterWhatCannot) {
    const AddRecord opaqueSquare = [](SceneWriter& scene) { scene.rectangle(-3, -1, 3, 1); };
    const AddRecord seeThroughMaterial = [](SceneWriter& scene) {
        scene.material(Glowing({1, 0, 0}, 0.5f)).rectangle(-3, -3, 3, 3);
    };
    // Half red over white gives 255 for red and 255 * 0.5 = 128 for green and blue. The opaque
    // record is raised by 6, so what lies behind the centre is the white background.
    EXPECT_THAT(centreAfter(opaqueSquare, seeThroughMaterial), IsNear({255, 128, 128}, 2));
    EXPECT_THAT(centreAfter(opaqueSquare, ColouredSquare(false, 128)), IsNear({128, 248, 128}, 3));
    inst->transparency = 0;
    EXPECT_THAT(centreAfter(opaqueSquare, seeThroughMaterial), IsNear(kRed, 2));
}

class DisplayLists : public RendererTest {
protected:
    // The picture after the scene has been turned, drawn once before that.
    Picture turned(const SceneWriter& scene, int displayListMode) {
        inst->displayListMode = displayListMode;
        // Each case starts without a list from the one before.
        inst->displayListValid = false;
        SetOrientation(inst->objectRotation[kSceneObject], {});
        load(scene);
        paint();
        paint();
        // At 80 degrees a billboard 5 units wide, frozen as it first stood, would shrink to about
        // 5 * cos 80 = 0.87 units, which the comparison would show.
        SetOrientation(inst->objectRotation[kSceneObject], AxisToQuat({0, 1, 0}, 80 * std::numbers::pi / 180));
        return paint();
    }
};

TEST_F(DisplayLists, WhatTurnsWithTheViewIsNotFrozenIntoTheList) {
    const auto withRecord = [](const AddRecord& add) {
        SceneWriter scene = Stage();
        scene.material(Glowing({1, 0, 0}));
        add(scene);
        return scene;
    };
    const struct {
        const char* name;
        SceneWriter scene;
        int sphereMode = kSphereQuadric;
        bool illuminated = false;
    } cases[] = {
        {"billboard", withRecord([](SceneWriter& scene) {
             scene.beginBillboard(Placement({})).rectangle(-2.5f, -1, 2.5f, 1).endBillboard();
         })},
        {"disk", withRecord([](SceneWriter& scene) { scene.particles(0, 0, Words(2.5, Vec3{})); }), kSphereDisk},
        {"illuminated line", withRecord(kLine), kSphereQuadric, true},
        {"illuminated trail", withRecord([](SceneWriter& scene) {
             scene.particles(0, 1, Words(0.5, Vec3{-5, 0, 0}, Vec3{5, 0, 0}));
         }),
         kSpherePoint, true},
    };
    inst->lineWidth = 5;
    for (const auto& [name, scene, sphereMode, illuminated] : cases) {
        inst->sphereMode = sphereMode;
        inst->illuminateLines = inst->sortTransparency = illuminated;
        // This comes after the flags, so that it works from the settings of this case.
        UpdateIlluminationTextures(inst);
        const Picture walked = turned(scene, kNoDisplayList);
        // Two empty pictures would also be equal, so something must have been drawn.
        EXPECT_NE(walked.bounds(), Box{}) << name;
        for (const int mode : {kCompileAfterDrawing, kCompileAndReplay}) {
            EXPECT_EQ(turned(scene, mode), walked) << name << " in mode " << mode;
        }
    }
}

TEST_F(DisplayLists, AnyOtherSceneIsReplayedFromTheList) {
    SceneWriter scene = Stage();
    scene.material(Glowing({1, 0, 0})).rectangle(-2, -2, 2, 2);
    const Picture walked = turned(scene, kNoDisplayList);
    EXPECT_EQ(turned(scene, kCompileAndReplay), walked);
    // Equal pictures alone would not show that a list was made; the flags do.
    EXPECT_TRUE(inst->displayListValid);
    EXPECT_FALSE(inst->sceneFollowsView);
}

}  // namespace
}  // namespace korvala::test
