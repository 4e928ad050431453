// The console's wall clock and its platform settings: a set clock runs on with the frames, a bad
// time is refused, and a credential given as a setting is never echoed.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// The expected lines can be worked out by hand. 23:30 UTC on 7 March plus Tokyo's nine hours is
// 08:30 on the 8th, and 60 frames move both readings by one second. With the zone set, a time
// given without a Z is read as local: 00:00:05 on 9 March in Tokyo is 15:00:05 UTC on the 8th.
TEST(ClockConsole, TheClockIsSetInUtcShownInTheZoneAndRunsWithTheFrames) {
    GameRun r = RunGame("",
                        "clock set 2025-03-07T23:30:00Z\nclock zone Asia/Tokyo\nstep 60\nclock\n"
                        "clock set 2025-02-30T00:00:00Z\nclock zone Nowhere/Atlantis\nclock\n"
                        "clock set 2025-03-09 00:00:05\nquit\n");
    // The refused date and the unknown zone each print an error, yet the run still ends with
    // status 0.
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* line :
         {"clock 2025-03-07T23:30:00Z local 2025-03-07 23:30:00 (set)",
          "clock 2025-03-07T23:30:00Z local 2025-03-08 08:30:00 Asia/Tokyo (set)",
          "clock 2025-03-07T23:30:01Z local 2025-03-08 08:30:01 Asia/Tokyo (set)",
          "error: clock set takes", "error: no time zone 'Nowhere/Atlantis'",
          "clock 2025-03-08T15:00:05Z local 2025-03-09 00:00:05 Asia/Tokyo (set)"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << " in:\n" << r.output;
}

TEST(ClockConsole, CredentialsSetThroughThePlatformCommandAreNotEchoed) {
    // The bare "platform" comes after the credentials are stored, so the absence checks below
    // cover its output as well as the replies to the settings.
    GameRun r = RunGame("",
                        "platform tournament.password hunter2-pass\n"
                        "platform tournament.clientID 999888777666555\n"
                        "platform tournament.address https://127.0.0.1:9/api\nplatform\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("tournament.password set (not shown)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tournament.clientID set (not shown)"), std::string::npos) << r.output;
    // An address is shown with its value, so hiding depends on the key and is not applied to every
    // setting.
    EXPECT_NE(r.output.find("tournament.address = https://127.0.0.1:9/api"), std::string::npos);
    // RunGame joins standard error to the output, so both streams are searched for the secret.
    EXPECT_EQ(r.output.find("hunter2-pass"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("999888777666555"), std::string::npos) << r.output;
}

}  // namespace
