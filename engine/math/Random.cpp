/*
 * Advances one shared 256-bit state and shapes its raw 64-bit words into floats, integers, points
 * and rotations. NextBits is the step that moves the state on. The float Range and the shape
 * functions build on value, which takes one word, while the integer Range works on the high half
 * of raw words. The number and order of calls therefore decide what later calls return. The state
 * is a plain static without a lock, so callers must not draw from several threads at once.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z          = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z          = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Four splitmix64 outputs in a row are never all zero.
constexpr Random::State SeedState(uint32_t seed) {
    Random::State st;
    // SplitMix64 advances x by reference, so the four words are successive outputs of one
    // sequence.
    uint64_t      x = seed;
    for (auto& word : st.s) word = SplitMix64(x);
    return st;
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    // k must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
    return (x << k) | (x >> (64 - k));
}

constexpr double kTwoPi = 6.28318530717958647692;

}  // namespace

namespace engine::detail {

float UnitFloat(uint64_t raw) {
    // The top 40 bits scaled onto 0 .. 2^23: every step gets 2^17 raw values, give or take one.
    const uint64_t k = ((raw >> 24) * ((1ull << 23) + 1)) >> 40;
    // k is at most 2^23, which a float holds exactly, and the factor is a power of two, so nothing
    // is rounded.
    return static_cast<float>(k) * (1.0f / static_cast<float>(1u << 23));
}

}  // namespace engine::detail

constinit Random::State Random::state_ = SeedState(Random::kDefaultSeed);

void Random::InitState(uint32_t seed) {
    state_ = SeedState(seed);
}

void Random::SetState(State state) {
    // From all zeros NextBits returns 0 and leaves the state at zero for good.
    if (state == State{}) {
        Log::Warning("Random: refused an all-zero state, reseeding with the default seed");
        state_ = SeedState(kDefaultSeed);
        return;
    }
    state_ = state;
}

uint64_t Random::NextBits() {
    auto&          s      = state_.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t      = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::value() {
    return engine::detail::UnitFloat(NextBits());
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        const float fallback = std::isfinite(min) ? min : (std::isfinite(max) ? max : 0.0f);
        Log::Warning("Random.Range: bounds {} and {} are not finite, using {}", min, max, fallback);
        return fallback;
    }
    const float t = value();
    // Weighted form: exact at both ends and free of overflow for any finite bounds.
    const float r  = min * (1.0f - t) + max * t;
    // Rounding can carry the sum just past an end, and min may be the larger bound, so the clamp
    // uses sorted ends.
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracted in 64 bits because max - min can overflow an int.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-and-shift with rejection of the few low values that would bias the result.
    uint64_t m = (NextBits() >> 32) * span;
    if (static_cast<uint32_t>(m) < span) {
        // For a span of 6 this is 2^32 mod 6 = 4, so low halves 0 to 3 are redrawn.
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(m) < threshold) m = (NextBits() >> 32) * span;
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Vector2 Random::insideUnitCircle() {
    const double angle = kTwoPi * value();
    // Area grows with the radius squared; without the root, points would crowd at the centre.
    const double r     = std::sqrt(static_cast<double>(value()));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
}

Vector3 Random::onUnitSphere() {
    // Slices of equal height have equal area on a sphere, so z is drawn evenly.
    const double z   = 2.0 * value() - 1.0;
    const double phi = kTwoPi * value();
    const double rxy = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(rxy * std::cos(phi)), static_cast<float>(rxy * std::sin(phi)),
            static_cast<float>(z)};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 dir = onUnitSphere();
    return dir * std::cbrt(value());
}

Quaternion Random::rotation() {
    // Uniform over rotations: a uniform point on the unit 4-sphere.
    const double u1 = value(), u2 = kTwoPi * value(), u3 = kTwoPi * value();
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const auto   q =
        glm::dquat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3));
    const double len = std::sqrt(glm::dot(q, q));
    return Quaternion(static_cast<float>(q.w / len), static_cast<float>(q.x / len),
                      static_cast<float>(q.y / len), static_cast<float>(q.z / len));
}
