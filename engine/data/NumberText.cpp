#include "engine/data/NumberText.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The power of ten of the first significant digit of a cleaned number ("-0.0012e5" gives 2);
// saturated far beyond the float range, and 0 when every digit is zero.
long long DecimalExponent(std::string_view clean) {
    constexpr long long kFar = 1'000'000'000;
    long long           lead = 0;  // digits before the point from the first significant one
    long long           frac = 0;  // zeros after the point before the first significant digit
    bool                seen = false, point = false;
    size_t              i = 0;
    for (; i < clean.size() && clean[i] != 'e'; ++i) {
        const char c = clean[i];
        if (c == '.') {
            point = true;
        } else if (IsDigit(c)) {
            if (c != '0') seen = true;
            if (!point && seen) lead = std::min(lead + 1, kFar);
            if (point && !seen) frac = std::min(frac + 1, kFar);
            if (point && seen) break;
        }
    }
    if (!seen) return 0;
    long long    exponent = lead > 0 ? lead - 1 : -(frac + 1);
    const size_t e        = clean.find('e');
    if (e != std::string_view::npos) {
        bool      negative = false;
        long long value    = 0;
        for (size_t k = e + 1; k < clean.size(); ++k) {
            if (clean[k] == '-' || clean[k] == '+') {
                negative = clean[k] == '-';
                continue;
            }
            value = std::min(value * 10 + (clean[k] - '0'), kFar);
        }
        exponent += negative ? -value : value;
    }
    return exponent;
}

}  // namespace

namespace NumberText {

bool ParseInt(std::string_view text, std::int32_t& out) {
    std::string_view s        = Trim(text);
    bool             negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !IsDigit(s.front())) return false;
    std::int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ParseFloat(std::string_view text, float& out, bool groupSeparators) {
    std::string_view s = Trim(text);
    // Checked by hand first: from_chars alone would also take "inf", "nan" and the like.
    std::string clean;
    clean.reserve(s.size());
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            clean += s[i];
            ++digits;
        } else if (groupSeparators && s[i] == ',' && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            clean += s[i];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        int expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) clean += s[i];
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    float value    = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the float range, as strtof sees it: a magnitude below it reads as zero of the
        // sign, one above it is no float.
        if (DecimalExponent(clean) >= 0) return false;
        value = clean.front() == '-' ? -0.0f : 0.0f;
    } else if (ec != std::errc() || end != clean.data() + clean.size()) {
        return false;
    }
    out = value;
    return true;
}

std::string Format(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace NumberText
