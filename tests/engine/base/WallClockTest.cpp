// The wall clock: set by text in UTC or local time, running on with the engine's unscaled time,
// local dates in a set zone, calendar-day counts across month, year and daylight-saving changes.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"

namespace {

// The clock, its zone and the engine time are global state. They are reset before and after each
// test, so neither a time set earlier nor one set here leaks into another test.
class WallClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        TimeAccess::Reset();
        WallClock::Reset();
    }
    void TearDown() override {
        WallClock::Reset();
        TimeAccess::Reset();
        Log::SetStandardSink(true);
    }
    // Moves the engine's unscaled time directly, without running frames, so a test can let hours
    // pass at once.
    static void RunFor(float seconds) { TimeAccess::State().unscaledTime += seconds; }
};

// A text ending in Z is read as UTC, one without it as local time in the set zone. In Tokyo, 05:00
// on 8 March is therefore 20:00 UTC on the 7th.
TEST_F(WallClockTest, UtcAndTheLocalDateComeFromOneSetClock) {
    struct Case {
        const char* zone;
        const char* set;
        DateTime    utc, local;
    };
    const Case cases[] = {
        {"UTC", "2025-03-07T09:05:02Z", {2025, 3, 7, 9, 5, 2}, {2025, 3, 7, 9, 5, 2}},
        {"Asia/Tokyo", "2025-03-07T20:00:00Z", {2025, 3, 7, 20, 0, 0}, {2025, 3, 8, 5, 0, 0}},
        {"America/New_York", "2025-03-07T03:00:00Z", {2025, 3, 7, 3, 0, 0}, {2025, 3, 6, 22, 0, 0}},
        {"Asia/Tokyo", "2025-03-08 05:00:00", {2025, 3, 7, 20, 0, 0}, {2025, 3, 8, 5, 0, 0}},
        {"Europe/Berlin", "2025-07-01T12:30:00", {2025, 7, 1, 10, 30, 0}, {2025, 7, 1, 12, 30, 0}},
        {"UTC", "1970-01-01T00:00:00Z", {1970, 1, 1, 0, 0, 0}, {1970, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The zone comes first, because a text without Z is converted with the zone in force when
        // it is set.
        ASSERT_TRUE(WallClock::SetTimeZone(c.zone)) << c.zone;
        ASSERT_TRUE(WallClock::Set(c.set)) << c.set;
        EXPECT_TRUE(WallClock::IsSet());
        EXPECT_EQ(WallClock::UtcNow(), c.utc) << c.zone << " " << c.set;
        EXPECT_EQ(WallClock::LocalNow(), c.local) << c.zone << " " << c.set;
        EXPECT_EQ(WallClock::Today(), c.local.date()) << c.zone << " " << c.set;
        EXPECT_EQ(WallClock::UtcNow().ToUtcString(), c.utc.ToUtcString());
    }
}

// Starts two seconds before the new year, so small steps move the second, the day and the year.
TEST_F(WallClockTest, ASetClockRunsOnWithTheEnginesUnscaledTimeOnly) {
    ASSERT_TRUE(WallClock::SetTimeZone("UTC"));
    RunFor(100);  // time before the setting does not count
    ASSERT_TRUE(WallClock::Set("2025-12-31T23:59:58Z"));
    const std::int64_t start = WallClock::UnixSeconds();
    EXPECT_EQ(WallClock::Today(), (CalendarDate{2025, 12, 31}));
    RunFor(1.5f);
    // UnixSeconds drops the fraction, so 1.5 s counts as 1, while Now keeps it.
    EXPECT_EQ(WallClock::UnixSeconds(), start + 1);
    EXPECT_NEAR(WallClock::Now(), static_cast<double>(start) + 1.5, 1e-3);
    // Now 2.5 s past 23:59:58, which is half a second into 2026.
    RunFor(1);
    EXPECT_EQ(WallClock::Today(), (CalendarDate{2026, 1, 1}));
    EXPECT_EQ(WallClock::UtcNow().ToUtcString(), "2026-01-01T00:00:00Z");
    TimeAccess::State().timeScale = 0;  // a paused game does not stop the wall clock
    RunFor(60);
    EXPECT_EQ(WallClock::UtcNow().minute, 1);
}

TEST_F(WallClockTest, DaysAreCountedBetweenCalendarDates) {
    struct Case {
        CalendarDate from, to;
        int          days;
    };
    // From 2000 to 2025 there are 25 × 365 = 9125 days plus 7 leap days, which makes 9132.
    // February 28 to March 1 is 2 days in 2024, a leap year, and 1 in 2025.
    const Case cases[] = {
        {{2025, 3, 7}, {2025, 3, 7}, 0},   {{2025, 3, 7}, {2025, 3, 8}, 1},
        {{2025, 3, 8}, {2025, 3, 7}, -1},  {{2024, 2, 28}, {2024, 3, 1}, 2},
        {{2025, 2, 28}, {2025, 3, 1}, 1},  {{2024, 12, 31}, {2025, 1, 1}, 1},
        {{2025, 3, 29}, {2025, 3, 31}, 2}, {{2000, 1, 1}, {2025, 1, 1}, 9132},
        {{2025, 2, 30}, {2025, 3, 1}, 0},  // not a date: none counted, with a warning
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallClock::DaysBetween(c.from, c.to), c.days)
            << c.from.ToString() << " to " << c.to.ToString();
}

// Only 22.5 hours pass, yet the date changes. A count made by dividing the elapsed seconds by
// 86400 would give 0 days here.
TEST_F(WallClockTest, ADaylightSavingNightStillEndsOneDay) {
    // Berlin moves from 02:00 to 03:00 on 2025-03-30: that day has 23 hours.
    ASSERT_TRUE(WallClock::SetTimeZone("Europe/Berlin"));
    ASSERT_TRUE(WallClock::Set("2025-03-30 00:30:00"));
    const CalendarDate first = WallClock::Today();
    EXPECT_EQ(first, (CalendarDate{2025, 3, 30}));
    RunFor(22.5f * 3600);  // 00:30 + 22 h 30 min of real time is 00:00 the next day
    EXPECT_EQ(WallClock::LocalNow(), (DateTime{2025, 3, 31, 0, 0, 0}));
    EXPECT_EQ(WallClock::DaysBetween(first, WallClock::Today()), 1);
}

// The format is strict: two-digit fields, no sign, nothing after the Z, and a T before the time
// when Z is used. Hour 24, minute 60 and dates outside the calendar are refused too.
TEST_F(WallClockTest, TextsThatAreNoTimeLeaveTheClockAsItWas) {
    ASSERT_TRUE(WallClock::SetTimeZone("UTC"));
    ASSERT_TRUE(WallClock::Set("2025-03-07T09:05:02Z"));
    for (const char* text :
         {"", "garbage", "2025-02-30T00:00:00Z", "2025-13-01T00:00:00Z", "2025-03-07T24:00:00Z",
          "2025-03-07T09:60:00Z", "2025-3-7T09:05:02Z", "2025-03-07X09:05:02Z",
          "2025-03-07 09:05:02Z", "2025-03-07T09:05:02Z+", "+025-03-07T09:05:02Z"}) {
        EXPECT_FALSE(WallClock::Set(text)) << text;
        // Checked after each text, so a refusal that had already changed part of the clock would
        // show.
        EXPECT_EQ(WallClock::UtcNow().ToUtcString(), "2025-03-07T09:05:02Z") << text;
    }
}

TEST_F(WallClockTest, ZonesOutsideTheDatabaseAreRefusedAndResetGoesBackToTheSystem) {
    // An unknown name, two file paths and a name with a leading colon are all refused; SetTimeZone
    // reports this by returning false.
    for (const char* zone : {"Nowhere/Atlantis", "../../etc/passwd", "/etc/localtime", ":UTC"})
        EXPECT_FALSE(WallClock::SetTimeZone(zone)) << zone;
    // A POSIX rule string is accepted as well, though it is not a name from the database.
    EXPECT_TRUE(WallClock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"));
    EXPECT_TRUE(WallClock::SetTimeZone("Asia/Kolkata"));
    EXPECT_EQ(WallClock::TimeZone(), "Asia/Kolkata");
    ASSERT_TRUE(WallClock::Set("2025-03-07T00:00:00Z"));
    // Kolkata is 5 h 30 min ahead of UTC, which checks an offset that is not a whole number of
    // hours.
    EXPECT_EQ(WallClock::LocalNow(), (DateTime{2025, 3, 7, 5, 30, 0}));

    WallClock::Reset();
    EXPECT_FALSE(WallClock::IsSet());
    EXPECT_EQ(WallClock::TimeZone(), "");
    const double system =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // After the reset the clock follows the system again. The 5 s allow for the delay between the
    // two readings.
    EXPECT_NEAR(WallClock::Now(), system, 5);
}

}  // namespace
