// The menu's game-services object: activation when created, the first-frame sign-in, the sign-in
// with what it opens afterwards, and the service's screens asked for while signed out. Then the
// kept services object: its sign-in two seconds after the remote configuration has been applied
// and its report and screen operations.

#include <string>
#include <vector>

#include "engine/platform/GameServices.h"
#include "services/GooglePlayServicesManager.h"
#include "services/SocialController.h"
#include "tests/services/ServicesFixture.h"

namespace {

using GPSM = GooglePlayServicesManager;
using LCS  = GPSM::LoginCallState;

// Drives the menu component against the simulated game services. PlatformConfig scripts how
// sign-in attempts end, a frame step lets the component start and results arrive, and the
// GameServices counters show what was asked for. The outcome has to be set before the frame that
// signs in.
class GameServicesSignInTest : public ServicesTest {
  protected:
    // Adding the component is enough to set the instance and activate the service; the sign-in
    // waits for the caller to step a frame.
    static Ref<GPSM> MakeMenuServices() {
        return GameObject::Create("GooglePlayServicesManager")->AddComponent<GPSM>();
    }
    // The calls of one kind made while signed out, which would show nothing on a device.
    static int SignedOutCalls(const std::string& kind) {
        // With three calls of a kind and two screens shown, the result is one call made while
        // signed out.
        return GameServices::CountCalls(kind) - GameServices::ScreensShown(kind);
    }
};

TEST_F(GameServicesSignInTest, TheMenuActivatesWhenCreatedAndSignsInOnItsFirstFrame) {
    const struct {
        const char* name;
        bool        signedInBefore;
        const char* outcome;
        int         attempts;
        const char* adsDebug;
        // Zero is expected after a refusal and also when the player was already signed in, because
        // that path makes no attempt and leaves the preference alone.
        int         gpgsSignIn;  // the stored preference
    } cases[] = {
        {"signs in", false, "success", 1, "login SUCCESS", 1},
        {"refused", false, "fail", 1, "login FAILURE", 0},
        {"already signed in", true, "success", 0, "Init Called", 0},
    };
    for (const auto& c : cases) {
        Restart();
        // Signs in ahead of the menu and steps a frame so that the result has arrived before the
        // component is created.
        if (c.signedInBefore) {
            GameServices::Authenticate(nullptr);
            Frames(1);
        }
        // Taken after the optional earlier sign-in, which counts as an attempt too. Without this
        // baseline the "already signed in" row would see that one instead of zero.
        const int before = GameServices::SignInAttempts();
        PlatformConfig::Set("gameServices.signIn", c.outcome);
        LogCapture      log;
        const Ref<GPSM> services = MakeMenuServices();
        // These three checks run before any frame, which separates what creation does from what
        // the first frame does: the service is already active, but adsDebug still holds its
        // initial text.
        EXPECT_EQ(GPSM::instance, services) << c.name;
        EXPECT_TRUE(GameServices::IsActivated()) << c.name;
        EXPECT_EQ(services->adsDebug, "empty") << c.name;
        Frames(1);
        EXPECT_EQ(GameServices::SignInAttempts() - before, c.attempts) << c.name;
        EXPECT_EQ(services->adsDebug, c.adsDebug) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("GPGSSignIn"), c.gpgsSignIn) << c.name;
        // Comparing the whole list fixes the order of the lines and rules out extra ones.
        std::vector<std::string> lines;
        for (const auto& l : log.Lines()) lines.push_back(l.text);
        std::vector<std::string> expected = {"Init Called", "<color=red>GPGSSignIn</color>",
                                             "GPGSLogin"};
        // The result line has the same text as adsDebug, but it appears only when an attempt was
        // made. Already signed in, the log ends at "GPGSLogin".
        if (c.attempts) expected.push_back(c.adsDebug);
        EXPECT_EQ(lines, expected) << c.name;
    }
}

TEST_F(GameServicesSignInTest, EachLoginCallStateOpensItsScreenOnlyAfterASuccess) {
    const struct {
        LCS         lcs;
        const char* screen;  // the one opened on success; nullptr: none
    } states[] = {{LCS::lcs_normal, nullptr},
                  {LCS::lcs_leaderboard, "ShowLeaderboardUI"},
                  {LCS::lcs_achievement, "ShowAchievementsUI"},
                  {LCS::lcs_GPGS, nullptr}};
    for (const auto& s : states) {
        // Each state runs with both outcomes, so a screen opened after a refusal would be caught
        // as well as one missing after a success.
        for (const bool success : {true, false}) {
            const std::string name =
                "state " + std::to_string(static_cast<int>(s.lcs)) + (success ? " ok" : " refused");
            Restart();
            // The menu's own first-frame attempt is refused; the call under test is the second.
            PlatformConfig::Set("gameServices.signIn", success ? "fail,success" : "fail");
            const Ref<GPSM> services = MakeMenuServices();
            Frames(1);
            ASSERT_EQ(services->adsDebug, "login FAILURE") << name;
            // Capturing starts after the menu's own attempt, so the lines checked below can only
            // come from the second login.
            LogCapture log;
            services->GPGSLogin(s.lcs);
            EXPECT_EQ(GameServices::SignInAttempts(), 2) << name;
            // The result arrives on a later frame, so right after the call adsDebug still shows
            // the menu's refusal. The rows that succeed give this check its force, as their text
            // changes only after the next frame.
            EXPECT_EQ(services->adsDebug, "login FAILURE") << name << ": not inside the call";
            Frames(1);
            EXPECT_EQ(services->adsDebug, success ? "login SUCCESS" : "login FAILURE") << name;
            EXPECT_EQ(PlayerPrefs::GetInt("GPGSSignIn"), success ? 1 : 0) << name;
            EXPECT_TRUE(log.Contains("GPGSLogin")) << name;
            EXPECT_TRUE(log.Contains(services->adsDebug)) << name;
            for (const char* screen : {"ShowLeaderboardUI", "ShowAchievementsUI"}) {
                // Both screens are checked for each state, so opening the wrong one fails too. For
                // lcs_leaderboard with success, the leaderboard expects 1 and the achievements 0;
                // a null screen expects 0 for both.
                const bool opened = success && s.screen && std::string(s.screen) == screen;
                EXPECT_EQ(GameServices::ScreensShown(screen), opened ? 1 : 0) << name << screen;
                EXPECT_EQ(SignedOutCalls(screen), 0) << name << " " << screen;
            }
            // Signed in, another login asks nothing; signed out, it tries again.
            services->GPGSLogin(s.lcs);
            Frames(1);
            // Two attempts are the menu's and the first explicit login. The third appears only
            // when both were refused, because a signed-in player is not asked again.
            EXPECT_EQ(GameServices::SignInAttempts(), success ? 2 : 3) << name;
        }
    }
}

// Runs both show methods through the same four situations by way of a member pointer. Attempts
// include the menu's own first-frame sign-in, so a count of 2 means that the screen request
// started one more.
TEST_F(GameServicesSignInTest, AScreenAskedForWhileSignedOutSignsInFirstThenShows) {
    using Show = void (GPSM::*)();
    const struct {
        const char* kind;
        Show        show;
    } screens[] = {{"ShowLeaderboardUI", &GPSM::GPGSShowLeaderboard},
                   {"ShowAchievementsUI", &GPSM::GPGSShowAchievements}};
    const struct {
        const char* name;
        const char* signIn;   // the menu's first attempt, then the screen's
        bool        signOut;  // after the first frame
        int         attempts;
        int         shown;
    } cases[] = {
        {"signed in: shown at once", "success", false, 1, 1},
        {"signed out: signs in, then shown", "fail,success", false, 2, 1},
        {"signed out, refused: nothing", "fail", false, 2, 0},
        {"signed out again later: signs in, then shown", "success", true, 2, 1},
    };
    for (const auto& s : screens) {
        for (const auto& c : cases) {
            const std::string name = std::string(s.kind) + ", " + c.name;
            Restart();
            PlatformConfig::Set("gameServices.signIn", c.signIn);
            const Ref<GPSM> services = MakeMenuServices();
            Frames(1);
            // Signing out after the first frame leaves a component that has already logged in
            // once. The screen request must go by the current state of the service, not by that
            // earlier success; the repeated "success" then lets the second attempt through.
            if (c.signOut) GameServices::SignOut();
            (services.get()->*s.show)();
            // When a sign-in is needed, its result arrives during this frame and the screen opens
            // from there. Checking straight after the call would still find nothing shown.
            Frames(1);
            EXPECT_EQ(GameServices::SignInAttempts(), c.attempts) << name;
            EXPECT_EQ(GameServices::ScreensShown(s.kind), c.shown) << name;
            // The shown count alone would miss a request made too early, since a signed-out call
            // shows nothing and only raises the call count.
            EXPECT_EQ(SignedOutCalls(s.kind), 0) << name << ": never asked signed out";
        }
    }
}

// --- The kept services object

class SocialControllerTest : public ServicesTest {
  protected:
    // Creating the object does not sign in by itself; the tests either let the remote
    // configuration trigger it or call StartSocialController.
    static Ref<SocialController> MakeSocial() {
        return GameObject::Create("SocialController")->AddComponent<SocialController>();
    }
};

// Finds the frame on which the configuration is applied, then steps up to two seconds past it,
// checking that no attempt comes early.
TEST_F(SocialControllerTest, SignsInTwoSecondsAfterTheRemoteConfigurationIsApplied) {
    const struct {
        const char* outcome;
        const char* line;
    } cases[] = {{"success", "Authenticated, checking achievements"},
                 {"fail", "Failed to authenticate"}};
    for (const auto& c : cases) {
        Restart();
        PlatformConfig::Set("gameServices.signIn", c.outcome);
        LogCapture                  log;
        const Ref<SocialController> social = MakeSocial();
        server                             = MakeServerManager();
        ASSERT_TRUE(server) << c.outcome;
        // Minus one means "not seen yet". The loop gives up after 40 frames, and the assertion
        // below then fails instead of letting the test wait forever.
        float applied = -1;
        for (int i = 0; i < 40 && applied < 0; ++i) {
            Frames(1);
            // The log line is the only sign used here that the configuration has been applied, so
            // changing its text would break the timing below.
            if (log.Contains("configResponse.status")) applied = Time::time();
        }
        ASSERT_GE(applied, 0) << c.outcome << ": the configuration was applied";
        EXPECT_TRUE(social->IsInvoking("Authenticate")) << c.outcome;
        // Stopping half a frame short absorbs rounding in the summed frame times. If a frame were
        // 0.1 s, the loop would end once the clock passed applied + 1.95, that is, on the frame at
        // 2.0 and not one later.
        while (Time::time() < applied + 2 - kFrame / 2) {
            EXPECT_EQ(GameServices::SignInAttempts(), 0) << c.outcome << " at " << Time::time();
            Frames(1);
        }
        EXPECT_EQ(GameServices::SignInAttempts(), 1) << c.outcome << " at " << Time::time();
        EXPECT_TRUE(GameServices::IsActivated()) << c.outcome;
        // The result line is already expected on the frame where the delayed call fires, with no
        // further step.
        EXPECT_EQ(log.Count(c.line), 1) << c.outcome;
        // More frames show that the delayed call does not repeat, even after a failure.
        Frames(20);
        EXPECT_EQ(GameServices::SignInAttempts(), 1) << c.outcome << ": once";
    }
}

TEST_F(SocialControllerTest, TheMenuSignsInAgainOnlyWhenTheFirstAttemptFailed) {
    for (const char* outcome : {"success", "fail"}) {
        Restart();
        PlatformConfig::Set("gameServices.signIn", outcome);
        // Starts the delayed sign-in directly, so no server manager or remote configuration is
        // needed here.
        MakeSocial()->StartSocialController();
        Wait(2);
        ASSERT_EQ(GameServices::SignInAttempts(), 1) << outcome;
        const Ref<GPSM> menu = GameObject::Create("Menu")->AddComponent<GPSM>();
        Frames(1);
        const bool first = std::string(outcome) == "success";
        EXPECT_EQ(GameServices::SignInAttempts(), first ? 1 : 2) << outcome;
        // "Init Called" staying in place shows that the menu skipped its login. After a failure
        // the same scripted outcome applies again, so the menu's retry is refused too.
        EXPECT_EQ(menu->adsDebug, first ? "Init Called" : "login FAILURE") << outcome;
    }
}

TEST_F(SocialControllerTest, ReportsAndScreensLogTheirOutcomeAndSignInWhenSignedOut) {
    const struct {
        const char* name;
        bool        signedIn;
        const char* reportOutcome;  // of scores and progress
        void (*act)(SocialController&);
        std::vector<std::string>                 lines;
        // In the signed-in rows the one "Authenticate" is the set-up's own, so the act added none.
        // In the signed-out rows it is the sign-in that the show call starts in place of opening
        // the screen.
        std::vector<std::pair<const char*, int>> calls;  // kind, count after the act
    } cases[] = {
        {"score reported",
         true,
         "success",
         [](SocialController& s) { s.ReportScore(1234, "board-7"); },
         {"Reporting score 1234 on leaderboard board-7", "Reported score successfully"},
         {{"ReportScore", 1}}},
        {"score refused",
         true,
         "fail",
         [](SocialController& s) { s.ReportScore(5, "board-7"); },
         {"Reporting score 5 on leaderboard board-7", "Failed to report score"},
         {{"ReportScore", 1}}},
        {"score while signed out",
         false,
         "success",
         [](SocialController& s) { s.ReportScore(5, "board-7"); },
         {"Reporting score 5 on leaderboard board-7", "Failed to report score"},
         {{"ReportScore", 1}}},
        {"achievement unlocked",
         true,
         "success",
         [](SocialController& s) { s.UnlockAchievement("ach-3"); },
         {"Achievement unlocked ach-3"},
         {{"ReportProgress", 1}}},
        {"achievement refused",
         true,
         "fail",
         [](SocialController& s) { s.UnlockAchievement("ach-3"); },
         {"Failed to unlock achievement ach-3"},
         {{"ReportProgress", 1}}},
        {"leaderboards shown",
         true,
         "success",
         [](SocialController& s) { s.ShowLeaderboard(); },
         {},
         {{"ShowLeaderboardUI", 1}, {"Authenticate", 1}}},
        {"one leaderboard asked: all shown",
         true,
         "success",
         [](SocialController& s) { s.ShowLeaderboard("board-7"); },
         {},
         {{"ShowLeaderboardUI", 1}, {"Authenticate", 1}}},
        {"achievements shown",
         true,
         "success",
         [](SocialController& s) { s.ShowAchivementUI(); },
         {},
         {{"ShowAchievementsUI", 1}, {"Authenticate", 1}}},
        {"leaderboards signed out: sign-in",
         false,
         "success",
         [](SocialController& s) { s.ShowLeaderboard(); },
         {"Authenticated, checking achievements"},
         {{"ShowLeaderboardUI", 0}, {"Authenticate", 1}}},
        {"achievements signed out: sign-in",
         false,
         "success",
         [](SocialController& s) { s.ShowAchivementUI(); },
         {"Authenticated, checking achievements"},
         {{"ShowAchievementsUI", 0}, {"Authenticate", 1}}},
    };
    for (const auto& c : cases) {
        Restart();
        // Both report outcomes are set together, so a row needs one field whichever kind it
        // reports. The sign-in outcome is left at its default, which the signed-out rows need to
        // be a success.
        PlatformConfig::Set("gameServices.reportScore", c.reportOutcome);
        PlatformConfig::Set("gameServices.reportProgress", c.reportOutcome);
        const Ref<SocialController> social = MakeSocial();
        if (c.signedIn) {
            GameServices::Activate();
            GameServices::Authenticate(nullptr);
            Frames(1);
        }
        // Opened after the set-up sign-in to keep its lines out of the exact comparison below,
        // where an empty list means that showing a screen logs nothing.
        LogCapture log;
        c.act(*social);
        // Reports and sign-ins deliver their results on a later frame; without this step only the
        // "Reporting score" lines would be there.
        Frames(1);
        std::vector<std::string> lines;
        for (const auto& l : log.Lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines) << c.name;
        // A score sent while signed out still counts as one call: the request reaches the service
        // and is refused there, although the configured outcome is a success.
        for (const auto& [kind, count] : c.calls)
            EXPECT_EQ(GameServices::CountCalls(kind), count) << c.name << " " << kind;
    }
}

}  // namespace
