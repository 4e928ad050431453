/*
 * Answers game-service calls from settings and keeps the sign-in state they depend on. Each
 * request first adds itself to the record, then settles its outcome during the call, and leaves
 * only the completion to a posted task. Sign-in itself changes inside such a task, so a score
 * reported right after Authenticate in the same frame still counts as signed out. All of it lives
 * in the one State behind S().
 */
#include "engine/platform/GameServices.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformConfig.h"

namespace {

struct State {
    bool                            activated      = false;
    bool                            authenticated  = false;
    int                             signInAttempts = 0;
    std::vector<GameServices::Call> calls;
};

State& S() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static State state;
    return state;
}

// The variable exists for its initialiser, which registers the hook at program start.
const int kResetHook = EngineHooks::reset().Add([] { GameServices::Reset(); });

constexpr std::size_t kMaxCalls = 4096;  // the record is for tests and the console

void Record(std::string kind, std::string id = "", double value = 0) {
    auto& calls = S().calls;
    // Dropping the oldest 2048 at once keeps the costly shift rare. CountCalls and ScreensShown
    // count only what is still in the record.
    if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    // Sign-in is stored as it is now, so a later SignOut does not change what ScreensShown
    // reports.
    calls.push_back({std::move(kind), std::move(id), value, S().authenticated});
}

void ShowScreen(const char* kind, const char* what) {
    Record(kind);
    if (!S().authenticated)
        Log::Warning("Game services: the {} screen was asked for while signed out; nothing shown",
                     what);
}

void Complete(GameServices::Completion done, bool success) {
    // Calling an empty std::function would throw, so no task is queued for one.
    if (!done) return;
    MainThread::Post([done = std::move(done), success] { done(success); });
}

}  // namespace

void GameServices::Activate() {
    Record("Activate");
    S().activated = true;
}

bool GameServices::IsActivated() {
    return S().activated;
}

bool GameServices::IsAuthenticated() {
    return S().authenticated;
}

void GameServices::Authenticate(Completion done) {
    Record("Authenticate");
    if (!S().activated) Log::Warning("Game services: sign-in before activation");
    // The counter rises even for refused attempts and is read before it is raised: with
    // "fail,success" attempt 0 fails and attempt 1 succeeds. Choosing here lets two sign-ins in
    // one frame take successive entries.
    const bool success =
        PlatformConfig::GetBoolAt("gameServices.signIn", S().signInAttempts++, true);
    MainThread::Post([done = std::move(done), success] {
        // Set before the completion runs, so that code in it already finds the player signed in.
        if (success) S().authenticated = true;
        if (done) done(success);
    });
}

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                               Completion done) {
    Record("ReportScore", leaderboardId, static_cast<double>(score));
    // The result is fixed before posting; signing in or out before the completion runs does not
    // alter it.
    Complete(std::move(done),
             S().authenticated && PlatformConfig::GetBool("gameServices.reportScore", true));
}

void GameServices::ReportProgress(const std::string& achievementId, double progress,
                                  Completion done) {
    Record("ReportProgress", achievementId, progress);
    Complete(std::move(done),
             S().authenticated && PlatformConfig::GetBool("gameServices.reportProgress", true));
}

void GameServices::ShowLeaderboardUI() {
    ShowScreen("ShowLeaderboardUI", "leaderboards");
}

void GameServices::ShowAchievementsUI() {
    ShowScreen("ShowAchievementsUI", "achievements");
}

const std::vector<GameServices::Call>& GameServices::Calls() {
    return S().calls;
}

int GameServices::CountCalls(const std::string& kind) {
    int n = 0;
    for (const auto& c : S().calls)
        if (c.kind == kind) ++n;
    return n;
}

int GameServices::ScreensShown(const std::string& kind) {
    int n = 0;
    for (const auto& c : S().calls)
        if (c.kind == kind && c.signedIn) ++n;
    return n;
}

int GameServices::SignInAttempts() {
    return S().signInAttempts;
}

void GameServices::SignOut() {
    S().authenticated = false;
}

void GameServices::Reset() {
    S() = State{};
}
