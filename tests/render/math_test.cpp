/*
 * Checks the trackball, the quaternions and the matrices by sending points, mostly the unit axes,
 * through them and comparing where they land. Rotations are compared by their effect because a
 * quaternion and its negative mean the same turn.
 */
#include "render/math.h"

#include "support/renderer_test.h"

namespace korvala::test {
namespace {

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

TEST(Math, TheTrackballRollsTheFrontOfTheSceneAlongWithThePointer) {
    EXPECT_EQ(Trackball(0.3, 0.2, 0.3, 0.2), Quat{});
    // Both points lie on the ball of radius 0.8, at 30 degrees from each other.
    EXPECT_THAT(TransformPoint(QuatToMatrix(Trackball(0, 0, 0.4, 0)), kZ), IsAt({0.5f, 0, 0.866f}));
    // The ball passes into a hyperbola at 0.8 / sqrt(2) = 0.565685, and the height must not jump
    // there. Further out it is 0.32 / distance, so 0.1 at 3.2.
    EXPECT_NEAR(ProjectToSphere(0.8, 0.56568, 0), ProjectToSphere(0.8, 0.56569, 0), 1e-4);
    EXPECT_NEAR(ProjectToSphere(0.8, 0, 3.2), 0.1, 1e-9);
}

TEST(Math, RotationsComposeInOrderAndKeepTheirLength) {
    const Quat first = AxisToQuat(kZ, -kQuarterTurn), second = AxisToQuat(kX, -kQuarterTurn);
    // The second argument acts first. In the other order the turn about x would leave the x axis
    // alone, and it would end on the y axis.
    EXPECT_THAT(TransformPoint(QuatToMatrix(AddQuats(second, first)), kX), IsAt(kZ));

    RotationRecord spinning{.delta = AxisToQuat({1, 2, 3}, 0.1)};
    // Rounding errors add up over this many steps unless the rotation is kept at unit length.
    for (int step = 0; step < 100000; ++step) ApplyDelta(spinning);
    EXPECT_THAT(TransformPoint(InverseRotation(spinning), TransformPoint(spinning.matrix, kY)), IsAt(kY, 1e-5f));
}

TEST(Math, SlerpTakesTheShorterWayAtAnEvenPace) {
    // The shorter way to 270 degrees is -90, so a third of it is -30. Equal ends, further down,
    // leave no angle to divide by.
    const CamQuat from = CamAxisAngleToQuat({kZ, 0}), to = CamAxisAngleToQuat({kZ, 3 * kQuarterTurn});
    const AxisAngle third = CamQuatToAxisAngle(CamQuatSlerp(from, to, 1.0 / 3));
    EXPECT_THAT(TransformPoint(RotationMatrix(third), kX), IsAt({0.866f, -0.5f, 0}));
    EXPECT_EQ(RotationMatrix(CamQuatToAxisAngle(CamQuatSlerp(from, from, 0.5))), kIdentity);
}

TEST(Math, MatricesTurnAndInvert) {
    EXPECT_EQ(RotationMatrix(90, {}), kIdentity);
    EXPECT_THAT(TransformPoint(RotationMatrix(90, {0, 0, 2}), kX), IsAt(kY));
    // Scaling takes x to (2, 0, 0), the turn to (0, 2, 0) and the shift to (1, 4, 3), which the
    // inverse must undo.
    const Mat4 matrix = MultiplyMatrices(TranslationMatrix({1, 2, 3}), Placement({}, {kZ, kQuarterTurn}, 2));
    EXPECT_THAT(TransformPoint(InvertMatrix(matrix).value(), {1, 4, 3}), IsAt(kX));
    EXPECT_FALSE(InvertMatrix(ScaleMatrix({1, 0, 1})));
}

}  // namespace
}  // namespace korvala::test
