#pragma once
// Checks of parsed JSON values for the readers of outside data, templated on the JSON type to keep
// the library out of this header.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/FloatRange.h"

namespace engine {

// How deep a value nests, found without recursion. The parser takes any depth, but copying,
// printing and our own walks of a value recurse, so readers refuse a value nested deeper than they
// need before they touch it.
// True when `value` holds arrays or objects nested more than `limit` levels (a scalar is level 0,
// `[1]` level 1). Stops at the first branch beyond the limit.
template <class Json>
bool NestsDeeperThan(const Json& value, std::size_t limit) {
    if (!value.is_structured()) return false;
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return true;
        for (const Json& child : *node)
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
    return false;
}

// A number that fits a float: one that rounds to a finite float (a JSON number may be any double,
// and a double beyond the float range has no float).
template <class Json>
bool FloatFromJson(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.template get<double>();
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(std::clamp(d, -double{FLT_MAX}, double{FLT_MAX}));
    return true;
}

}  // namespace engine
