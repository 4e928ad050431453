/*
 * Signs the player in to the platform's game services and passes scores, achievements and their
 * screens on to them. ServerManager calls StartSocialController once the remote configuration is
 * applied, and the sign-in follows after a short delay. The results of sign-in and reports are
 * only logged; the screens ask GameServices itself whether the player is signed in.
 */
#include "services/SocialController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/GameServices.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { SocialController::instance = nullptr; });

constexpr float kSignInDelay = 2;  // s of game time after the remote configuration

}  // namespace

// Invoke finds Authenticate by its string here, so the two must stay equal. The cast picks the
// ShowLeaderboard overload without parameters.
REGISTER_COMPONENT(SocialController) {
    using S = SocialController;
    type.Method("StartSocialController", &S::StartSocialController)
        .Method("Authenticate", &S::Authenticate)
        .Method("ProcessAuthentication", &S::ProcessAuthentication)
        .Method("ShowLeaderboard", static_cast<void (S::*)()>(&S::ShowLeaderboard))
        .Method("ShowAchivementUI", &S::ShowAchivementUI)
        .Method("UnlockAchievement", &S::UnlockAchievement);
}

void SocialController::Awake() {
    // A second copy removes itself and leaves the first in charge.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // As a child of the persistent managers the object goes with them.
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

void SocialController::StartSocialController() {
    Invoke("Authenticate", kSignInDelay);
}

// Completions touch only this component's log lines, so a gone object is no harm.
void SocialController::Authenticate() {
    // Activation comes before each sign-in attempt, including those made from the two screens.
    GameServices::Activate();
    Ref<SocialController> self(this);
    GameServices::Authenticate([self](bool success) { self->ProcessAuthentication(success); });
}

void SocialController::ProcessAuthentication(bool success) {
    Log::Info(success ? "Authenticated, checking achievements" : "Failed to authenticate");
}

void SocialController::ReportScore(std::int32_t score, const std::string& leaderboardID) {
    Log::Info("Reporting score {} on leaderboard {}", score, leaderboardID);
    GameServices::ReportScore(score, leaderboardID, [](bool success) {
        Log::Info(success ? "Reported score successfully" : "Failed to report score");
    });
}

void SocialController::ShowLeaderboard() {
    // When not signed in, the request only starts a sign-in; the screen does not open by itself
    // afterwards and must be asked for again.
    if (GameServices::IsAuthenticated())
        GameServices::ShowLeaderboardUI();
    else
        Authenticate();
}

void SocialController::ShowLeaderboard(const std::string& /*leaderboardID*/) {
    ShowLeaderboard();
}

void SocialController::ShowAchivementUI() {
    if (GameServices::IsAuthenticated())
        GameServices::ShowAchievementsUI();
    else
        Authenticate();
}

// A refused report is logged as such, never as an unlock.
void SocialController::UnlockAchievement(const std::string& id) {
    // The id is captured by value, because the answer can arrive after the caller's string is
    // gone.
    GameServices::ReportProgress(id, 100, [id](bool success) {
        if (success)
            Log::Info("Achievement unlocked {}", id);
        else
            Log::Info("Failed to unlock achievement {}", id);
    });
}
