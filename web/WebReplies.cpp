/*
 * Turns reply text into values in two stages: the text is decoded to JSON, then single values are
 * read out of it as text or integers. Failure at either stage is an empty optional, so callers
 * test the result and catch nothing. The remaining functions format times and UTF-8 text for
 * display and join the leaderboard's address from its settings.
 */
#include "web/WebReplies.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace webreply {

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<Json> Decode(std::string_view text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Leftover characters reject the text, so "12abc" gives nothing, as does a number beyond 32
    // bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ReadNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts the text "nan", which is turned away here.
    if (ec != std::errc() || end != text.data() + text.size() || std::isnan(v)) return std::nullopt;
    return v;
}

std::optional<std::string> TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Unsigned numbers also count as integers in this library, so they are tested first; above the
    // signed 64-bit maximum they would otherwise print as negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return fmt::format("{}", value.get<double>());
    if (value.is_boolean()) return std::string(value.get<bool>() ? "True" : "False");
    return std::nullopt;
}

std::optional<std::int32_t> IntOf(const Json& value) {
    if (value.is_number_integer()) {
        // Large unsigned values are cut to 1 << 40 before the cast. That still lies above
        // INT32_MAX, so the range check rejects them, whereas a plain cast could wrap into range.
        const std::int64_t v = value.is_number_unsigned()
                                   ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                         value.get<std::uint64_t>(), std::uint64_t{1} << 40))
                                   : value.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_string()) return ReadInt32(value.get<std::string>());
    return std::nullopt;
}

std::string Preview(std::string_view reply) {
    constexpr std::size_t kShown = 16;
    std::string           shown;
    for (char c : reply.substr(0, kShown))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return fmt::format("'{}'{} ({} bytes)", shown, reply.size() > kShown ? "..." : "",
                       reply.size());
}

std::string SecondsToTimeFormat(std::int32_t seconds) {
    const std::int32_t hours   = seconds / 3600;
    // For 3725 the hours are 1, so the minutes are 62 - 60 = 2 and the rest is 5.
    const std::int32_t minutes = seconds / 60 - hours * 60;
    const std::int32_t rest    = seconds % 60;
    const auto         two = [](std::int32_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    // 35999 is 9:59:59, the last time whose hours have one digit.
    const std::string  h   = (seconds <= 35999 ? "0" : "") + std::to_string(hours);
    return h + ":" + two(minutes) + ":" + two(rest);
}

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts
    // characters.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string FirstCharacters(std::string_view text, std::size_t n) {
    std::size_t at = 0, seen = 0;
    for (; at < text.size(); ++at) {
        // The cut falls on the first byte of character n + 1, so no character is split. For "aéb"
        // and n = 2 the loop stops at byte 3, after both bytes of "é".
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return std::string(text.substr(0, at));
}

WebServiceSettings LeaderboardSettings() {
    return WebServiceSettings("Settings/TournamentServices", "tournament");
}

std::string LeaderboardAddress(const WebServiceSettings& s, std::string_view path) {
    std::string base = s.Text("leaderboardAddress");
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so the path has to bring its own leading slash.
    return base + std::string(path);
}

}  // namespace webreply
