/*
 * Answers what the date and time are, either from the system clock or from a set base plus the
 * engine's unscaled time elapsed since. Seconds since 1970 are the common currency: ToUtc and
 * ToLocal split them into calendar fields, FromUtc and FromLocal join the fields again, and Parse
 * picks between those two by a trailing Z. One ClockState holds both the set clock and the chosen
 * zone. The zone works through the process's TZ variable, so it also governs other local-time
 * calls of the C library.
 */
#include "engine/base/WallClock.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace {

struct ClockState {
    bool        set   = false;
    double      base  = 0;  // s since 1970 when set
    double      setAt = 0;  // the engine's unscaled time then
    std::string zone;       // empty: the machine's
    // Stays true once TZ is recorded, so that a second zone change cannot save the first one's
    // value as the machine's.
    bool        savedTz = false;
    // An unset TZ and an empty one mean different zones to the C library, so restoring must tell
    // them apart.
    bool        hadTz   = false;
    std::string machineTz;  // TZ of the process before a zone was set
};

ClockState& S() {
    static ClockState s;
    return s;
}

using namespace std::chrono;

// 09:05:02 gives 9*3600 + 5*60 + 2 = 32702; an invalid date fails here too, which lets FromUtc
// check once.
std::optional<std::int64_t> SecondsOfDay(const DateTime& t) {
    if (!t.Valid()) return std::nullopt;
    return t.hour * 3600 + t.minute * 60 + t.second;
}

std::int64_t DayNumber(const CalendarDate& d) {
    return sys_days(year_month_day(year(d.year), month(static_cast<unsigned>(d.month)),
                                   day(static_cast<unsigned>(d.day))))
        .time_since_epoch()
        .count();
}

DateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Reads a fixed-width decimal field; false unless all its characters are digits.
bool Field(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + width, out);
    return true;
}

// Tests only the start: at least three letters, then a sign or digit. CET-1 passes; Berlin does
// not, as its letters run to the end.
bool LooksLikePosixRule(std::string_view zone) {
    std::size_t letters = 0;
    while (letters < zone.size() && std::isalpha(static_cast<unsigned char>(zone[letters])))
        ++letters;
    if (letters < 3 || letters == zone.size()) return false;
    const char next = zone[letters];
    return next == '+' || next == '-' || std::isdigit(static_cast<unsigned char>(next));
}

void ApplyTz(const std::string& zone) {
    ClockState& s = S();
    if (!s.savedTz) {
        const char* tz = std::getenv("TZ");
        s.hadTz        = tz != nullptr;
        s.machineTz    = tz ? tz : "";
        s.savedTz      = true;
    }
    if (!zone.empty())
        ::setenv("TZ", zone.c_str(), 1);
    else if (s.hadTz)
        ::setenv("TZ", s.machineTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace

// The lower bounds come before the casts to unsigned, which would turn a negative into a huge
// number; ok() then settles month lengths, so 2024-02-29 passes and 2025-02-29 fails.
bool CalendarDate::Valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                          std::chrono::day(static_cast<unsigned>(day)))
               .ok();
}

std::string CalendarDate::ToString() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

bool DateTime::Valid() const {
    return date().Valid() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

std::string DateTime::ToUtcString() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month, day, hour, minute,
                       second);
}

double WallClock::Now() {
    const ClockState& s = S();
    // With base 1000 and setAt 5, an unscaled time of 8 gives 1003. If that time restarts below
    // setAt, the max holds the clock at base instead of running it backwards.
    if (s.set) return s.base + std::max(0.0, static_cast<double>(Time::unscaledTime()) - s.setAt);
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::UnixSeconds() {
    // A plain cast would round towards zero, giving second 0 for -0.5 where the floor gives -1.
    return static_cast<std::int64_t>(std::floor(Now()));
}

DateTime WallClock::UtcNow() {
    return ToUtc(UnixSeconds());
}

DateTime WallClock::LocalNow() {
    return ToLocal(UnixSeconds());
}

CalendarDate WallClock::Today() {
    return LocalNow().date();
}

int WallClock::DaysBetween(const CalendarDate& from, const CalendarDate& to) {
    if (!from.Valid() || !to.Valid()) {
        Log::Warning("WallClock: days between {} and {}: not a calendar date", from.ToString(),
                     to.ToString());
        return 0;
    }
    return static_cast<int>(DayNumber(to) - DayNumber(from));
}

DateTime WallClock::ToUtc(std::int64_t unixSeconds) {
    const sys_seconds    t{seconds(unixSeconds)};
    // Flooring keeps the remainder t - d within 0..86399 before 1970 too: -1 becomes 1969-12-31
    // 23:59:59.
    const sys_days       d = floor<days>(t);
    const year_month_day ymd(d);
    const hh_mm_ss       hms(t - d);
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

DateTime WallClock::ToLocal(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm           tm{};
    if (!::localtime_r(&t, &tm)) return ToUtc(unixSeconds);
    return FromTm(tm);
}

std::optional<std::int64_t> WallClock::FromUtc(const DateTime& utc) {
    const auto secs = SecondsOfDay(utc);
    if (!secs) return std::nullopt;
    return DayNumber(utc.date()) * 86400 + *secs;
}

std::optional<std::int64_t> WallClock::FromLocal(const DateTime& local) {
    if (!local.Valid()) return std::nullopt;
    std::tm tm{};
    tm.tm_year  = local.year - 1900;
    tm.tm_mon   = local.month - 1;
    tm.tm_mday  = local.day;
    tm.tm_hour  = local.hour;
    tm.tm_min   = local.minute;
    tm.tm_sec   = local.second;
    // Lets mktime decide from the zone's rules whether daylight saving applies to these fields.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

std::optional<std::int64_t> WallClock::Parse(std::string_view text) {
    DateTime t;
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[13] != ':' ||
        text[16] != ':' || (text[10] != 'T' && text[10] != ' '))
        return std::nullopt;
    if (!Field(text, 0, 4, t.year) || !Field(text, 5, 2, t.month) || !Field(text, 8, 2, t.day) ||
        !Field(text, 11, 2, t.hour) || !Field(text, 14, 2, t.minute) ||
        !Field(text, 17, 2, t.second))
        return std::nullopt;
    // Ranges are left to FromUtc and FromLocal; a Z after the space form is refused by the length
    // test below.
    if (text.size() == 20 && text[19] == 'Z' && text[10] == 'T') return FromUtc(t);
    if (text.size() != 19) return std::nullopt;
    return FromLocal(t);
}

void WallClock::SetUnixSeconds(double seconds) {
    ClockState& s = S();
    s.set         = true;
    s.base        = seconds;
    s.setAt       = Time::unscaledTime();
}

bool WallClock::Set(std::string_view text) {
    const auto t = Parse(text);
    if (!t) return false;
    SetUnixSeconds(static_cast<double>(*t));
    return true;
}

bool WallClock::IsSet() {
    return S().set;
}

void WallClock::UseSystemClock() {
    S().set = false;
}

bool WallClock::SetTimeZone(std::string_view zone) {
    const std::string name(zone);
    if (!name.empty()) {
        const bool outside =
            name.front() == '/' || name.front() == ':' || name.find("..") != std::string::npos;
        std::error_code ec;
        // Requires a file, so a folder such as Europe is no zone. The error code keeps a failed
        // lookup from throwing; it just counts as unknown.
        const bool      known =
            !outside && std::filesystem::is_regular_file("/usr/share/zoneinfo/" + name, ec);
        if (outside || (!known && !LooksLikePosixRule(name))) {
            Log::Warning("WallClock: unknown time zone '{}'", name);
            return false;
        }
    }
    S().zone = name;
    ApplyTz(name);
    return true;
}

std::string WallClock::TimeZone() {
    return S().zone;
}

void WallClock::Reset() {
    ClockState& s = S();
    s.set         = false;
    // The environment is touched only if a zone was set; ApplyTz with an empty name then restores
    // the recorded TZ.
    if (!s.zone.empty()) {
        s.zone.clear();
        ApplyTz("");
    }
}
