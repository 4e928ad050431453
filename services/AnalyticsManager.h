#pragma once
// The analytics facade: every gameplay event (missions, weapons, purchases, deaths, achievements,
// ads, tutorial steps) becomes one line in the engine log; nothing is sent anywhere. Mission and
// weapon names are read from GameState and WeaponProperties at each call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameState.h"

class AnalyticsManager {
  public:
    bool showTestLogs = true;  // every event but WatchAd logs only while set

    static AnalyticsManager& GetInstance();

    void WeaponUsed();
    void WeaponUsedMission();
    void MissionStart();
    void FunnelMission();
    void MissionComplete();
    void MissionCompleteTime(std::int32_t time);  // s played
    void MissionFail();
    void MissionFailedTime(std::int32_t time);
    void PlayerKilled();
    void WeaponBuy(std::string_view name);
    void WeaponUpgrade(std::string_view name, std::int32_t level);
    void AchievementUnlocked(std::string_view achievement);
    void AchievementClaimed(std::string_view achievement);
    void WatchAd(GameState::AdRewardType type);
    void FunnelTutorialWithStep(std::int32_t stepNumber, std::string_view stepName);
    void TutoriaSkipped() {}
    void AppLaunchedWithBundleCode();

    // The duration bucket of a time in seconds: "[0-10]" ... "[1201-2000]", ">2000".
    static std::string GetTimeWindow(std::int32_t seconds);

  private:
    AnalyticsManager() = default;
    void               Write(const std::string& line) const;  // only while showTestLogs
    static std::string MissionTitle();
    static std::string WeaponLine(std::string_view prefix);

    static std::unique_ptr<AnalyticsManager> instance_;
    static const int                         resetHook_;  // Engine::Reset drops it
};
