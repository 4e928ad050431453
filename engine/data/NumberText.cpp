#include "engine/data/NumberText.h"

#include <charconv>
#include <cmath>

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
        // Beyond the float range: infinity of the sign, or zero for a tiny magnitude.
        const bool tiny = clean.find("e-") != std::string::npos;
        value           = tiny ? 0.0f : HUGE_VALF;
        if (clean.front() == '-') value = -value;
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
