/*
 * Turns a 128-bit hash into hexadecimal text and back, high half first. Parse reads what ToString
 * writes, so a round trip gives an equal hash.
 */
#include "engine/bundles/Hash128.h"

#include <fmt/format.h>

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    Hash128 h;
    for (size_t i = 0; i < hex.size(); ++i) {
        const char    c = hex[i];
        std::uint64_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        else
            return std::nullopt;
        std::uint64_t& half = i < 16 ? h.high : h.low;
        // Each digit pushes the earlier ones up by four bits: "1f" goes from 1 to 1 * 16 + 15 =
        // 31.
        half                = half << 4 | digit;
    }
    return h;
}

std::string Hash128::ToString() const {
    return fmt::format("{:016x}{:016x}", high, low);
}
