#pragma once
// The one seedable random generator of the game (xoshiro256**, seeded through splitmix64).
// Starts from a fixed seed; the same seed or a restored State gives the same draws.

#include <array>
#include <cstdint>

#include "engine/math/MathTypes.h"

namespace engine::detail {
// A raw 64-bit draw to one of the 2^23 + 1 floats k / 2^23: 0 gives 0.0, all ones gives 1.0.
float UnitFloat(uint64_t raw);
}  // namespace engine::detail

class Random {
  public:
    struct State {
        std::array<uint64_t, 4> s{};  // all zero is no valid state
        bool                    operator==(const State&) const = default;
    };

    static void  InitState(uint32_t seed);
    static State GetState() { return state_; }
    // An all-zero state is refused with a warning and replaced by the default seed's.
    static void SetState(State state);

    static float value();                      // [0, 1], both ends included
    static float Range(float min, float max);  // between min and max, both included; either order
    static int   Range(int min, int max);      // [min, max); min when max <= min

    static Vector2    insideUnitCircle();  // uniform over the disc
    static Vector3    insideUnitSphere();  // uniform over the ball
    static Vector3    onUnitSphere();      // uniform over the sphere's surface
    static Quaternion rotation();          // uniform over all rotations

    static uint64_t NextBits();  // the next raw 64-bit draw

    static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

  private:
    static State state_;
};
