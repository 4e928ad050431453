/*
 * Judges a whole vector or rotation in one AssertionResult, so a single EXPECT_TRUE covers it and
 * a failure shows both sides and how far apart they may be or are.
 */
#pragma once
// Comparisons of vectors and rotations that print the components on failure.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

// Each axis is compared on its own, with the limit included. A NaN component fails, since
// comparisons with NaN are false.
inline ::testing::AssertionResult VecNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tol
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are equal.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 1e-3f) {
    const float angle = Quat::Angle(actual, expected);
    // Written so that a NaN angle counts as a difference too.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
           << ") differs by " << angle << " degrees from (" << expected.x << ", " << expected.y
           << ", " << expected.z << ", " << expected.w << ")";
}

// Square root of the sum of squares; a unit rotation such as (0, 0, 0, 1) gives 1.
inline float Length(Quaternion q) {
    return std::sqrt(Quat::Dot(q, q));
}
