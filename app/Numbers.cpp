/*
 * Parses with std::from_chars, which skips no leading spaces, takes no '+' sign and ignores the
 * locale. The readers write their result only after every test has passed, so a refused word
 * leaves the caller's value as it was.
 */
#include "Numbers.h"

#include <charconv>
#include <cmath>

namespace numbers {

bool ReadWhole(std::string_view word, long long lo, long long hi, long long& out) {
    long long v    = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || ptr != word.data() + word.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadWhole(std::string_view word, int lo, int hi, int& out) {
    long long v = 0;
    if (!ReadWhole(word, static_cast<long long>(lo), static_cast<long long>(hi), v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadReal(std::string_view word, double lo, double hi, float& out) {
    double v       = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // NaN compares false with both bounds, so only isfinite keeps it out.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v) || v < lo ||
        v > hi)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool IsNumber(std::string_view word) {
    double v       = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // For "1e999" from_chars reports out of range yet still moves ptr past the digits, so it
    // counts as a number.
    return ptr != word.data() && ptr == word.data() + word.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}

float MaxSeconds(float frameTime) {
    return static_cast<float>(kMaxFrames) * frameTime;
}

}  // namespace numbers
