#pragma once
// Reading the JSON replies of the tournament service and the web leaderboard, and the few
// formats both screens share. Replies are decoded without exceptions; a value that does not read
// gives nothing, and the handler logs it and stops. For the web clients' .cpp files only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "web/WebServiceSettings.h"

namespace webreply {

using Json = nlohmann::json;

// The reply text decoded, or nothing when it is not JSON.
std::optional<Json> Decode(std::string_view text);

// A decimal 32-bit integer: an optional sign and digits, blanks around allowed ("  -12 ").
std::optional<std::int32_t> ReadInt32(std::string_view text);
// A decimal number with an optional fraction and exponent, blanks around allowed.
std::optional<double> ReadNumber(std::string_view text);

// A value as text: a string as it is, a number in its shortest decimal form (1234.56, 3e+20, a
// whole double without ".0"), true and false as "True" and "False". Null, objects and arrays
// give nothing.
std::optional<std::string> TextOf(const Json& value);
// A value as a 32-bit integer: a JSON whole number in range, or a text that reads as one.
std::optional<std::int32_t> IntOf(const Json& value);

// What the log shows of a reply: its first characters and its size, never all of it (the scores
// replies hold other players' names and ids).
std::string Preview(std::string_view reply);

// Seconds as hours:minutes:seconds: 3725 gives 01:02:05, 36000 gives 10:00:00.
std::string SecondsToTimeFormat(std::int32_t seconds);

// Characters of a UTF-8 text, and its first n characters.
std::size_t Characters(std::string_view text);
std::string FirstCharacters(std::string_view text, std::size_t n);

// The web leaderboard's settings: "leaderboardAddress" (empty: no fetch and no push) beside the
// tournament service's own in "Settings/TournamentServices", replaceable as
// "tournament.leaderboardAddress".
WebServiceSettings LeaderboardSettings();
// The leaderboard's address joined with a path; empty when no address is set.
std::string LeaderboardAddress(const WebServiceSettings& s, std::string_view path);

}  // namespace webreply
