#pragma once
// Checked list access: raises IndexOutOfRange (caught and logged by the dispatcher) instead of
// reading outside the list.

#include <cstddef>
#include <string>

#include "engine/base/Errors.h"

template <class List>
auto& At(List& list, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= std::size(list)) {
        throw IndexOutOfRange("index " + std::to_string(index) + " outside a list of " +
                              std::to_string(std::size(list)));
    }
    return list[static_cast<size_t>(index)];
}
