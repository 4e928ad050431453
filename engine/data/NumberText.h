#pragma once
// Numbers written as text in the game's data: '.' is always the decimal mark, whatever the locale,
// and no other notation (hexadecimal, "inf", "nan") is read.

#include <cstdint>
#include <string>
#include <string_view>

namespace NumberText {

// [white space][sign]digits[white space], within 32 bits.
bool ParseInt(std::string_view text, std::int32_t& out);
// [white space][sign]digits[.digits][e[sign]digits][white space]; digits may also start after the
// point (".5"). With groupSeparators, commas between the digits before the point are skipped.
// Read as strtof reads it: a magnitude below the float range gives zero of its sign, and one
// above it is no float (false).
bool ParseFloat(std::string_view text, float& out, bool groupSeparators = false);

// The shortest decimal text that reads back as the same float ("1.5", "0.1", "100").
std::string Format(float value);

}  // namespace NumberText
