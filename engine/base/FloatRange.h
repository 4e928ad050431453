#pragma once
// Whether a double has a float: below halfway between the largest float and the next power of two
// it rounds to a finite float, at or above it to infinity.

#include <cmath>

namespace engine {

constexpr double kFloatLimit = 0x1.ffffffp+127;

inline bool FitsFloat(double d) { return std::fabs(d) < kFloatLimit; }

}  // namespace engine
