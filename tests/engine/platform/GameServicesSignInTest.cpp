// Sign-in outcomes listed per attempt, and the service's screens asked for while signed out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GameServices.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using GameServicesSignInTest = EngineTest;

// One attempt is an Authenticate call followed by a frame. The cases run more attempts than some
// lists have entries, to show the last entry repeating: "success,fail" gives true, false, false.
// Spaces around an entry are ignored, and "no" counts as a failure.
TEST_F(GameServicesSignInTest, EachAttemptTakesItsEntryAndTheLastEntryHoldsAfterTheList) {
    const struct {
        const char*       setting;   // nullptr: unset
        std::vector<bool> outcomes;  // of attempts 1, 2, ...
        bool              warned;
    } cases[] = {
        {nullptr, {true, true, true}, false},
        {"false", {false, false, false}, false},
        {"fail,success", {false, true, true, true}, false},
        {"fail, no ,success", {false, false, true, true}, false},
        {"success,fail", {true, false, false}, false},
        {"maybe,fail", {true, false}, true},  // an unreadable entry is the default, with a warning
        {"fail,", {false, true}, true},       // so is an empty one
    };
    for (const auto& c : cases) {
        // The reset drops the previous case's setting and its attempt count, which the total below
        // relies on.
        Engine::Reset();
        const std::string name = c.setting ? c.setting : "unset";
        if (c.setting) PlatformConfig::Set("gameServices.signIn", c.setting);
        // A new capture per case keeps one case's warning from counting for the next.
        LogCapture log;
        GameServices::Activate();
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            // The value -1 equals neither false nor true, so a callback that never ran fails the
            // comparison.
            int result = -1;
            GameServices::Authenticate([&](bool ok) { result = ok; });
            Engine::Step();
            EXPECT_EQ(result, c.outcomes[i]) << name << ", attempt " << i + 1;
        }
        EXPECT_EQ(GameServices::SignInAttempts(), static_cast<int>(c.outcomes.size())) << name;
        EXPECT_EQ(log.Contains("is not a yes or no"), c.warned) << name;
    }
    // A refused attempt after a success leaves the player signed in.
    EXPECT_TRUE(GameServices::IsAuthenticated());
    Engine::Reset();
    EXPECT_EQ(GameServices::SignInAttempts(), 0);
}

// A request made while signed out is still recorded as a call, but does not count as a screen
// shown. The same request after sign-in does both.
TEST_F(GameServicesSignInTest, AScreenAskedForWhileSignedOutShowsNothing) {
    using Show = void (*)();
    const struct {
        const char* kind;
        Show        show;
    } screens[] = {{"ShowLeaderboardUI", &GameServices::ShowLeaderboardUI},
                   {"ShowAchievementsUI", &GameServices::ShowAchievementsUI}};
    for (const auto& s : screens) {
        Engine::Reset();
        LogCapture log;
        GameServices::Activate();
        s.show();
        EXPECT_EQ(GameServices::CountCalls(s.kind), 1) << s.kind;
        EXPECT_EQ(GameServices::ScreensShown(s.kind), 0) << s.kind;
        EXPECT_FALSE(GameServices::Calls().back().signedIn) << s.kind;
        EXPECT_EQ(log.Count("asked for while signed out; nothing shown"), 1) << s.kind;

        // No sign-in setting is left after the reset, so this attempt succeeds by default; it
        // takes effect in the following frame.
        GameServices::Authenticate(nullptr);
        Engine::Step();
        s.show();
        EXPECT_EQ(GameServices::ScreensShown(s.kind), 1) << s.kind;
        EXPECT_TRUE(GameServices::Calls().back().signedIn) << s.kind;
        // Still one message in total: the second request, made while signed in, added none.
        EXPECT_EQ(log.Count("asked for while signed out; nothing shown"), 1) << s.kind;
    }
}

}  // namespace
