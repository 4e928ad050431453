#pragma once
// The game-services facade of the menu scene: sign-in, achievement unlocks and leaderboard scores.
// Posting reads only the identifier lists, so it works through `instance` after its scene has gone.
// The menu's sign-in, screens and name-entry logins are declared; they only log in this build.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"

class GooglePlayServicesManager : public Behaviour {
    COMPONENT(GooglePlayServicesManager, Behaviour)
  public:
    enum class LoginCallState : std::int32_t {  // what to open after a sign-in
        lcs_normal      = 0,
        lcs_leaderboard = 1,
        lcs_achievement = 2,
        lcs_GPGS        = 3,
    };
    enum class Leaderboard : std::int32_t {
        l0_highScores  = 0,  // no identifier
        l1_timePlayed  = 1,
        l2_accuracy    = 2,
        l3_longestShot = 3,
        l4_headshots   = 4,
        l5_totalKills  = 5,
    };
    enum class Achievements : std::int32_t {
        a0_kills_50      = 0,
        a1_kills_100     = 1,
        a2_kills_200     = 2,
        a3_headshots_50  = 3,
        a4_headshots_100 = 4,
        a5_headshots_200 = 5,
    };

    static inline Ref<GooglePlayServicesManager> instance;  // stays after its scene unloads
    static Ref<GooglePlayServicesManager>        Instance() { return instance; }

    Ref<InputField>          userName;             // tournament login name, handed by the menu
    Ref<InputField>          userNameLeaderboard;  // leaderboard login name, handed by the menu
    std::string              adsDebug       = "empty";  // last status text
    std::vector<std::string> achievementIDs = {         // by Achievements
                                               "GSACH0000000000000", "GSACH0000000000001",
                                               "GSACH0000000000002", "GSACH0000000000003",
                                               "GSACH0000000000004", "GSACH0000000000005"};
    std::vector<std::string> leaderboardIDs = {// by Leaderboard
                                               "",
                                               "GSLDB0000000000001",
                                               "GSLDB0000000000002",
                                               "GSLDB0000000000003",
                                               "GSLDB0000000000004",
                                               "GSLDB0000000000005"};

    // Reports a score to leaderboardIDs[id] while signed in; the completion is ignored.
    void GPSGPostScoreToLeaderBoard(std::int32_t id, std::int64_t score);
    // Reports progress for achievementIDs[id] once: a success is remembered in the preferences
    // ("Achievement" + identifier) and never reported again; a failure is tried at the next call.
    void GPSGPostAchievement(std::int32_t id, double progress);

    // --- Menu entries
    void GPGSLogin(LoginCallState lcs);
    void GPGSShowLeaderboard();
    void GPGSShowAchievements();
    void LoginLeaderboardPressedFromMenu();
    void LoginTournamentPressedFromMenu();

  protected:
    void Awake() override { instance = this; }
};
