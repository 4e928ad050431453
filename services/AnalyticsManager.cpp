/*
 * Turns gameplay events into single text lines and passes them to the engine log. Event methods
 * build their line, taking mission and weapon names from the shared helpers, and hand it to Write,
 * which drops it when showTestLogs is off. WatchAd bypasses Write and logs directly. The one
 * instance is made on first use and dropped at an engine reset.
 */
#include "services/AnalyticsManager.h"

#include <array>

#include "core/WeaponProperties.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "services/CurrentBundleCode.h"

std::unique_ptr<AnalyticsManager> AnalyticsManager::instance_;
// A static member rather than a free constant, so that the lambda may reach the private instance_.
// A reference kept from GetInstance dangles after a reset, and the next call builds a new object
// with showTestLogs back at true.
const int AnalyticsManager::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

AnalyticsManager& AnalyticsManager::GetInstance() {
    // The constructor is private, which std::make_unique could not call, hence the plain new.
    if (!instance_) instance_.reset(new AnalyticsManager());
    return *instance_;
}

void AnalyticsManager::Write(const std::string& line) const {
    // The switch is tested after the caller has built the line, so turning logs off does not save
    // the name lookups.
    if (showTestLogs) Log::Info(line);
}

std::string AnalyticsManager::MissionTitle() {
    GameState& gs = GameState::GetInstance();
    return gs.MissionName(static_cast<int>(gs.currentMission));
}

// The prefix has to bring its own label and equals sign for the primary weapon; the secondary
// weapon and the mission are appended after it.
std::string AnalyticsManager::WeaponLine(std::string_view prefix) {
    GameState&        gs = GameState::GetInstance();
    WeaponProperties& wp = WeaponProperties::GetInstance();
    return std::string(prefix) + wp.GetWeaponName(GameState::NameOf(gs.primaryWeapon)) +
           " Secondary = " + wp.GetWeaponName(GameState::NameOf(gs.secondaryWeapon)) +
           " Mission = " + MissionTitle();
}

void AnalyticsManager::WeaponUsed() {
    Write(WeaponLine("WeaponUsedPrimary = "));
}
void AnalyticsManager::WeaponUsedMission() {
    Write(WeaponLine("WeaponUsedMission Primary = "));
}
void AnalyticsManager::MissionStart() {
    Write("MissionStart = " + MissionTitle());
}
void AnalyticsManager::FunnelMission() {
    // Uses the mission's number instead of its title, so the step name does not change with the
    // title: value 3 gives "Funnel_start_mission_3".
    Write("Funnel_start_mission_" +
          std::to_string(static_cast<int>(GameState::GetInstance().currentMission)));
}
void AnalyticsManager::MissionComplete() {
    Write("MissionComplete = " + MissionTitle());
}
void AnalyticsManager::MissionCompleteTime(std::int32_t time) {
    Write("MissionCompleteTime = " + MissionTitle() + " Time = " + GetTimeWindow(time));
}
void AnalyticsManager::MissionFail() {
    Write("MissionFail = " + MissionTitle());
}
void AnalyticsManager::MissionFailedTime(std::int32_t time) {
    Write("MissionFailedTime = " + MissionTitle() + " Time = " + GetTimeWindow(time));
}
void AnalyticsManager::PlayerKilled() {
    Write("PlayerKilled = " + MissionTitle());
}
void AnalyticsManager::WeaponBuy(std::string_view name) {
    Write("WeaponBuy = " + std::string(name));
}
void AnalyticsManager::WeaponUpgrade(std::string_view name, std::int32_t level) {
    Write("WeaponUpgrade = " + std::string(name) + " Level = " + std::to_string(level));
}
void AnalyticsManager::AchievementUnlocked(std::string_view achievement) {
    Write("AchievementUnlocked = " + std::string(achievement));
}
void AnalyticsManager::AchievementClaimed(std::string_view achievement) {
    Write("AchievementClaimed = " + std::string(achievement));
}
void AnalyticsManager::WatchAd(GameState::AdRewardType type) {
    Log::Info("WatchAd Reward Type = " + GameState::NameOf(type));
}
void AnalyticsManager::FunnelTutorialWithStep(std::int32_t stepNumber, std::string_view stepName) {
    Write("STEP: " + std::to_string(stepNumber) + ", " + std::string(stepName));
}
void AnalyticsManager::AppLaunchedWithBundleCode() {
    Write("Version Code: " + CurrentBundleCode::bundleCode);
}

// Returns the first bucket whose upper bound is not below the time: 30 gives "[11-30]", 31 gives
// "[31-60]" and 2001 matches none. A negative time falls into the first bucket.
std::string AnalyticsManager::GetTimeWindow(std::int32_t seconds) {
    // Rows must stay in ascending order, as the first match wins. The labels are separate text, so
    // a changed bound needs its own label and the next one edited.
    static constexpr std::array<std::pair<std::int32_t, const char*>, 11> kBuckets = {{
        {10, "[0-10]"},
        {30, "[11-30]"},
        {60, "[31-60]"},
        {150, "[61-150]"},
        {250, "[151-250]"},
        {350, "[251-350]"},
        {450, "[351-450]"},
        {600, "[451-600]"},
        {800, "[601-800]"},
        {1200, "[801-1200]"},
        {2000, "[1201-2000]"},
    }};
    for (const auto& [upTo, bucket] : kBuckets) {
        if (seconds <= upTo) return bucket;
    }
    return ">2000";
}
