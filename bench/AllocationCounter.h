#pragma once
// Counts heap allocations while `bench::counting` is set. Replaces the global operators, so a
// benchmark program includes this header from exactly one source file. The replacements pair
// malloc with free, which the compiler cannot see through.

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<long> allocations{0};
inline bool              counting = false;
}  // namespace bench

void* operator new(std::size_t n) {
    if (bench::counting) ++bench::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
