/*
 * Pins the behaviour of the quaternion functions: building rotations from components, Euler
 * angles, an axis, a look direction or a pair of vectors, then blending, measuring and inverting
 * them and using one in a matrix. Angles are in degrees. Many checks run a table of cases and
 * compare the result with the same rotation built another way, or with what it does to a known
 * vector, so they depend on the axis and order conventions that the first tests fix. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Math.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

TEST(Quat, ComponentsAreInXyzwOrder) {
    // Four different values, so a swap of any two components shows. The comparison is exact
    // because Make must store them unchanged.
    const Quaternion q = Quat::Make(0.1f, 0.2f, 0.3f, 0.9f);
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.y, 0.2f);
    EXPECT_EQ(q.z, 0.3f);
    EXPECT_EQ(q.w, 0.9f);
    const Quaternion id = Quat::identity();
    EXPECT_EQ(id.w, 1.0f);
    EXPECT_EQ(id.x, 0.0f);
    // The standard component numbers: +90 about Y.
    const Quaternion yaw = Quat::Euler(0, 90, 0);
    // A quaternion holds half the angle: 90 degrees gives sin 45 in y and cos 45 in w, both
    // sqrt(0.5), about 0.7071.
    EXPECT_NEAR(yaw.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(yaw.w, std::sqrt(0.5f), 1e-6f);
}

TEST(Quat, EulerAxesFollowTheConventions) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Each row turns one axis into another, which fixes the sign of a positive angle about x, y
    // and z separately.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward, Vec3::right}, {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{90, 0, 0}, Vec3::forward, Vec3::down},  // +x pitches down
        {{-90, 0, 0}, Vec3::forward, Vec3::up},   {{0, 0, 90}, Vec3::right, Vec3::up},
        {{0, 180, 0}, Vec3::right, Vec3::left},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(Quat::Rotate(Quat::Euler(c.euler), c.input), c.expected))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(Quat, EulerTurnsAboutZThenXThenY) {
    const std::vector<Vector3> cases = {{30, 60, 90}, {-45, 10, 170}, {80, -120, 33}, {5, 5, 5}};
    for (const auto& e : cases) {
        // The rightmost factor acts first, so this product turns about z, then x, then y, all
        // about the fixed world axes.
        const Quaternion composed = Quat::AngleAxis(e.y, Vec3::up) *
                                    Quat::AngleAxis(e.x, Vec3::right) *
                                    Quat::AngleAxis(e.z, Vec3::forward);
        EXPECT_TRUE(SameRotation(Quat::Euler(e), composed)) << e.x << "," << e.y << "," << e.z;
    }
    // Not the other order.
    const Quaternion zxy = Quat::AngleAxis(30, Vec3::forward) * Quat::AngleAxis(60, Vec3::right) *
                           Quat::AngleAxis(90, Vec3::up);
    // The angles per axis are the same on both sides (x 60, y 90, z 30). Only the order differs,
    // so a match here would mean the order has no effect.
    EXPECT_FALSE(SameRotation(Quat::Euler(60, 90, 30), zxy));
}

TEST(Quat, EulerAnglesRoundTrip) {
    // The rows with x at or close to 90 or -90 are the hard ones. Looking straight down, y and z
    // turn about the same line and only y minus z matters, so (90, 0, 45) is the same rotation as
    // (90, -45, 0), which wraps to (90, 315, 0).
    const std::vector<Vector3> cases = {
        {0, 0, 0},       {10, 20, 30},      {-10, -20, -30},     {45, 180, 270}, {180, 0, 0},
        {0, 359.9f, 0},  {89, 45, 10},      {90, 30, 0},         {-90, 30, 0},   {90, 0, 45},
        {-90, 200, -60}, {89.999f, 10, 20}, {-89.99f, 200, -45}, {270, 90, 90},  {1e-4f, 0, 0}};
    for (const auto& e : cases) {
        const Quaternion q      = Quat::Euler(e);
        const Vector3    angles = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            // The upper bound is strict. A tiny negative angle plus 360 rounds to exactly 360 in
            // float, and that has to come out below 360 too.
            EXPECT_LT(angles[i], 360.0f);
        }
        // Rotations are compared, not angles, because several triples can describe one rotation:
        // (180, 0, 0) equals (0, 180, 180).
        EXPECT_TRUE(SameRotation(Quat::Euler(angles), q, 2e-3f)) << e.x << "," << e.y << "," << e.z;
    }
    // Away from straight up or down the angles themselves come back, wrapped into [0, 360).
    EXPECT_TRUE(VecNear(Quat::EulerAngles(Quat::Euler(10, 20, 30)), Vector3(10, 20, 30), 1e-3f));
    EXPECT_TRUE(
        VecNear(Quat::EulerAngles(Quat::Euler(-10, -20, -30)), Vector3(350, 340, 330), 1e-3f));
    // Straight down: z folds into y.
    EXPECT_TRUE(VecNear(Quat::EulerAngles(Quat::Euler(90, 0, 45)), Vector3(90, 315, 0), 1e-3f));
    EXPECT_EQ(Quat::EulerAngles(Quat::identity()), Vec3::zero);
}

TEST(Quat, AngleAxisAndBack) {
    struct Case {
        float   degrees;
        Vector3 axis;
    };
    // At 270 degrees w is cos 135, which is negative; the way back must keep that sign and answer
    // 270, not 90 about the opposite axis. At 0.001 degrees w rounds to 1, so the axis can only be
    // recovered from y, about 8.7e-6.
    const std::vector<Case> cases = {{90, Vec3::up},
                                     {45, Vector3(1, 1, 0)},
                                     {180, Vec3::forward},
                                     {270, Vec3::right},
                                     {1e-3f, Vec3::up}};
    for (const auto& c : cases) {
        const Quaternion q = Quat::AngleAxis(c.degrees, c.axis * 3.0f);  // axis length ignored
        EXPECT_NEAR(Length(q), 1, 1e-6f);
        float   degrees = 0;
        Vector3 axis;
        Quat::ToAngleAxis(q, degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_TRUE(VecNear(axis, Vec3::Normalize(c.axis), 1e-3f)) << c.degrees;
    }
    EXPECT_TRUE(VecNear(Quat::Rotate(Quat::AngleAxis(90, Vec3::up), Vec3::forward), Vec3::right));
    // An axis without length has no direction to normalize, so the result is no rotation instead
    // of NaN.
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::zero), Quat::identity());
    // Starts at -1 so that the zero expected below proves the call wrote to it.
    float   degrees = -1;
    Vector3 axis;
    Quat::ToAngleAxis(Quat::identity(), degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // The identity has no axis of its own; callers get right as a fixed, usable unit vector.
    EXPECT_EQ(axis, Vec3::right);
}

TEST(Quat, LookRotation) {
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::right), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::forward), Quat::identity()));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::back), Quat::Euler(0, 180, 0)));
    // This direction is not of unit length and points 45 degrees below the horizon. Positive x
    // pitches down, hence +45.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0, -1, 1)), Quat::Euler(45, 0, 0)));

    // The up hint decides the roll; a forward along it still looks that way.
    const Quaternion rolled = Quat::LookRotation(Vec3::forward, Vec3::right);
    EXPECT_TRUE(VecNear(Quat::Rotate(rolled, Vec3::up), Vec3::right));
    // With forward along the default up there is no side axis to derive from the two, so the roll
    // is left open and only the look direction is checked.
    for (Vector3 f : {Vec3::up, Vec3::down, Vector3(0, 5, 0)}) {
        const Quaternion q = Quat::LookRotation(f);
        EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::forward), Vec3::Normalize(f))) << f.y;
    }
    EXPECT_TRUE(VecNear(Quat::Rotate(Quat::LookRotation(Vec3::right, Vec3::zero), Vec3::forward),
                        Vec3::right));

    // Created after the valid calls, so the count covers just the zero direction: identity comes
    // back with one warning.
    LogCapture log;
    EXPECT_EQ(Quat::LookRotation(Vec3::zero), Quat::identity());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Quat, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis of their own; a perpendicular one
    // has to be chosen. The last row is almost opposite, where the cross product is only about
    // 1e-4 long and easily loses precision. Lengths differ on purpose, since only directions
    // count.
    const std::vector<Case> cases = {{Vec3::forward, Vec3::right},
                                     {Vec3::up, Vec3::forward},
                                     {Vec3::forward * 5.0f, Vector3(0, 0.1f, 0)},
                                     {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                                     {Vec3::forward, Vec3::back},
                                     {Vec3::right, Vec3::left},
                                     {Vec3::up, Vec3::down},
                                     {Vector3(1, 1, 1), Vector3(-1, -1, -1)},
                                     {Vector3(1, 0, 0), Vector3(-1, 1e-4f, 0)}};
    for (const auto& c : cases) {
        const Quaternion q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Length(q), 1, 1e-5f);
        EXPECT_TRUE(VecNear(Quat::Rotate(q, Vec3::Normalize(c.from)), Vec3::Normalize(c.to), 1e-5f))
            << c.from.x << "," << c.from.y << "," << c.from.z;
    }
    // Turning around a level direction keeps up as up.
    EXPECT_TRUE(
        VecNear(Quat::Rotate(Quat::FromToRotation(Vec3::forward, Vec3::back), Vec3::up), Vec3::up));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::up, Vec3::up), Quat::identity()));
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_EQ(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::identity());
}

TEST(Quat, SlerpLerpAndRotateTowards) {
    // The two are 90 degrees apart about one axis, so the expected angle is t times 90: 0.25 gives
    // 22.5.
    const Quaternion a = Quat::identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::Euler(0, 22.5f, 0)));
    // Slerp clamps t to 0..1 and stops at the ends, while SlerpUnclamped carries on: t = 2 gives
    // 180 degrees.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2), Quat::Euler(0, 180, 0)));
    // -b is the same rotation: the blend still takes the short way.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));
    // A plain mix at 0.3 of rotations 90 degrees apart would be only about 0.94 long, so Lerp has
    // to renormalize. The angle is not checked here: Lerp matches Slerp at the midpoint by
    // symmetry, but not in general.
    EXPECT_NEAR(Length(Quat::Lerp(a, b, 0.3f)), 1, 1e-6f);
    // Nearly equal rotations blend without dividing by a vanishing sine.
    const Quaternion c = Quat::Euler(0, 1e-3f, 0);
    EXPECT_NEAR(Length(Quat::Slerp(a, c, 0.5f)), 1, 1e-6f);

    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 30), Quat::Euler(0, 30, 0)));
    // The two are 90 degrees apart; a step of 200 ends on b and does not swing past it.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 200), b));
    // There is no angle left to divide the step by, and the target must come back bit for bit.
    EXPECT_EQ(Quat::RotateTowards(b, b, 10), b);
}

TEST(Quat, AngleInverseAndMatrix) {
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 90, 0)), 90, 1e-4f);
    // 350 is the same as -10, so the short way between them is 20 degrees, not 340.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 0, 10), Quat::Euler(0, 0, 350)), 20, 1e-3f);
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an angle taken from the dot
    // product alone would be 0.
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
    const Quaternion q = Quat::Euler(20, 30, 40);
    EXPECT_EQ(Quat::Angle(q, -q), 0.0f);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::identity()));
    EXPECT_TRUE(VecNear(Quat::Rotate(Quat::Inverse(q), Quat::Rotate(q, Vector3(1, 2, 3))),
                        Vector3(1, 2, 3)));

    // The scale acts first, then the rotation, then the position: (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (3, 2, 3).
    const Matrix4x4 m = TRS(Vector3(1, 2, 3), Quat::Euler(0, 90, 0), Vector3(2, 2, 2));
    const Vector4   p = m * Vector4(0, 0, 1, 1);
    EXPECT_TRUE(VecNear(Vector3(p), Vector3(3, 2, 3)));
    const Vector4 dir = m * Vector4(0, 1, 0, 0);  // directions ignore the position
    EXPECT_TRUE(VecNear(Vector3(dir), Vector3(0, 2, 0)));
}

}  // namespace
