#pragma once
// A 128-bit hash: the version a bundle is cached under, written as 32 hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Hash128 {
    std::uint64_t high = 0;
    std::uint64_t low  = 0;

    // Exactly 32 hexadecimal digits, either case; anything else gives nothing.
    static std::optional<Hash128> Parse(std::string_view hex);
    std::string                   ToString() const;  // 32 lower-case digits
    bool                          isValid() const { return high != 0 || low != 0; }

    bool operator==(const Hash128&) const = default;
};
