// The ads and remote-configuration start-up of the whole program, as a player's first run sees
// it: consent is required and given on the form, the remote configuration sets gaps of 5 s, and
// the menu is reached with every ad format loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

// The lines of one "platform" listing: those between two markers the script prints.
std::vector<std::string> Listing(const std::string& output, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> lines;
    const auto               start = output.find(from);
    const auto               end   = output.find(to, start);
    if (start == std::string::npos || end == std::string::npos) return lines;
    std::size_t at = output.find('\n', start) + 1;
    while (at < end) {
        const std::size_t nl = output.find('\n', at);
        lines.push_back(output.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// The position of each expected line in order, or the first one missing.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& e : expected) {
        while (at < lines.size() && lines[at].rfind(e, 0) != 0) ++at;
        if (at == lines.size()) return ::testing::AssertionFailure() << "missing in order: " << e;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(AdsStartUpScript, ConsentGivenOnTheFormStartsTheAdsAndTheMenuHasEveryFormat) {
    std::filesystem::remove_all(E2EDir());
    std::filesystem::create_directories(E2EDir());
    const auto settings = E2EDir() / "platform.json";
    std::ofstream(settings) << R"({
        "ads": {"consent": {"required": true}},
        "remoteConfig": {"values": {"TimeBetweenInterstitialAds": 5,
                                    "TimeBetweenRewardedAds": 5,
                                    "TimeBetweenInterstitialRewardedAds": 5}}})";
    // "platform mark.<name> 1" prints a line that marks where a listing starts or ends.
    const GameRun r = RunGame("--platform " + settings.string(),
                              "step 30\n"
                              "platform mark.waiting 1\n"
                              "platform\n"
                              "platform ads.consent.answer obtained\n"
                              "run 4\n"
                              "scene\n"
                              "platform mark.menu 1\n"
                              "platform\n"
                              "platform mark.clicks 1\n"
                              "prefs set soundfx int 1\n"
                              "press escape\n"
                              "run 1\n"
                              "press escape\n"
                              "platform\n"
                              "platform mark.end 1\n"
                              "quit\n");
    std::filesystem::remove_all(E2EDir());
    ASSERT_EQ(r.status, 0) << r.output;

    // While the form waits for an answer: the configuration is fetched, the SDK waits.
    const auto waiting = Listing(r.output, "mark.waiting = 1", "ads.consent.answer = obtained");
    EXPECT_TRUE(InOrder(
        waiting, {"  remote config: CheckInternetConnection", "  remote config: Initialize default",
                  "  remote config: Initialize production", "  remote config: SignInAnonymously",
                  "  remote config: FetchConfigs"}))
        << r.output;
    EXPECT_TRUE(InOrder(
        waiting,
        {"  ads: SetiOSAppPauseOnBackground true", "  ads: SetRaiseAdEventsOnMainThread true",
         "  ads: SetRequestConfiguration", "  ads: ConsentUpdate", "  ads: ConsentForm"}))
        << r.output;
    EXPECT_EQ(Count(waiting, "  ads: Initialize"), 0) << r.output;
    EXPECT_EQ(Count(waiting, "  ads: Load"), 0) << r.output;

    // In the menu: the SDK has started after the answer and loaded the three formats.
    EXPECT_NE(r.output.find("scene: Menu 1"), std::string::npos) << r.output;
    const auto menu = Listing(r.output, "mark.menu = 1", "mark.clicks = 1");
    EXPECT_TRUE(
        InOrder(menu, {"  ads: ConsentForm", "  ads: Initialize", "  ads: Load interstitial",
                       "  ads: Load rewarded ", "  ads: Load rewardedInterstitial"}))
        << r.output;
    EXPECT_EQ(Count(menu, "  remote config: FetchConfigs"), 1) << r.output;

    // A menu click (the back key, with the click sound on) before 5 s of play shows nothing; one
    // after it shows the interstitial, which the default gap of 50 s would refuse.
    EXPECT_EQ(Count(menu, "  ads: Show interstitial"), 0) << r.output;
    const auto clicked = Listing(r.output, "mark.clicks = 1", "mark.end = 1");
    EXPECT_EQ(Count(clicked, "  ads: Show interstitial"), 1) << r.output;
}

}  // namespace
