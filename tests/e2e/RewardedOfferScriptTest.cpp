// The shop's rewarded offer in "Menu 1" as a player meets it: short of medals for a gun, the
// player watches an ad from the "not enough" popup. An earned ad pays the medals and the reward
// popup names them on screen; an ad that fails to open pays nothing and shows no popup.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

TEST(RewardedOfferScript, AnEarnedAdPaysTheMedalsAndAnnouncesThemAndAFailedOneNothing) {
    struct Case {
        const char* name;
        const char* show;  // the platform's outcome of the shown rewarded ad
        bool        paid;
    };
    const Case cases[] = {
        {"earned", "earn", true},
        {"failed to open", "fail", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(E2EDir());
        const GameRun r = RunGame("", std::string("prefs set firstTimeLanguage int 1\n"
                                                  "prefs set ShopTutorial int 1\n"
                                                  "prefs set TrainingDone int 1\n"
                                                  "prefs set TutorialComplete int 1\n"
                                                  "run 3.5\n"
                                                  "tap Shop\n"
                                                  "run 1\n"
                                                  "tap Sniper_2\n"
                                                  "run 0.5\n"
                                                  "tap BuyButton\n"
                                                  "run 0.5\n"
                                                  "platform ads.rewardedInterstitial.show ") +
                                          c.show +
                                          "\n"
                                          "tap WatchAdMedals\n"
                                          "run 0.5\n"
                                          "screen\n"
                                          "prefs get StatstotalMedals\n"
                                          "platform\n"
                                          "quit\n");
        std::filesystem::remove_all(E2EDir());
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
        ASSERT_NE(r.output.find("tapped MenuCanvas/ShopPanel/NotEnoughMedals/WatchAdMedals"),
                  std::string::npos)
            << c.name << "\n"
            << r.output;
        EXPECT_NE(r.output.find("  ads: Show rewardedInterstitial\n"), std::string::npos)
            << c.name << "\n"
            << r.output;
        // The first run's 7 medals, and 2 more for the watched ad.
        EXPECT_NE(
            r.output.find(c.paid ? "StatstotalMedals (int) = 9" : "StatstotalMedals (int) = 7"),
            std::string::npos)
            << c.name << "\n"
            << r.output;
        EXPECT_EQ(r.output.find("panel MenuCanvas/RewardPopup/Popup\n") != std::string::npos,
                  c.paid)
            << c.name << "\n"
            << r.output;
        EXPECT_EQ(r.output.find("text MenuCanvas/RewardPopup/Popup/RewardText \"Medals +2\"") !=
                      std::string::npos,
                  c.paid)
            << c.name << "\n"
            << r.output;
    }
}

}  // namespace
