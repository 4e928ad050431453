/*
 * Checks the vector helpers and the small geometry and colour types built on them. The first half
 * covers angles, lengths, stepping and smoothing of vectors; the second covers which edges count
 * as inside for rectangles and boxes, ray hits, planes and colours. Zero or tiny vectors get
 * special attention, because a division by their length would spread NaN into later math.
 * Tolerances are used for many results of roots and trigonometry, while fallbacks to the zero
 * vector are matched exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

TEST(Vec3, DefaultsAndAxes) {
    // The engine's glm settings: value types start at zero or identity.
    EXPECT_EQ(Vector3(), Vec3::zero);
    // Code can declare a quaternion or matrix without a value and use it as "no change"; an
    // uninitialized or all-zero default would break that.
    EXPECT_EQ(Quaternion(), Quat::identity());
    EXPECT_EQ(Matrix4x4(), Matrix4x4(1.0f));
    // The standard cross product; in these axes forward x right is up.
    EXPECT_EQ(Vec3::Cross(Vec3::forward, Vec3::right), Vec3::up);
    EXPECT_EQ(Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward);
    // Worked out: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_EQ(Vec3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vec3, AngleIsUnsignedAndGuardsTinyVectors) {
    struct Case {
        Vector3 from, to;
        float   expected;
    };
    // Zero vectors answer 0 instead of NaN, and so does one 1e-20 long, whose squared length of
    // 1e-40 is below the normal float range. In the last row the cosine rounds to 1, so an arc
    // cosine would return 0 in place of 0.0057.
    const std::vector<Case> cases = {
        {Vec3::right, Vec3::up, 90},
        {Vec3::forward, Vec3::back, 180},
        {Vector3(1, 2, 3), Vector3(1, 2, 3), 0},
        {Vector3(1, 1, 0), Vector3(5, 0, 0), 45},
        {Vec3::zero, Vec3::up, 0},
        {Vector3(1e-20f, 0, 0), Vec3::up, 0},
        {Vec3::zero, Vec3::zero, 0},
        {Vector3(1, 0, 0), Vector3(1, 1e-4f, 0), 0.0057295779f},  // small angles stay accurate
    };
    for (const auto& c : cases) {
        const float angle = Vec3::Angle(c.from, c.to);
        EXPECT_FALSE(std::isnan(angle));
        // The tolerance grows with the angle: about 0.0001 near zero, about 0.018 at 180 degrees.
        EXPECT_NEAR(angle, c.expected, 1e-4f + c.expected * 1e-4f)
            << "(" << c.from.x << "," << c.from.y << "," << c.from.z << ")";
    }
}

TEST(Vec3, SignedAngleFollowsTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float   expected;
    };
    // The sign tells whether the cross product of from and to points along the axis or against it,
    // so swapping the vectors or flipping the axis flips it. For opposite vectors that product is
    // zero, and the answer still has to be +180, not 0.
    const std::vector<Case> cases = {
        {Vec3::forward, Vec3::right, Vec3::up, 90},
        {Vec3::right, Vec3::forward, Vec3::up, -90},
        {Vec3::forward, Vec3::right, Vec3::down, -90},
        {Vec3::forward, Vec3::up, Vec3::right, -90},  // pitching up is negative about right
        {Vec3::forward, Vec3::back, Vec3::up, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
    // In 2D there is no axis to pass: counterclockwise, from right to up, is positive.
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::right, Vec2::up), 90, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::up, Vec2::right), -90, 1e-4f);
    EXPECT_EQ(Vec2::Angle(Vec2::zero, Vec2::up), 0.0f);
}

TEST(Vec3, NormalizeAndMagnitudeHelpers) {
    EXPECT_TRUE(VecNear(Vec3::Normalize(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0)));
    // Vectors this short count as zero. Scaling them up to length 1 would turn rounding noise into
    // a direction.
    EXPECT_EQ(Vec3::Normalize(Vector3(1e-6f, 0, 0)), Vec3::zero);
    EXPECT_EQ(Vec3::Normalize(Vec3::zero), Vec3::zero);
    EXPECT_EQ(Vec2::Normalize(Vector2(0, 1e-6f)), Vec2::zero);
    // Length 50 is cut to 5 by scaling with 0.1, which keeps the direction. The vector below is
    // already short enough and must come back untouched.
    EXPECT_TRUE(VecNear(Vec3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4)));
    EXPECT_EQ(Vec3::ClampMagnitude(Vector3(1, 1, 0), 5), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(Vec3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
}

TEST(Vec3, MoveTowardsLerpAndProjections) {
    EXPECT_TRUE(VecNear(Vec3::MoveTowards(Vec3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
    // The target is 3 away and the step is 3.5, so it lands exactly on the target and does not
    // overshoot.
    EXPECT_EQ(Vec3::MoveTowards(Vec3::zero, Vector3(1, 2, 2), 3.5f), Vector3(1, 2, 2));
    EXPECT_EQ(Vec2::MoveTowards(Vec2::zero, Vector2(3, 4), 10), Vector2(3, 4));
    EXPECT_EQ(Vec3::Lerp(Vec3::zero, Vec3::one, 2), Vec3::one);
    EXPECT_EQ(Vec3::LerpUnclamped(Vec3::zero, Vec3::one, 2), Vector3(2, 2, 2));

    const Vector3 v(3, 4, 5);
    // Only the direction of the second vector counts; its length of 10 must cancel out.
    EXPECT_TRUE(VecNear(Vec3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0)));
    EXPECT_EQ(Vec3::Project(v, Vec3::zero), Vec3::zero);
    EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane(v, Vec3::up), Vector3(3, 0, 5)));
    // The part along the normal is -1; taking it away twice turns y from -1 into 1.
    EXPECT_TRUE(VecNear(Vec3::Reflect(Vector3(1, -1, 0), Vec3::up), Vector3(1, 1, 0)));
}

TEST(Vec3, SlerpAndRotateTowardsTurnTheDirection) {
    // Direction and length blend separately: halfway between lengths 2 and 4 is 3, at 45 degrees
    // from both. A straight Lerp would give (1, 0, 2), which is shorter and closer to forward.
    const Vector3 half = Vec3::Slerp(Vec3::right * 2.0f, Vec3::forward * 4.0f, 0.5f);
    EXPECT_NEAR(Vec3::Magnitude(half), 3, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(half, Vec3::right), 45, 1e-3f);
    EXPECT_NEAR(Vec3::Angle(half, Vec3::forward), 45, 1e-3f);
    // Opposite vectors turn through a perpendicular instead of shrinking to zero.
    const Vector3 across = Vec3::Slerp(Vec3::forward, Vec3::back, 0.5f);
    EXPECT_NEAR(Vec3::Magnitude(across), 1, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(across, Vec3::forward), 0, 1e-5f);
    EXPECT_EQ(Vec3::Slerp(Vec3::right, Vec3::up, 3), Vec3::Slerp(Vec3::right, Vec3::up, 1));

    // The two limits are independent: at most 30 degrees of turn and 0.5 of length, so length 1
    // heading for 3 becomes 1.5.
    const Vector3 turned = Vec3::RotateTowards(Vec3::forward, Vec3::right * 3.0f, 30, 0.5f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, turned, Vec3::up), 30, 1e-3f);
    EXPECT_NEAR(Vec3::Magnitude(turned), 1.5f, 1e-5f);
    EXPECT_TRUE(VecNear(Vec3::RotateTowards(Vec3::forward, Vec3::right, 200, 0), Vec3::right));
}

TEST(Vec3, SmoothDampApproachesWithoutPassing) {
    const Vector3 target(4, -2, 7);
    Vector3       position = Vec3::zero, velocity = Vec3::zero;
    float         previous = Vec3::Distance(position, target);
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is passed by reference and carried from frame to frame, so it has to live
        // outside the loop. The 300 frames are 5 seconds, 20 times the smoothing time.
        position = Vec3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1 / 60.0f);
        const float left = Vec3::Distance(position, target);
        ASSERT_LE(left, previous + 1e-6f) << "moved away at frame " << frame;
        // The first factor is the way from start to target, the second the way still left. Their
        // dot product turns negative once the target has been passed.
        ASSERT_GE(Vec3::Dot(target - Vec3::zero, target - position), -1e-6f) << "passed the target";
        previous = left;
    }
    EXPECT_TRUE(VecNear(position, target, 1e-3f));

    // Arriving fast enough to pass the target: it lands on it and stops.
    velocity = target * 100.0f;
    EXPECT_EQ(Vec3::SmoothDamp(Vec3::zero, target, velocity, 0.3f, Mathf::Infinity, 0.1f), target);
    // A speed left over here would push the next call beyond the target.
    EXPECT_EQ(velocity, Vec3::zero);
}

TEST(Types, RectContainsIsHalfOpen) {
    // The arguments are the corner and then the size, so x runs from 1 to 5 and y from 2 to 8.
    const Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.center(), Vector2(3, 5));
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    struct Case {
        Vector2 p;
        bool    inside;
    };
    // The low edges belong to the rectangle and the high edges do not, so a point on the border of
    // two adjoining rectangles is in just one of them.
    const std::vector<Case> cases = {{{1, 2}, true},  {{3, 5}, true},     {{5, 5}, false},
                                     {{3, 8}, false}, {{0.9f, 5}, false}, {{4.99f, 7.99f}, true}};
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.Overlaps(Rect(4, 7, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // sharing an edge only
}

TEST(Types, BoundsContainsIntersectsAndGrows) {
    // The arguments are the centre and the full size, so each face lies half the size from the
    // centre.
    Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(1, 2, 3));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 3)));  // faces count
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));

    struct Case {
        Bounds other;
        bool   hits;
    };
    // Here touching counts, unlike Rect: the first box spans x from 1 to 3 and meets the face at x
    // = 1. Moved by 0.1, it starts at 1.1 and misses.
    const std::vector<Case> cases = {
        {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},  // touching
        {Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2)), false},
        {Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)), true},
        {Bounds(Vector3(0, 0, 10), Vector3(1, 1, 1)), false}};
    for (const auto& c : cases) EXPECT_EQ(b.Intersects(c.other), c.hits) << c.other.center.x;

    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0, 0)), Vector3(0.5f, 0, 0));
    // Each coordinate is clamped on its own: 5 to 1, -5 to -2, and 0 stays.
    EXPECT_EQ(b.ClosestPoint(Vector3(5, -5, 0)), Vector3(1, -2, 0));
    // Only the face at x = 1 moves, out to 3. The others must stay, although centre and size both
    // change.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(3, 2, 3));
}

TEST(Types, RaysAgainstBoundsAndPlanes) {
    const Ray ray(Vector3(0, 0, -10), Vector3(0, 0, 5));
    // The constructor normalizes the direction, which makes the argument of GetPoint and the hit
    // distances below real lengths.
    EXPECT_EQ(ray.direction, Vec3::forward);
    EXPECT_EQ(ray.GetPoint(2), Vector3(0, 0, -8));

    const Bounds box(Vec3::zero, Vector3(2, 2, 2));
    float        distance = -1;
    ASSERT_TRUE(box.IntersectRay(ray, distance));
    // From z = -10 to the near face at z = -1.
    EXPECT_FLOAT_EQ(distance, 9);
    // Runs level above the box top at y = 1, with zero x and y directions, so no distance along
    // the ray can help it in.
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3(0, 5, -10), Vec3::forward)));
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3(0, 0, 10), Vec3::forward)));  // box behind
    ASSERT_TRUE(box.IntersectRay(Ray(Vec3::zero, Vec3::up), distance));     // from inside
    EXPECT_EQ(distance, 0.0f);

    // Built from a normal and a point on the plane, so this one lies at y = 1 and (3, 4, 5) is 3
    // above it.
    const Plane ground(Vec3::up, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(3, 4, 5)), 3);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 2, 0)));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vec3::down), enter));
    EXPECT_FLOAT_EQ(enter, 4);
    // A ray parallel to the plane never meets it, however long.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vec3::right), enter));
    // Three points running clockwise seen from above give an upward normal.
    const Plane tri(Vec3::zero, Vec3::forward, Vec3::right);
    EXPECT_TRUE(VecNear(tri.normal, Vec3::up));
}

TEST(Types, Colors) {
    // This yellow is not pure (1, 1, 0): its green is 235/255 and its blue 4/255.
    EXPECT_EQ(Color::yellow, Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // t is clamped, so no channel can leave the range between the two colours.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, -4), Color::black);
    EXPECT_NE(Color::red, Color::green);
}

}  // namespace
