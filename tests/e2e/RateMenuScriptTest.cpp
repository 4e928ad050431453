// The menu's rate panel as a player meets it: the program started six times on one data folder
// shows the panel on the sixth menu start, and its Rate button opens the store's page.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

TEST(RateMenuScript, TheSixthStartShowsTheRatePanelAndRateOpensTheStore) {
    std::filesystem::remove_all(E2EDir());
    const std::string start =
        "prefs set firstTimeLanguage int 1\n"
        "prefs set ShopTutorial int 1\n"
        "prefs set TrainingDone int 1\n"
        "prefs set TutorialComplete int 1\n"
        "run 3.5\n"
        "scene\n"
        "screen\n";
    for (int run = 1; run <= 6; ++run) {
        const bool    sixth = run == 6;
        const GameRun r =
            RunGame("", start + (sixth ? "tap MenuCanvas/RatePopup/Rate\nplatform\nscreen\n" : "") +
                            "prefs get rateCounter\nquit\n");
        ASSERT_EQ(r.status, 0) << "run " << run << "\n" << r.output;
        ASSERT_NE(r.output.find("scene: Menu 1"), std::string::npos) << "run " << run << r.output;
        const std::size_t panel = r.output.find("panel MenuCanvas/RatePopup\n");
        EXPECT_EQ(panel != std::string::npos, sixth) << "run " << run << "\n" << r.output;
        EXPECT_NE(r.output.find("rateCounter (int) = " + std::to_string(sixth ? 0 : run)),
                  std::string::npos)
            << "run " << run << "\n"
            << r.output;
        if (!sixth) continue;
        EXPECT_NE(r.output.find("button MenuCanvas/RatePopup/Never \"Never\""), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("tapped MenuCanvas/RatePopup/Rate"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("  opened: market://details?id=com.fpsgame.app\n"),
                  std::string::npos)
            << r.output;
        // The tap closed the panel.
        EXPECT_EQ(r.output.find("panel MenuCanvas/RatePopup\n", panel + 1), std::string::npos)
            << r.output;
    }
    std::filesystem::remove_all(E2EDir());
}

}  // namespace
