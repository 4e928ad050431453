/*
 * Drives the game services through their static calls and checks what they report, record and read
 * from the platform settings. A request returns at once, and its outcome reaches the callback in
 * the next Engine::Step. Outcomes come from PlatformConfig, so a case sets its values before it
 * makes the request. Services and settings are shared by the whole process, which is why cases
 * begin with a reset or a clear. The last two tests load settings from JSON text and read them
 * back by dotted keys.
 */
#include <gtest/gtest.h>

#include "engine/platform/GameServices.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using GameServicesTest = EngineTest;

// The result is checked on both sides of the step: before it, neither the callback nor the
// signed-in state may have changed.
TEST_F(GameServicesTest, CompletionsArriveInTheFrameNotInsideTheCall) {
    GameServices::Activate();
    int result = -1;
    GameServices::Authenticate([&](bool ok) { result = ok; });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(GameServices::IsAuthenticated());
    Engine::Step();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(GameServices::IsAuthenticated());
}

TEST_F(GameServicesTest, OutcomesFollowTheSettings) {
    struct Case {
        const char* name;
        const char* signIn;
        const char* report;
        bool        signedIn;
        bool        reported;
    } cases[] = {
        {"defaults", nullptr, nullptr, true, true},
        {"sign-in fails", "fail", nullptr, false, false},  // reports need a signed-in player
        {"report fails", nullptr, "false", true, false},
    };
    for (const Case& c : cases) {
        // Settings left by the previous case would otherwise decide a case that leaves them unset.
        Engine::Reset();
        if (c.signIn) PlatformConfig::Set("gameServices.signIn", c.signIn);
        if (c.report) PlatformConfig::Set("gameServices.reportProgress", c.report);
        GameServices::Activate();
        GameServices::Authenticate(nullptr);
        Engine::Step();
        // Starts at -1 so that a lost callback matches neither expected value. In the failed
        // sign-in case the callback must still run, with false, though the report setting itself
        // is unset.
        int reported = -1;
        GameServices::ReportProgress("ach-1", 100, [&](bool ok) { reported = ok; });
        Engine::Step();
        EXPECT_EQ(GameServices::IsAuthenticated(), c.signedIn) << c.name;
        EXPECT_EQ(reported, c.reported) << c.name;
    }
}

TEST_F(GameServicesTest, CallsAreRecordedAndResetClearsEverything) {
    GameServices::Activate();
    GameServices::Authenticate(nullptr);
    Engine::Step();
    GameServices::ReportScore(1234, "board-1", nullptr);
    GameServices::ShowLeaderboardUI();
    // Activate and Authenticate are recorded too, so the score is entry 2. The last two calls are
    // listed without a step in between.
    ASSERT_EQ(GameServices::Calls().size(), 4u);
    EXPECT_EQ(GameServices::Calls()[2].kind, "ReportScore");
    EXPECT_EQ(GameServices::Calls()[2].id, "board-1");
    EXPECT_EQ(GameServices::Calls()[2].value, 1234);
    EXPECT_EQ(GameServices::CountCalls("ShowLeaderboardUI"), 1);

    Engine::Reset();
    EXPECT_TRUE(GameServices::Calls().empty());
    EXPECT_FALSE(GameServices::IsAuthenticated());
    EXPECT_FALSE(GameServices::IsActivated());
}

TEST_F(GameServicesTest, SettingsFromJsonAndBadValues) {
    LogCapture log;
    EXPECT_TRUE(PlatformConfig::LoadJson(R"({"gameServices": {"signIn": false, "x": "maybe"}})",
                                         "settings.json"));
    // The fallback is the opposite of the stored value, so false can come only from the file.
    EXPECT_FALSE(PlatformConfig::GetBool("gameServices.signIn", true));
    // An unreadable value does not make the load fail; reading it gives the fallback.
    EXPECT_TRUE(PlatformConfig::GetBool("gameServices.x", true));
    EXPECT_TRUE(log.Contains("is not a yes or no"));
    EXPECT_FALSE(PlatformConfig::LoadJson("[1, 2", "broken.json"));
    EXPECT_TRUE(log.Contains("broken.json: platform settings must be a JSON object"));
    // The failed load kept the settings of the earlier one.
    EXPECT_FALSE(PlatformConfig::GetBool("gameServices.signIn", true));  // unchanged
}

// Excess depth costs just the setting that has it: the load succeeds, the log names that setting,
// and its neighbour stays readable.
TEST_F(GameServicesTest, SettingsNestedTooDeepAreLeftOutAndTheRestIsRead) {
    // Two levels give {"k": {"k": 1}}.
    const auto objects = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"k": )";
        text += "1";
        for (int i = 0; i < levels; ++i) text += "}";
        return text;
    };
    const struct {
        const char* name;
        std::string deep;  // the value of "deep"
        const char* key;   // read back when kept
        const char* value;
    } cases[] = {
        {"objects 20000 deep", objects(20000), nullptr, nullptr},
        {"arrays 20000 deep", std::string(20000, '[') + std::string(20000, ']'), nullptr, nullptr},
        {"31 levels below the top are kept", objects(30),
         "deep.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k", "1"},
        {"arrays within the limit are kept as text", "[[1], [2]]", "deep", "[[1],[2]]"},
    };
    for (const auto& c : cases) {
        // Removes the earlier case's signIn, which could otherwise hide that this load lost it.
        PlatformConfig::Clear();
        LogCapture log;
        EXPECT_TRUE(PlatformConfig::LoadJson(
            R"({"gameServices": {"signIn": "no"}, "deep": )" + c.deep + "}", "platform.json"))
            << c.name;
        EXPECT_FALSE(PlatformConfig::GetBool("gameServices.signIn", true)) << c.name;
        // The quote is left open after deep because the logged name may go on with nested keys. A
        // null key marks a case whose setting must be dropped.
        EXPECT_EQ(log.Contains("platform.json: platform setting 'deep"), !c.key) << c.name;
        // Values are compared as text: the number 1 reads as "1", and the array comes back without
        // its space.
        if (c.key) {
            EXPECT_EQ(PlatformConfig::Get(c.key), c.value) << c.name;
        }
    }
}

}  // namespace
