#pragma once
// The wall clock: the time of day in UTC and the local calendar, read by what depends on the
// real date (daily bonus, rating statistics, web request stamps). It reads the system clock
// until a test or the console sets it; a set clock runs on from there with the engine's unscaled
// time, so stepping frames moves it and nothing else does. The local time zone is the machine's
// unless one is set. Engine::Reset puts both back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
    int year  = 1970;
    int month = 1;  // 1..12
    int day   = 1;  // 1..31

    bool        Valid() const;
    std::string ToString() const;  // "2025-03-07"
    bool        operator==(const CalendarDate&) const = default;
};

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;  // 0..23, 0..59, 0..59

    CalendarDate date() const { return {year, month, day}; }
    bool         Valid() const;
    std::string  ToUtcString() const;  // "2025-03-07T09:05:02Z"
    bool         operator==(const DateTime&) const = default;
};

class WallClock {
  public:
    static double       Now();          // s since 1970-01-01 00:00:00 UTC
    static std::int64_t UnixSeconds();  // the same in whole seconds, rounded down
    static DateTime     UtcNow();
    static DateTime     LocalNow();
    static CalendarDate Today();  // the local calendar date

    // Calendar days from one date to another (negative when `to` is earlier): a day is a change
    // of date, so a day with a daylight-saving change still counts one.
    static int DaysBetween(const CalendarDate& from, const CalendarDate& to);

    static DateTime                    ToUtc(std::int64_t unixSeconds);
    static DateTime                    ToLocal(std::int64_t unixSeconds);
    static std::optional<std::int64_t> FromUtc(const DateTime& utc);
    // The local time in the current zone; in a skipped hour of a daylight-saving change the
    // zone's library moves it on by the change.
    static std::optional<std::int64_t> FromLocal(const DateTime& local);
    // "YYYY-MM-DDTHH:MM:SSZ" is UTC; "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DDTHH:MM:SS" are local.
    static std::optional<std::int64_t> Parse(std::string_view text);

    // --- Tests and the console
    static void SetUnixSeconds(double seconds);
    static bool Set(std::string_view text);  // as Parse; false (and unchanged) when it does not
    static bool IsSet();
    static void UseSystemClock();
    // A zone name of the system's zone database ("Europe/Berlin", "UTC") or a POSIX TZ rule;
    // empty is the machine's zone. Names reaching outside the database are refused.
    static bool        SetTimeZone(std::string_view zone);
    static std::string TimeZone();  // as set; empty for the machine's
    static void        Reset();     // system clock, machine's zone
};
