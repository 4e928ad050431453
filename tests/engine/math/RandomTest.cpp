/*
 * Checks that the random generator repeats for a given seed, can be saved and rewound, reaches
 * both ends of its float ranges and spreads its results evenly. The draws all advance one shared
 * state, so tests that rely on particular values seed it first, and the fixture puts the default
 * seed back afterwards. The statistical checks run on fixed seeds and therefore give the same
 * result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace {

// Seeds whose first draw is the lowest and the highest raw step of the generator.
constexpr uint32_t kFirstDrawLowest  = 9658338;
// Both seeds depend on how InitState spreads a seed and how a draw is made. After a change to
// either, new ones have to be searched for.
constexpr uint32_t kFirstDrawHighest = 5260205;

// Returns 100 values, 20 rounds of five kinds of draw in a fixed order. Comparing two such lists
// catches a draw that takes anything from outside the seeded state. Each call moves the shared
// state on.
std::vector<float> MixedDraws() {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::onUnitSphere().x);
        out.push_back(Random::rotation().w);
    }
    return out;
}

class RandomTest : public ::testing::Test {
  protected:
    // The state outlives a test, so without this a later test would start from wherever this one
    // stopped.
    void TearDown() override { Random::InitState(Random::kDefaultSeed); }
};

TEST_F(RandomTest, SameSeedSameDraws) {
    Random::InitState(42);
    const auto first = MixedDraws();
    Random::InitState(42);
    EXPECT_EQ(MixedDraws(), first);
    Random::InitState(43);
    EXPECT_NE(MixedDraws(), first);
}

TEST_F(RandomTest, StateSavesAndRestores) {
    Random::InitState(7);
    // One draw first, so the saved state is one from the middle of a sequence and not simply what
    // a seed produces.
    Random::value();
    const Random::State saved = Random::GetState();
    const auto          ahead = MixedDraws();
    Random::SetState(saved);
    EXPECT_EQ(MixedDraws(), ahead);

    LogCapture log;
    // A default State is not taken over as it is: one warning is logged, the state ends up
    // different from it, and two draws in a row still differ. The order in which the two NextBits
    // calls run does not matter for that.
    Random::SetState(Random::State{});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(Random::GetState(), Random::State{});
    EXPECT_NE(Random::NextBits(), Random::NextBits());
}

TEST_F(RandomTest, UnitFloatCoversBothEndsInEvenSteps) {
    using engine::detail::UnitFloat;
    EXPECT_EQ(UnitFloat(0), 0.0f);
    EXPECT_EQ(UnitFloat(~0ull), 1.0f);
    EXPECT_NEAR(UnitFloat(1ull << 63), 0.5f, 1e-6f);
    float previous = 0;
    // Walks the raw range in 255 steps of 2^56. The bound stops one step short of the top;
    // otherwise the last addition would wrap to 0 and the loop would never end.
    for (uint64_t raw = 0; raw < ~0ull - (1ull << 56); raw += 1ull << 56) {
        const float v = UnitFloat(raw);
        EXPECT_GE(v, previous);
        // Multiplying by a power of two is exact in float, so v is a multiple of 2^-23 exactly
        // when this is a whole number.
        const float steps = v * static_cast<float>(1 << 23);
        EXPECT_EQ(steps, std::floor(steps)) << "not a multiple of 2^-23";
        previous = v;
    }
}

TEST_F(RandomTest, FloatRangeReachesBothEndsExactly) {
    Random::InitState(kFirstDrawLowest);
    EXPECT_EQ(Random::value(), 0.0f);
    Random::InitState(kFirstDrawHighest);
    EXPECT_EQ(Random::value(), 1.0f);

    struct Case {
        float min, max, atLowest, atHighest;
    };
    // Ends must be hit exactly, without rounding from min + t * (max - min). In the last row max -
    // min is 6e38, beyond the largest float, so computing the span directly would give infinity.
    const std::vector<Case> cases = {{0.1f, 0.7f, 0.1f, 0.7f},
                                     {-3.3f, 1e6f, -3.3f, 1e6f},
                                     {5, 2, 5, 2},  // reversed bounds
                                     {-3e38f, 3e38f, -3e38f, 3e38f}};
    // Only the first draw after seeding is the extreme one, hence a new seed before each call.
    for (const auto& c : cases) {
        Random::InitState(kFirstDrawLowest);
        EXPECT_EQ(Random::Range(c.min, c.max), c.atLowest) << c.min << ".." << c.max;
        Random::InitState(kFirstDrawHighest);
        EXPECT_EQ(Random::Range(c.min, c.max), c.atHighest) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, FloatRangeStaysBetweenTheBounds) {
    Random::InitState(1);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(5.0f, 2.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 5.0f);
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room yet shows a
    // real bias.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);

    LogCapture log;
    // An infinite bound leaves no usable span: the first bound is returned with one warning.
    EXPECT_EQ(Random::Range(1.0f, Mathf::Infinity), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperEnd) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        const int w = Random::Range(-3, 3);
        ASSERT_GE(w, -3);
        ASSERT_LT(w, 3);
        // The upper end is excluded, so a span of one has a single possible answer.
        ASSERT_EQ(Random::Range(4, 5), 4);
    }
    EXPECT_EQ(seen.size(), 10u);
    struct Case {
        int min, max, expected;
    };
    // Unlike the float version, reversed int bounds are not swapped: an empty or reversed range
    // returns min.
    const std::vector<Case> empty = {{5, 5, 5}, {5, 3, 5}, {INT_MAX, INT_MIN, INT_MAX}};
    for (const auto& c : empty) EXPECT_EQ(Random::Range(c.min, c.max), c.expected);
    for (int i = 0; i < 100; ++i) {
        const int wide = Random::Range(INT_MIN, INT_MAX);  // span beyond int's own range
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST_F(RandomTest, ShapesStayOnOrInsideTheUnitShapes) {
    Random::InitState(11);
    Vector3 sphereSum(0), ballSum(0);
    for (int i = 0; i < 5000; ++i) {
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(Vec3::Magnitude(on), 1, 1e-5f);
        sphereSum += on;
        const Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(Vec3::Magnitude(in), 1 + 1e-5f);
        ballSum += in;
        ASSERT_LE(Vec2::Magnitude(Random::insideUnitCircle()), 1 + 1e-5f);
        const Quaternion q = Random::rotation();
        // The dot product with itself is the squared length, so this checks for a unit quaternion.
        ASSERT_NEAR(Quat::Dot(q, q), 1, 1e-5f);
    }
    // Centred: a lopsided formula shifts the mean well past this.
    EXPECT_LT(Vec3::Magnitude(sphereSum / 5000.0f), 0.05f);
    // For scale: the mean of 5000 even directions is typically about 1 / sqrt(5000), or 0.014,
    // long.
    EXPECT_LT(Vec3::Magnitude(ballSum / 5000.0f), 0.05f);
}

}  // namespace
