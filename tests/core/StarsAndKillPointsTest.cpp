// GameStatisticsManager: the star formula with its ideal times, the kill-point popups and their
// count-ups, and the tournament statistics of endless missions.

#include "ProgressionTestSupport.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "mission/GameController.h"
#include "web/TournamentManager.h"

namespace {

using AllMissions = GameState::AllMissions;

// Checks how a mission's figures become stars, how kill points reach the popups and the stored
// totals, and how endless missions add up for a tournament. The star cases fill a manager's
// current-level fields and compare the rounded sum. The kill-point cases build popups in SetUp,
// give points and then run the engine clock, because the label, the total and the hiding of the
// popup follow over time. The tournament cases save two missions through one manager and read the
// sums back from PlayerPrefs, which is emptied before each case.
class StarsTest : public ProgressionTest {};

// Missions 37 and 40 share 9999 s, while 0, negative numbers and anything from 41 up fall back to
// 60 s, so the lookup must check both ends of its table.
TEST_F(StarsTest, IdealTimeByMissionAndSixtyOutsideTheTable) {
    const struct {
        int mission, seconds;
    } cases[] = {{1, 93},   {2, 174},  {14, 122}, {15, 180}, {21, 180},  {22, 390},
                 {24, 210}, {32, 240}, {33, 300}, {36, 300}, {37, 9999}, {40, 9999},
                 {0, 60},   {-1, 60},  {41, 60},  {1000, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameStatisticsManager::IdealMissionTime(c.mission), c.seconds) << c.mission;
    }
    // The overload without an argument takes its mission from the game state, so that has to be
    // set before the call.
    gs().currentMission = AllMissions::k_PathwayRescue_Hostage;
    EXPECT_EQ(MakeManager()->IdealMissionTime(), 390);
}

// The sum adds head kills per kill, hits per shot, a distance part (40 m gives 0.2, 100 m gives
// 0.5) and a time part of at most 0.5. It then rounds to the nearest whole number, and ties go to
// the even one: 0.5 + 1 + 0.5 + 0.5 = 2.5 gives 2, while 0.5 + 0.5 + 0 + 0.5 = 1.5 also gives 2.
// No kills, or neither shots nor hits, give 0 stars whatever the other figures are.
TEST_F(StarsTest, StarFormulaTiesAndUndefinedSums) {
    using F = GameStatisticsManager::MissionFigures;
    const struct {
        const char* name;
        F           figures;  // kills, head kills, shots, hits, longest m, time s
        int         mission;
        int         stars;
    } cases[] = {
        {"all best in mission 1", {10, 10, 20, 20, 150, 50}, 1, 3},
        {"1.45 rounds down", {10, 5, 20, 10, 40, 186}, 1, 1},
        {"2.5 goes to the even 2", {2, 1, 4, 4, 100, 10}, 1, 2},
        {"1.5 goes to the even 2", {2, 1, 4, 2, 0, 10}, 1, 2},
        {"0.5 goes to the even 0", {1, 0, 1, 0, 0, 10}, 1, 0},
        {"no kill, whatever else", {0, 0, 20, 20, 150, 10}, 1, 0},
        {"head kills without kills", {0, 3, 20, 20, 150, 10}, 1, 0},
        {"neither a shot nor a hit", {5, 5, 0, 0, 150, 10}, 1, 0},
        {"hits without shots count full", {4, 0, 0, 3, 0, 10000}, 1, 1},
        {"a zero time gives the full half", {2, 0, 2, 0, 0, 0}, 1, 0},
        {"a zero time with one more half", {2, 1, 2, 0, 100, 0}, 1, 2},
        {"endless ideal time", {10, 0, 10, 5, 0, 9999}, 37, 1},
        {"unlisted mission uses 60 s", {2, 0, 2, 1, 0, 120}, 0, 1},
    };
    for (const auto& c : cases) {
        // A new manager for each case keeps figures of the previous row out of the sum.
        Ref<GameStatisticsManager> m       = MakeManager();
        // The cast lets the table use numbers such as 0 that have no ideal time of their own.
        gs().currentMission                = static_cast<AllMissions>(c.mission);
        m->killsCurrentLevel               = c.figures.kills;
        m->headKillsCurrentLevel           = c.figures.headKills;
        m->shotsFiredCurrentLevel          = c.figures.shotsFired;
        m->shotsHitEnemyCurrentLevel       = c.figures.shotsHit;
        m->longestShotDistanceCurrentLevel = c.figures.longestShot;
        m->totalTimePlayedCurrentLevel     = c.figures.timePlayed;
        EXPECT_EQ(m->CalculateRewardedStarts(), c.stars) << c.name;
    }
}

TEST_F(StarsTest, StarLogNamesTheCriteria) {
    LogCapture log;
    // The static form takes the ideal time directly. Here 5/10 = 0.5, 10/20 = 0.5, 40 m gives 0.2
    // and half of 93/186 gives 0.25, in the order the log prints them.
    EXPECT_EQ(GameStatisticsManager::RewardedStars({10, 5, 20, 10, 40, 186}, 93), 1);
    EXPECT_TRUE(log.Contains("Stars Calculated: 1.45 ---- Criterias: 0.5,0.5,0.2,0.25"));
}

// A manager whose two popups and labels are scene objects, as in the managers prefab.
class KillPointsTest : public ProgressionTest {
  protected:
    // Builds one popup with a child label for body shots and one for head shots, and hands them to
    // the manager before its first frame.
    void SetUp() override {
        ProgressionTest::SetUp();
        m                                                         = MakeManager();
        // Without this the source could start by itself, and the sound counts should come from
        // awards alone.
        m->gameObject()->AddComponent<AudioSource>()->playOnAwake = false;
        m->headShotAudio                                          = "HeadShot";
        for (bool head : {false, true}) {
            Ref<GameObject> popup = GameObject::Create(head ? "KillPointsHead" : "KillPoints");
            Ref<GameObject> label = GameObject::Create("Label");
            label->transform()->SetParent(popup->transform());
            // Both popups start hidden, so a visible one can only be the result of an award.
            popup->SetActive(false);
            (head ? m->killPointsHeadObj : m->killPointsObj)   = popup;
            (head ? m->killpointsHeadText : m->killpointsText) = label->AddComponent<Text>();
        }
        // One frame lets the manager's start-up finish before a test gives points.
        Engine::Step();
    }
    bool Showing(bool head) const {
        return (head ? m->killPointsHeadObj : m->killPointsObj)->activeSelf();
    }
    std::string Label(bool head) const {
        return (head ? m->killpointsHeadText : m->killpointsText)->text;
    }

    Ref<GameStatisticsManager> m;
};

// The level's points rise at once, while the label and the saved total count up over about a
// second.
TEST_F(KillPointsTest, AwardCountsUpOnItsPopupThenHides) {
    m->GiveKillPoints(25, false);
    EXPECT_TRUE(Showing(false));
    EXPECT_EQ(Label(false), "+0");
    EXPECT_EQ(m->killPointsCurrentLevel, 25);
    Engine::RunFor(0.5f);
    // Drops the leading "+" before parsing. Halfway through, 25 points should stand near 12, and
    // the wide bounds allow for frame timing.
    const int midway = std::stoi(Label(false).substr(1));
    EXPECT_GT(midway, 8);
    EXPECT_LT(midway, 17);
    Engine::RunFor(0.65f);  // 1.15 s: counted up, still showing
    EXPECT_EQ(Label(false), "+25");
    EXPECT_TRUE(Showing(false));
    Engine::RunFor(0.2f);  // 1.35 s
    EXPECT_FALSE(Showing(false));
    // The total is a float raised in small parts, so it is compared with a tolerance.
    EXPECT_NEAR(m->totalKillPoints, 25.0f, 1e-3f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("StatstotalKillPoints"), 25.0f, 1e-3f);
    // The flag must be clear again once the count-up ends, or a later award of this kind would
    // keep waiting.
    EXPECT_FALSE(m->updatingPrev);
}

// A waiting award adds nothing to the level's points until its popup shows: 25 + 50 = 75 at first,
// then 100 once the second body award starts.
TEST_F(KillPointsTest, SameKindQueuesBehindItsPopupOtherKindShowsAtOnce) {
    m->GiveKillPoints(25, false);
    m->GiveKillPoints(25, false);
    m->GiveKillPoints(50, true);
    EXPECT_EQ(m->killPointsCurrentLevel, 75) << "the second body award waits";
    EXPECT_TRUE(Showing(true));
    Engine::RunFor(1.2f);
    // At 1.2 s the first popup still holds the queue; by 1.4 s it has gone.
    EXPECT_EQ(m->killPointsCurrentLevel, 75);
    Engine::RunFor(0.2f);  // the first body popup has hidden; the queued award shows
    EXPECT_EQ(m->killPointsCurrentLevel, 100);
    EXPECT_TRUE(Showing(false));
    Engine::RunFor(2.0f);
    EXPECT_FALSE(Showing(false));
    EXPECT_NEAR(m->totalKillPoints, 100.0f, 1e-3f);
}

// The sound plays for a head shot only when soundfx is 1; both 0 and 2 keep it silent.
TEST_F(KillPointsTest, HeadShotSoundFollowsTheSoundSetting) {
    const struct {
        int  soundfx;
        bool head;
        int  plays;
    } cases[] = {{1, true, 1}, {2, true, 0}, {0, true, 0}, {1, false, 0}};
    for (const auto& c : cases) {
        AudioHistory::Clear();
        PlayerPrefs::SetInt("soundfx", c.soundfx);
        m->GiveKillPoints(50, c.head);
        EXPECT_EQ(AudioHistory::Count("HeadShot"), c.plays)
            << "soundfx " << c.soundfx << (c.head ? " head" : " body");
        // Lets the popup hide before the next case. Otherwise the next head award would queue and
        // its sound could not be counted right after the call.
        Engine::RunFor(1.5f);
    }
}

// In Legendary mode the points go to that mode's own total and leave the other at 0, while the
// level counter serves both modes.
TEST_F(KillPointsTest, PointsCountIntoTheTotalOfTheModeAndBonusHasNoPopup) {
    gs().currentGameMode = "Legendary";
    m->GiveBonusPts(30);
    EXPECT_FALSE(Showing(false));
    EXPECT_FALSE(Showing(true));
    Engine::RunFor(0.8f);
    EXPECT_NEAR(m->totalKillPointsLegendary, 30.0f, 1e-3f);
    EXPECT_EQ(m->totalKillPoints, 0.0f);
    EXPECT_EQ(m->killPointsCurrentLevel, 30);
}

// The popup is only the display: without it the count-up still runs to the total, and the log
// reports the gap once.
TEST_F(KillPointsTest, MissingPopupStillCountsThePoints) {
    m->killPointsObj = nullptr;
    LogCapture log;
    m->GiveKillPoints(25, false);
    Engine::RunFor(1.5f);
    EXPECT_EQ(m->killPointsCurrentLevel, 25);
    EXPECT_NEAR(m->totalKillPoints, 25.0f, 1e-3f);
    EXPECT_EQ(log.Count("no body-shot kill-point popup"), 1);
}

class TournamentTest : public ProgressionTest {};

// Only an endless mission with a tournament ID set reaches the T42 keys, giving 12 + 8 = 20 kills.
TEST_F(TournamentTest, EndlessMissionsAddUpUnderTheTournamentKey) {
    const struct {
        const char* name;
        const char* tournament;
        bool        endless;
        int         expectKills;  // after missions of 12 and 8 kills
    } cases[] = {{"endless, joined", "T42", true, 20},
                 {"story mission", "T42", false, 0},
                 {"no tournament", "", true, 0}};
    for (const auto& c : cases) {
        // The store and the scene are both emptied, so neither sums nor a controller carry over
        // from the previous case.
        PlayerPrefs::UseMemory();
        Engine::Reset();
        PlayerPrefs::SetString(TournamentManager::tournamentID, c.tournament);
        Ref<GameController> controller =
            GameObject::Create("GameController")->AddComponent<GameController>();
        controller->isEndless        = c.endless;
        Ref<GameStatisticsManager> m = MakeManager();
        const struct {
            int   kills;
            float longest, time;
        } missions[] = {{12, 80.7f, 61.9f}, {8, 35.0f, 40.5f}};
        // The fields are overwritten for each mission, so the sum over both can only come from
        // what the save adds to the stored keys.
        for (const auto& mission : missions) {
            m->killsCurrentLevel               = mission.kills;
            m->headKillsCurrentLevel           = 1;
            m->longestShotDistanceCurrentLevel = mission.longest;
            m->totalTimePlayedCurrentLevel     = mission.time;
            m->TournamentSaveStats();
        }
        EXPECT_EQ(PlayerPrefs::GetInt("T42StatstotalKills"), c.expectKills) << c.name;
        if (c.expectKills) {
            EXPECT_EQ(PlayerPrefs::GetInt("T42StatstotalheadKills"), 2) << c.name;
            EXPECT_EQ(PlayerPrefs::GetInt("T42StatslongestShotDistance"), 80) << c.name;
            // Each time is cut to whole seconds before adding: 61 + 40 = 101, whereas cutting the
            // sum 102.4 would give 102. The longest shot is a maximum, 80.7 cut to 80.
            EXPECT_EQ(PlayerPrefs::GetInt("T42StatstotalTimePlayed"), 101) << c.name;
        }
    }
}

}  // namespace
