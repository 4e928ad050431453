#pragma once
// Numbers in the console's commands and the program's options. A word is read whole as one
// number ("12abc" and, for a whole number, "1e3" are no numbers), and a value outside what the
// command can use is refused before anything runs, so no command can hang the program or hand
// the engine a value it cannot take.

#include <string_view>

namespace numbers {

// The most frames one command or option may run: over 4.6 hours of play at 60 frames a second.
inline constexpr long long kMaxFrames    = 1'000'000;
inline constexpr float     kMaxPixels    = 100'000;  // |x| and |y| of a touch, tap, drag or look
inline constexpr float     kMaxTimeScale = 100;
inline constexpr float     kMinFrameTime = 0.0001f;  // s
inline constexpr float     kMaxFrameTime = 1;        // s
// The largest float as it prints ("3.4028235e+38"), which reads back as that float.
inline constexpr double kFloatMax = 3.4028235e38;

// A whole number from lo to hi: the whole word, digits with an optional leading '-'.
bool ReadWhole(std::string_view word, long long lo, long long hi, long long& out);
bool ReadWhole(std::string_view word, int lo, int hi, int& out);
// A finite number from lo to hi: the whole word, in the "C" locale's form ("0.5", "-2", "1e3").
bool ReadReal(std::string_view word, double lo, double hi, float& out);
// Whether the whole word is a number at all, in range or not ("nan" and "inf" are).
bool IsNumber(std::string_view word);
// The most seconds a command may run frames for at that frame time (kMaxFrames frames).
float MaxSeconds(float frameTime);

}  // namespace numbers
