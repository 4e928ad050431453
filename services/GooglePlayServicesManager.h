#pragma once
// The game-services facade of the menu scene: the menu's sign-in and the service's screens,
// achievement unlocks and leaderboard scores for the statistics manager, and the name-entry login
// that stores a typed name as the web-leaderboard name and, once, as the tournament identity.
// Posting reads only the identifier lists, so it works through `instance` after its scene has gone.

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
    std::string              userNameToUse;        // the name taken from one of the fields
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
    bool openLeaderBoard = false;  // open the menu leaderboard after the name-entry login
    bool openTournament  = false;  // join the tournament after the name-entry login

    // Reports a score to leaderboardIDs[id] while signed in; the completion is ignored.
    void GPSGPostScoreToLeaderBoard(std::int32_t id, std::int64_t score);
    // Reports progress for achievementIDs[id] once: a success is remembered in the preferences
    // ("Achievement" + identifier) and never reported again; a failure is tried at the next call.
    void GPSGPostAchievement(std::int32_t id, double progress);

    // --- Sign-in and the service's screens
    // Signs in unless signed in; a success opens the screen `lcs` names (achievements or
    // leaderboards), a failure only sets and logs "login FAILURE".
    void GPGSLogin(LoginCallState lcs);
    void GPGSShowLeaderboard();   // signed out: signs in first, then shows it
    void GPGSShowAchievements();  // likewise

    // --- Name-entry login: local, asks no server and always succeeds
    void LoginLeaderboardPressedFromMenu();  // from the leaderboard panel's field
    void LoginTournamentPressedFromMenu();   // from the tournament panel's field
    void Login(bool openLBoard);             // with the name already in userNameToUse
    void LoginTournament();
    // Stores the name; the tournament identity only while none is stored.
    void ProcessAuthentication(bool success);

  protected:
    void Awake() override;
    void Start() override;
};
