#include "services/GooglePlayServicesManager.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/GameServices.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(GooglePlayServicesManager) {
    type.Field("userName", &GooglePlayServicesManager::userName)
        .Field("userNameLeaderboard", &GooglePlayServicesManager::userNameLeaderboard)
        .Field("adsDebug", &GooglePlayServicesManager::adsDebug)
        .Field("achievementIDs", &GooglePlayServicesManager::achievementIDs)
        .Field("leaderboardIDs", &GooglePlayServicesManager::leaderboardIDs)
        .Method("GPGSLogin", &GooglePlayServicesManager::GPGSLogin)
        .Method("GPGSShowLeaderboard", &GooglePlayServicesManager::GPGSShowLeaderboard)
        .Method("GPGSShowAchievements", &GooglePlayServicesManager::GPGSShowAchievements)
        .Method("LoginLeaderboardPressedFromMenu",
                &GooglePlayServicesManager::LoginLeaderboardPressedFromMenu)
        .Method("LoginTournamentPressedFromMenu",
                &GooglePlayServicesManager::LoginTournamentPressedFromMenu);
}

namespace {

// The identifier at an index of a list, or nullptr with a log line naming the list.
const std::string* IdentifierAt(const std::vector<std::string>& list, std::int32_t id,
                                const char* listName) {
    if (id < 0 || static_cast<size_t>(id) >= list.size()) {
        Log::Warning("GooglePlayServicesManager: {} has no entry {} ({} entries); nothing posted",
                     listName, id, list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(id)];
}

}  // namespace

// Neither post touches the engine through this component: its scene may have gone.
void GooglePlayServicesManager::GPSGPostScoreToLeaderBoard(std::int32_t id, std::int64_t score) {
    const std::string* board = IdentifierAt(leaderboardIDs, id, "leaderboardIDs");
    if (!board || !GameServices::IsAuthenticated()) return;
    GameServices::ReportScore(score, *board, nullptr);
}

void GooglePlayServicesManager::GPSGPostAchievement(std::int32_t id, double progress) {
    Log::Info("Achievement:{}", id);
    const std::string* achievement = IdentifierAt(achievementIDs, id, "achievementIDs");
    if (!achievement) return;
    const std::string reportedKey = "Achievement" + *achievement;
    if (PlayerPrefs::GetInt(reportedKey, 0) != 0 || !GameServices::IsAuthenticated()) return;
    Log::Info("Achievement:{}Condition TRUE", id);
    Ref<GooglePlayServicesManager> self(this);
    GameServices::ReportProgress(*achievement, progress, [self, id, reportedKey](bool success) {
        if (success) {
            PlayerPrefs::SetInt(reportedKey, 1);
            PlayerPrefs::Save();
            self->adsDebug = "ach push SUCCESS";
            Log::Info("Achievement:{}ach push SUCCESS", id);
        } else {
            self->adsDebug = "ach push FAILURE";
            Log::Info("Achievement:{}ach push FAIL", id);
        }
    });
}

void GooglePlayServicesManager::GPGSLogin(LoginCallState lcs) {
    Log::Info("GooglePlayServicesManager: sign-in requested (state {}); not in this build",
              static_cast<int>(lcs));
}

void GooglePlayServicesManager::GPGSShowLeaderboard() {
    Log::Info("GooglePlayServicesManager: leaderboards screen requested; not in this build");
}

void GooglePlayServicesManager::GPGSShowAchievements() {
    Log::Info("GooglePlayServicesManager: achievements screen requested; not in this build");
}

void GooglePlayServicesManager::LoginLeaderboardPressedFromMenu() {
    Log::Info("GooglePlayServicesManager: leaderboard login requested; not in this build");
}

void GooglePlayServicesManager::LoginTournamentPressedFromMenu() {
    Log::Info("GooglePlayServicesManager: tournament login requested; not in this build");
}
