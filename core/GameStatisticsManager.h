#pragma once
// Lifetime statistics per mode, the two currencies and the counters of the mission being played,
// on the persistent managers object; the in-mission screen folds the counters in at mission end.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class GameStatisticsManager : public Behaviour {
    COMPONENT(GameStatisticsManager, Behaviour)
  public:
    static inline Ref<GameStatisticsManager> instance;  // set when it wakes
    static Ref<GameStatisticsManager>        Instance() { return instance; }

    // --- Lifetime totals, Heroic
    int   totalKills          = 0;
    int   totalheadKills      = 0;
    int   totalShotsFired     = 0;
    int   totalShotsHitEnemy  = 0;
    int   accuracy            = 0;  // %, derived at LoadStats
    float totalKillPoints     = 0;
    int   longestShotDistance = 0;  // m
    float totalTimePlayed     = 0;  // s in missions

    // --- Lifetime totals, Legendary
    int   totalKillsLegendary          = 0;
    int   totalheadKillsLegendary      = 0;
    int   totalShotsFiredLegendary     = 0;
    int   totalShotsHitEnemyLegendary  = 0;
    int   accuracyLegendary            = 0;
    float totalKillPointsLegendary     = 0;
    int   longestShotDistanceLegendary = 0;
    float totalTimePlayedLegendary     = 0;

    // --- Balances
    int totalMedals = 0;
    int totalCash   = 1000;  // replaced by the stored balance at start

    // --- Counters of the mission being played
    int   killsCurrentLevel               = 0;
    int   headKillsCurrentLevel           = 0;
    int   shotsFiredCurrentLevel          = 0;
    int   shotsHitEnemyCurrentLevel       = 0;
    int   accuracyCurrentLevel            = 0;  // %
    int   killPointsCurrentLevel          = 0;
    float longestShotDistanceCurrentLevel = 0;  // m
    float totalTimePlayedCurrentLevel     = 0;  // s, advanced by the in-mission screen

    // --- Scene data
    std::vector<int> missionCashOnSuccess;  // success cash per mission, index = mission number - 1
    Ref<GameObject>  killPointsObj;         // body-shot popup; showing while active
    Ref<GameObject>  killPointsHeadObj;     // head-shot popup
    Ref<Text>        killpointsText;        // "+" and the number
    Ref<Text>        killpointsHeadText;
    std::string      headShotAudio;  // clip name, played on this object's audio source

    // --- Count-up guards
    bool updatingPrev     = false;  // a kill-point count-up runs
    bool updatingPrevMeds = false;  // a medal count-up runs

    // --- Statistics and balances
    void    LoadStats();
    void    SaveStats();
    void    IncrementCash(int cashToAdd);               // may be negative; stored and saved at once
    void    IncrementMedals(int medalsToAdd);           // likewise
    void    AddMedals(int meds);                        // in-mission medal animation and count-up
    Routine UpdateTotalMedals(int num, bool positive);  // positive counts down
    void    OffMedalAnim();
    void    OffCashAnim();
    void    ResetCurrentLevelPoints();
    void    UpdateCurrentLevelAccuracy();
    void    UpdateCurrentLevelStatsToTotalStats();
    void    EnablePlayerPrefs();  // first-run seeding, once per install
    void    EnableTestPlayerPrefs() {}
    // The success cash of a mission number (1-based); 0 with a log line outside the table.
    int MissionCashOnSuccessFor(int missionNumber) const;

    // hits / shots x 100 in single precision, truncated; 0 without shots.
    static int Accuracy(int shotsHit, int shotsFired);

    // --- Kill points, stars and score reporting
    void        GiveKillPoints(int num, bool head);
    void        GiveBonusPts(int num);
    Routine     UpdateTotalKillPoints(int num, bool positive);
    Routine     UpdateKillPointsUI(int num, bool head);
    Routine     GKP(int num);               // retries a body-shot award once its popup has hidden
    Routine     GKPH(int num);              // the same for head shots
    int         CalculateRewardedStarts();  // 0..3 for the mission just played
    int         IdealMissionTime() const;   // s, for GameState::currentMission
    static int  IdealMissionTime(int mission);
    void        GPGSPushLeaderboardData();
    void        GPGSPushAchievementData();
    void        TournamentSaveStats();
    std::string GetTournamentKey() const;
    void        OnPushScoresComplete(const std::string& /*response*/) {}
    void        OnPushScoresFailed(const std::string& /*error*/) {}

    // The star formula on plain figures. No kill, or neither a shot nor a hit, gives 0 stars.
    struct MissionFigures {
        int   kills = 0, headKills = 0, shotsFired = 0, shotsHit = 0;
        float longestShot = 0;  // m
        float timePlayed  = 0;  // s
    };
    static int RewardedStars(const MissionFigures& mission, float idealTime);

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    void SubscribeTournamentReplies();
    void UnsubscribeTournamentReplies();
    bool IsHeroic() const;

    int pushCompleteHandler_ = 0;  // ids in the tournament client's events, 0 when none
    int pushFailedHandler_   = 0;
};
