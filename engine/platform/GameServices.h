#pragma once
// The game-services platform: activation, sign-in of the local player, leaderboard scores,
// achievement progress and the service's own screens. Nothing here talks to a network: each
// outcome comes from PlatformConfig ("gameServices.signIn", "gameServices.reportScore",
// "gameServices.reportProgress", all succeeding by default), every call is recorded, and
// completions arrive on the main thread in the frame's callback phase, never inside the call.
// "gameServices.signIn" may list one outcome per attempt ("fail,success": the first sign-in is
// refused, every later one succeeds; the last entry holds for the attempts after the list). A
// screen asked for while signed out shows nothing, as on a device: the record says so.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameServices {
  public:
    using Completion = std::function<void(bool success)>;

    struct Call {
        std::string kind;      // "Activate", "Authenticate", "ReportScore", "ReportProgress",
                               // "ShowLeaderboardUI", "ShowAchievementsUI"
        std::string id;        // leaderboard or achievement identifier
        double      value;     // score or progress
        bool        signedIn;  // the local player was signed in when the call was made
    };

    static void Activate();
    static bool IsActivated();
    // Signed in: after a successful Authenticate's completion has run.
    static bool IsAuthenticated();
    static void Authenticate(Completion done);
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done);
    static void ReportProgress(const std::string& achievementId, double progress, Completion done);
    // Shown only while signed in; asked for signed out, nothing shows (logged).
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();

    // --- Tests and the console
    static const std::vector<Call>& Calls();
    static int                      CountCalls(const std::string& kind);
    // Screens of one kind ("ShowLeaderboardUI", "ShowAchievementsUI") that were shown: asked for
    // while signed in.
    static int  ScreensShown(const std::string& kind);
    static int  SignInAttempts();  // since the last Reset
    static void SignOut();
    static void Reset();  // also on Engine::Reset
};
