#pragma once
// The game's own achievements: persistent counters and the milestones of "Plists/Achievements",
// created with GameState; each counter change re-evaluates the milestones of its type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/PlistValue.h"

namespace Achievements {

class Achievement;

class AchievementsManager {
  public:
    enum class AchievementTypes : std::int32_t {
        k_totalKills               = 0,
        k_totalHeadKills           = 1,
        k_totalTimePlayed          = 2,
        k_mission                  = 3,  // counts the preference "MissionsCompleted"
        k_weaponAK47Kills          = 4,
        k_weaponM4Kills            = 5,
        k_weaponMP5Kills           = 6,
        k_weaponM1911Kills         = 7,
        k_weaponShotgunKills       = 8,
        k_weaponSWAT_ShotgunKills  = 9,
        k_weaponFNP_90Kills        = 10,
        k_weaponUzi_CO2Kills       = 11,
        k_weaponSniperRifleKills   = 12,
        k_weaponSniperRifle_1Kills = 13,
        k_weaponDRS_50_Kills       = 14,
        k_longest_30               = 15,
        k_longest_40               = 16,
        k_longest_50               = 17,
        k_longest_60               = 18,
        k_longest_70               = 19,
        k_longest_80               = 20,
        k_longest_90               = 21,
        k_longest_100              = 22,
        k_longest_110              = 23,
    };
    static constexpr int kTypeCount = 24;

    static constexpr const char* achievementSaveGetDBKey = "ACHIEVEMENT_DB_";

    // --- Counters, stored under achievementSaveGetDBKey + the field's name
    int   totalKills               = 0;
    int   totalHeadKills           = 0;
    float totalTimePlayed          = 0;  // s; stored at mission end
    int   weaponAK47Kills          = 0;
    int   weaponM4Kills            = 0;
    int   weaponMP5Kills           = 0;
    int   weaponM1911Kills         = 0;
    int   weaponShotgunKills       = 0;
    int   weaponSWAT_ShotgunKills  = 0;
    int   weaponFNP_90Kills        = 0;
    int   weaponUzi_CO2Kills       = 0;
    int   weaponSniperRifleKills   = 0;
    int   weaponSniperRifle_1Kills = 0;
    int   weaponDRS_50_Kills       = 0;
    int   k_longest_30             = 0;  // kills at 30 m or farther
    int   k_longest_40             = 0;
    int   k_longest_50             = 0;
    int   k_longest_60             = 0;
    int   k_longest_70             = 0;
    int   k_longest_80             = 0;
    int   k_longest_90             = 0;
    int   k_longest_100            = 0;
    int   k_longest_110            = 0;

    // --- Milestones
    PlistValue achievementsData;  // the parsed table
    std::unordered_map<std::string, std::vector<std::shared_ptr<Achievement>>>
        allAchievements;  // type name to its milestones, in table order
    int completedAchievements = 0;
    int claimedUchievement    = 0;
    int unclaimedMedals       = 0;  // rewards of the completed, unclaimed milestones

    // --- Access
    static AchievementsManager& GetInstance();
    // Drops the counters and milestones held in memory; the next GetInstance reads the store
    // again (a progress reset must not write the old counters back).
    static void Unload();

    // --- Store and table
    void LoadAll();
    void SaveAll();
    void LoadAchievements();

    // --- Queries
    std::string GetAchievementProgressCurrentValue(std::string_view typeName) const;
    int  GetUnclaimedAchievements() const { return completedAchievements - claimedUchievement; }
    int  GetUnclaimedMedals() const { return unclaimedMedals; }
    void UpdateAchievements(AchievementTypes type, const std::string& value);

    // --- Counter updates from gameplay
    void UpdateTotalKills();
    void UpdateHeadKills();
    void UpdateWeaponKills();
    void UpdateLongestDistanceShot(float distance);  // m
    void UpdateTime(float seconds);                  // in memory only
    void UpdateTimeAchievement();
    void UpdateMissions(int count);

    // The type's value name ("k_totalKills"); its decimal number outside the enum. TryParse leaves
    // `out` alone when the name is none of them.
    static std::string NameOf(AchievementTypes type);
    static bool        TryParse(std::string_view name, AchievementTypes& out);

  private:
    AchievementsManager() = default;
    // Raises an int counter by one, updates its type with it and stores it.
    void RaiseCounter(AchievementTypes type);
    // Builds one entry of the table; false (with a log line) ends the build.
    bool AddTypeFromTable(const PlistValue& entry, size_t index);

    static std::unique_ptr<AchievementsManager> instance_;
    static const int                            resetHook_;  // Engine::Reset drops it
};

// One milestone: a counter threshold of a type with a medal reward.
class Achievement {
  public:
    std::string id;                         // table reward + "_" + type + "_" + condition
    std::string type;                       // the type's value name
    std::string condition;                  // the threshold as written
    int         reward = 0;                 // medals: the table's reward x 0.6, rounded up
    std::string text;                       // display text in the current language
    int         completed             = 0;  // 1 once the counter reached the condition
    int         claimed               = 0;  // 1 once the reward was claimed
    float       progress              = 0;  // counter / condition; may exceed 1
    std::string achievementClaimedKey = "ACHIEVEMENT_CLAIMED_";

    Achievement(std::string type, int tableReward, std::string condition);

    void UpdateCompleted(const std::string& value);
    void UpdateProgress();
    void UpdateList(const std::string& value, int reward);
    void UpdateText();
    // Marks a completed, unclaimed milestone claimed; refuses (false, one log line) any other,
    // so the caller pays nothing then. It pays nothing itself.
    bool Claim();
    void Reset();
    void ShowData() const;
};

}  // namespace Achievements
