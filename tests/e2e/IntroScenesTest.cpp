// The shipped story scene driven through the program: its skip button comes after 5 s and leads
// to the mission intro.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// The scripted run pauses at 4.5 s and 5.5 s, either side of the button's 5 s mark, and prints the
// screen each time, so positions in the output stand for order in time.
TEST(IntroScenes, TheGameIntroOffersItsSkipAfterFiveSecondsAndGoesOnToTheMissionIntro) {
    GameRun r = RunGame("--scene GameIntro",
                        "run 4.5\nscreen\nrun 1\nscreen\ntap Skip\nscene\nprefs get IntroWatched\n"
                        "quit\n");
    // Goes before the checks because a failed ASSERT returns at once; the output is already held
    // in `r`.
    std::filesystem::remove_all(E2EDir());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string skip      = "button IntroCanvas/Skip \"Skip\"";
    const auto        at4_5     = r.output.find("time 4.5");
    const auto        at5_5     = r.output.find("time 5.5");
    const auto        firstSkip = r.output.find(skip);
    ASSERT_NE(at5_5, std::string::npos) << r.output;
    EXPECT_LT(at4_5, at5_5);
    // A missing button gives npos, which also passes this comparison, hence the next check.
    EXPECT_GT(firstSkip, at5_5) << "hidden for the first 5 s\n" << r.output;
    EXPECT_NE(firstSkip, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene: MissionIntro", at5_5), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("IntroWatched (int) = 1"), std::string::npos) << r.output;
}

}  // namespace
