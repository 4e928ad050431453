/*
 * Checks the scalar math helpers, largely with tables of inputs and expected results whose failure
 * messages name the inputs. SmoothDamp keeps no state of its own: the caller passes the velocity
 * by reference, so its tests step frame by frame and carry value and velocity along. They pass the
 * frame time explicitly, except for the one that sets the shared game clock and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/base/Time.h"
#include "engine/math/Math.h"

namespace {

// One row for several tests, which give a and b their own meaning. Rounding uses only a, and the
// Lerp table puts t in a; b is then a filler.
struct Case {
    float a, b, expected;
};

TEST(Mathf, RoundsHalfToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
    // and 4. The last three rows are no ties and go to the nearest integer.
    const std::vector<Case> cases = {{-2.5f, 0, -2}, {-1.5f, 0, -2}, {-0.5f, 0, 0}, {0.5f, 0, 0},
                                     {1.5f, 0, 2},   {2.5f, 0, 2},   {3.5f, 0, 4},  {40.5f, 0, 40},
                                     {2.4f, 0, 2},   {2.6f, 0, 3},   {-2.6f, 0, -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.a), c.expected) << c.a;
        EXPECT_EQ(Mathf::RoundToInt(c.a), static_cast<int>(c.expected)) << c.a;
    }
}

TEST(Mathf, IntConversionsOfOutOfRangeValuesAreSafe) {
    // Casting NaN or a float beyond the int range is undefined in C++, so NaN has to become 0 and
    // large values the nearest int limit before any cast.
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    // A bare cast would cut toward zero and give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, OverloadsPickFloatForMixedArguments) {
    float f = 0.5f;
    // Checked at compile time. If the int overload were picked, 0.5 would be cut to 0 without a
    // word.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(f, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(7, 0, 5)), int>);
    static_assert(std::is_same_v<decltype(Mathf::Max(0, f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Min(3, 4)), int>);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0, 1), 0.0f);
    EXPECT_EQ(Mathf::Max({1.0f, 7.5f, -2.0f}), 7.5f);
    EXPECT_EQ(Mathf::Min({4, -3, 9}), -3);
    // The type is spelled out because empty braces do not tell int from float. An empty list gives
    // 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    // Results lie above -180 and up to 180. From 0 to 270 is 270 - 360 = -90, from 350 to 10 is
    // -340 + 360 = 20, and a half turn comes out as +180 from either side.
    const std::vector<Case> cases = {{0, 90, 90},    {0, 270, -90}, {350, 10, 20},
                                     {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                                     {720, 10, 10},  {0, 540, 180}, {-30, 30, 60}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " to " << c.b;
}

TEST(Mathf, RepeatAndPingPong) {
    // The result stays at or above 0 and below the length, unlike fmod: -0.5 with length 2 gives
    // 1.5. A zero length gives 0 instead of a division by zero.
    const std::vector<Case> repeat = {{5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},  {4, 2, 0},
                                      {-4, 2, 0},      {0.25f, 1, 0.25f}, {3, 0, 0}};
    for (const auto& c : repeat)
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " % " << c.b;
    // Goes up to the length and back, so the period is twice the length. With length 3, 4 gives 3
    // - 1 = 2, and 7 is one past a full period of 6, which gives 1.
    const std::vector<Case> pingPong = {{0, 3, 0}, {1, 3, 1}, {3, 3, 3}, {4, 3, 2},
                                        {6, 3, 0}, {7, 3, 1}, {-1, 3, 1}};
    for (const auto& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    struct Move {
        float current, target, maxDelta, expected;
    };
    // A step longer than the distance ends on the target. A negative step moves away from it: from
    // 0 toward 10 by -2 gives -2.
    const std::vector<Move> linear = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -2, -2}};
    for (const auto& m : linear) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(m.current, m.target, m.maxDelta), m.expected)
            << m.current << " to " << m.target;
    }
    // Angles go the short way round and land on the target as given.
    const std::vector<Move> angular = {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}};
    for (const auto& m : angular) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(m.current, m.target, m.maxDelta), m.expected)
            << m.current << " to " << m.target;
    }
    // The result is not wrapped: the short difference is 20, so half of it added to 350 gives 360
    // and not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);  // t clamped to 1
}

TEST(Mathf, LerpClampsAndInverseLerpHandlesEqualEnds) {
    const std::vector<Case> lerp = {{-1, 0, 0}, {0.25f, 0, 2.5f}, {2, 0, 10}};
    for (const auto& c : lerp) EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, c.a), c.expected) << c.a;
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10);
    // Equal ends would divide by zero, so the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 15), 1);
    // Ends may be given in falling order: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // Follows t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
}

TEST(Mathf, ApproximatelyAndSign) {
    struct Approx {
        float a, b;
        bool  expected;
    };
    // The tolerance grows with the size of the numbers: 0.5 apart is equal at a million, while
    // 0.00001 apart differs at 1. Beside zero only differences about as small as Epsilon pass.
    const std::vector<Approx> cases = {{1, 1 + 1e-7f, true},      {1, 1.00001f, false},
                                       {1e6f, 1e6f + 0.5f, true}, {0, Mathf::Epsilon, true},
                                       {0, 1e-40f, false},        {-1, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-3), -1);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        float value = 0, velocity = 0, previous = 0;
        // 300 frames of 1/60 s make 5 s, more than sixteen smooth times, which is ample to settle.
        // Comparing absolute values lets the same checks serve both targets, as the value starts
        // at 0.
        for (int frame = 0; frame < 300; ++frame) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1 / 60.0f);
            ASSERT_LE(std::fabs(value), std::fabs(target)) << "overshoot at frame " << frame;
            ASSERT_GE(std::fabs(value), std::fabs(previous)) << "went back at frame " << frame;
            if (frame == 0) {
                EXPECT_GT(velocity * target, 0) << "velocity points to the target";
            }
            previous = value;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0, 1e-2f);
    }
}

TEST(Mathf, SmoothDampEdgeCases) {
    // Arriving fast enough to pass the target: it lands on it and stops, from either side.
    float velocity = 1000;
    // At speed 1000 a step of 0.1 s would cover about 100, far past the target at 10.
    EXPECT_EQ(Mathf::SmoothDamp(0, 10, velocity, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -1000;
    EXPECT_EQ(Mathf::SmoothDamp(0, -10, velocity, 0.3f, Mathf::Infinity, 0.1f), -10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A zero smooth time is raised to 0.0001 s rather than dividing by zero.
    velocity = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 0, Mathf::Infinity, 0.02f), 10, 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));
    // No time passing at the target keeps a finite velocity.
    velocity = 3;
    // Both distance and time are 0 here, so a velocity taken as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    // The speed cap slows the approach.
    float capped = 0, cappedVelocity = 0, free = 0, freeVelocity = 0;
    // Thirty frames make one second, so a cap of 2 per second allows about 2 units; 2.5 leaves
    // some margin.
    for (int frame = 0; frame < 30; ++frame) {
        capped = Mathf::SmoothDamp(capped, 100, cappedVelocity, 0.5f, 2.0f, 1 / 30.0f);
        free   = Mathf::SmoothDamp(free, 100, freeVelocity, 0.5f, Mathf::Infinity, 1 / 30.0f);
    }
    EXPECT_LT(capped, 2.5f);
    EXPECT_GT(free, 50.0f);
}

TEST(Mathf, SmoothDampReadsTheGameClockByDefault) {
    TimeAccess::Reset();
    // The first call below leaves out speed cap and frame time, so it has to pick up this value to
    // match the second exactly.
    TimeAccess::State().deltaTime = 0.05f;
    float       byClock = 0, explicitly = 0;
    const float a = Mathf::SmoothDamp(0, 10, byClock, 0.3f);
    const float b = Mathf::SmoothDamp(0, 10, explicitly, 0.3f, Mathf::Infinity, 0.05f);
    TimeAccess::Reset();
    EXPECT_GT(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(byClock, explicitly);
}

TEST(Mathf, SmoothDampAngleGoesTheShortWay) {
    // The target 10 is approached as 370, because the angle is not wrapped at 360. That is why the
    // checks below expect a range from 350 to 370.
    float angle = 350, velocity = 0;
    for (int frame = 0; frame < 300; ++frame) {
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 1 / 60.0f);
        ASSERT_GE(angle, 350) << "turned the long way at frame " << frame;
        ASSERT_LE(angle, 370) << "overshoot at frame " << frame;
    }
    EXPECT_NEAR(angle, 370, 1e-3f);
}

}  // namespace
