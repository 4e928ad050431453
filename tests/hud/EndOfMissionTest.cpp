// The end-of-mission bookkeeping as the menu reads it afterwards (progress keys, stars, cash), the
// after-mission chain to the end buttons, the last mission's way to the game-complete scene, the
// statistics push and the leaderboard button.

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "mission/IntroManager.h"
#include "services/AdsManagerWG.h"
#include "tests/hud/MissionScreenFixture.h"
#include "web/GetLeaderboardWebService.h"
#include "web/PushStatsWebService.h"

namespace {

// The mission's figures that decide its stars (time stays far below the ideal time).
struct Figures {
    // Aggregates below fill these by position, so a new or reordered field changes the meaning of
    // both constants.
    int kills, headKills, shotsFired, shotsHit, longestShot;
};
// Four kills, all head kills, and all four shots hit. A win with these stores 3 stars where none
// were stored before.
constexpr Figures kThreeStars{4, 4, 4, 4, 100};
// Four kills without a head kill and 5 of 10 shots hit. A win with these is worth 1 star, so it
// shows whether a better stored result is kept.
constexpr Figures kOneStar{4, 0, 10, 5, 0};

// Ends a mission by writing the state the end screens read instead of playing it through. The
// figures go into the stats, End() flips the state, and the frames run afterwards do the
// bookkeeping that the tests check.
class EndOfMissionTest : public MissionScreenTest {
  protected:
    // Belongs between StartMission() and End(): the stars are worked out from whatever the stats
    // hold when the end is handled.
    void SetFigures(const Figures& f) const {
        stats->killsCurrentLevel               = f.kills;
        stats->headKillsCurrentLevel           = f.headKills;
        stats->shotsFiredCurrentLevel          = f.shotsFired;
        stats->shotsHitEnemyCurrentLevel       = f.shotsHit;
        stats->longestShotDistanceCurrentLevel = f.longestShot;
    }

    // Only sets the flag and the state; nothing is paid or stored until the next frames run. The
    // flag is static and outlives a scene, so both outcomes write it.
    void End(bool failed) const {
        GUIManagerInGame::missionfailed = failed;
        screens->stateGame              = failed ? Screen::FAILED : Screen::SUCCESS;
    }

    // True only if all the buttons accept input; a single one still off gives false.
    bool EndButtonsEnabled() const {
        for (const auto& obj : screens->endScreenButtons)
            if (!obj->GetComponent<Button>()->interactable) return false;
        // With no buttons the loop finds nothing wrong, so an empty list has to be turned into
        // false here.
        return !screens->endScreenButtons.empty();
    }

    // A shipped scene document copied into the test's own scene folder.
    void ShipScene(const std::string& name) const {
        // A file that cannot be opened raises nothing here; it just leaves the text empty, which
        // the assertion below reports with the scene's name.
        std::ifstream     in(std::string(GAME_RESOURCES_DIR) + "/Scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_FALSE(text.str().empty()) << name;
        files_.Write("Scenes/" + name, text.str());
    }

    // Counts by component and by object name, so a push component on an object of another name is
    // left out. Each comparison adds 0 or 1.
    static int PushObjects() {
        int n = 0;
        for (const auto& push : FindObjectsOfType<PushStatsWebService>())
            n += push->name() == "PushScores";
        return n;
    }
};

// Each case stores an earlier progress, plays one end and compares what is stored afterwards. The
// pairs to watch are win against loss, Heroic against Legendary, and a better against a worse
// stored star count.
TEST_F(EndOfMissionTest, ProgressKeysStarsAndCashAfterWinsAndFailures) {
    struct Stored {
        int missionsCompleted, missionsCompletedLegendary, stars;
    };
    // Only Heroic wins are expected to write the unlock key; Legendary wins and losses leave it
    // absent. Stars are kept at the better of stored and earned: 3 stored and 1 earned stays 3, 1
    // stored and 3 earned becomes 3, and a loss changes nothing even with three-star figures.
    struct Expected {
        int missionsCompleted, missionsCompletedLegendary;
        int unlocked;  // "MissionUnlockedNumber" + n; -1 absent
        int stars;     // "rewards" + mode + n; -1 absent
        // A win pays a fixed sum, so both bounds are equal; a loss pays something from 10 to 20.
        int cashMin, cashMax;
    };
    struct Case {
        const char* name;
        const char* mode;
        int         mission;
        bool        failed;
        Stored      stored;  // stars -1: never stored
        Figures     figures;
        Expected    expected;
    };
    // The win sums all fit 60 + 5 x mission: 65 for mission 1, 175 for 23, 250 for 38. Mode, stars
    // and replays do not change them. The Heroic count goes from 22 to 23 with mission 23 and
    // stays there for 24, 36 and 37. Legendary 38 sets its own count to 2, which fits 38 - 36,
    // while Legendary 24 leaves it at 0.
    const Case cases[] = {
        {"first win of mission 1",
         "Heroic",
         1,
         false,
         {0, 0, -1},
         kThreeStars,
         {1, 0, 1, 3, 65, 65}},
        {"mission 23 raises the count",
         "Heroic",
         23,
         false,
         {22, 0, 3},
         kOneStar,
         {23, 0, 1, 3, 175, 175}},
        {"mission 24 does not",
         "Heroic",
         24,
         false,
         {23, 0, -1},
         kOneStar,
         {23, 0, 1, 1, 180, 180}},
        {"mission 36, more stars",
         "Heroic",
         36,
         false,
         {23, 0, 1},
         kThreeStars,
         {23, 0, 1, 3, 240, 240}},
        {"endless mission 37", "Heroic", 37, false, {23, 0, -1}, kOneStar, {23, 0, 1, 1, 245, 245}},
        {"replay of 5 with fewer stars",
         "Heroic",
         5,
         false,
         {23, 0, 2},
         kOneStar,
         {23, 0, 1, 2, 85, 85}},
        {"legendary 24",
         "Legendary",
         24,
         false,
         {36, 0, -1},
         kThreeStars,
         {36, 0, -1, 3, 180, 180}},
        {"legendary endless 38",
         "Legendary",
         38,
         false,
         {36, 0, -1},
         kOneStar,
         {36, 2, -1, 1, 250, 250}},
        {"lost mission 1", "Heroic", 1, true, {0, 0, -1}, kThreeStars, {0, 0, -1, -1, 10, 20}},
        {"lost legendary 36",
         "Legendary",
         36,
         true,
         {36, 0, 2},
         kThreeStars,
         {36, 0, -1, 2, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rely on a clean store. "legendary 24" expects no Heroic stars for mission 24,
        // though an earlier case stored some, and "lost mission 1" expects no unlock key after the
        // first case wrote it.
        Restart();
        GameState::GetInstance().currentGameMode = c.mode;
        const std::string n                      = std::to_string(c.mission);
        const std::string starsKey               = std::string("rewards") + c.mode + n;
        PlayerPrefs::SetInt("MissionsCompleted", c.stored.missionsCompleted);
        PlayerPrefs::SetInt("MissionsCompletedLegendary", c.stored.missionsCompletedLegendary);
        // Skipping the write keeps "never stored" distinct from a stored 0.
        if (c.stored.stars >= 0) PlayerPrefs::SetInt(starsKey, c.stored.stars);
        StartMission(static_cast<Mission>(c.mission), 4);
        SetFigures(c.figures);
        // Read after the start and before the end, so the difference holds the end's payment
        // alone.
        const int cashBefore = stats->totalCash;
        End(c.failed);
        RunFor(0.05f);

        const Expected& e = c.expected;
        EXPECT_EQ(PlayerPrefs::GetInt("MissionsCompleted"), e.missionsCompleted);
        EXPECT_EQ(PlayerPrefs::GetInt("MissionsCompletedLegendary"), e.missionsCompletedLegendary);
        // The default of -1 is what makes an absent key visible; it stands for "absent" in the
        // table too.
        EXPECT_EQ(PlayerPrefs::GetInt("MissionUnlockedNumber" + n, -1), e.unlocked);
        EXPECT_EQ(PlayerPrefs::GetInt(starsKey, -1), e.stars);
        // Stars are kept per mode, so the mode not played must have no key for this mission.
        const int other = std::string(c.mode) == "Heroic" ? 0 : 1;
        EXPECT_FALSE(PlayerPrefs::HasKey(std::string("rewards") +
                                         (other == 0 ? "Legendary" : "Heroic") + n));
        EXPECT_GE(stats->totalCash - cashBefore, e.cashMin);
        EXPECT_LE(stats->totalCash - cashBefore, e.cashMax);
        // The sum shown on the end screen has to be the sum really paid, for losses as well as
        // wins.
        EXPECT_EQ(screens->randomCash, stats->totalCash - cashBefore);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalCash"), stats->totalCash);
        // The mode lives in a singleton, so it is put back by hand for the code that runs next and
        // sets none.
        GameState::GetInstance().currentGameMode = "Heroic";
    }
}

// Without a player or an ads facade the end goes on; only their own steps are skipped.
TEST_F(EndOfMissionTest, AnEndWithoutPlayerOrAdsFacadeSkipsOnlyTheirSteps) {
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failure" : "success");
        Restart();
        StartMission(Mission::k_PathwayToTunnel_Part1);
        Destroy(player->gameObject());
        // Destroy() takes effect with the frame, so one step is needed before the end is handled
        // without a player.
        Engine::Step();
        const int  cashBefore = stats->totalCash;
        LogCapture log;
        End(failed);
        // A failure gets 2.5 s and a success 0.3 s before the buttons are checked.
        RunFor(failed ? 2.5f : 0.3f);
        // Exactly one line each: the steps are skipped once per end, not retried on each frame.
        EXPECT_EQ(log.Count("no player; the fire button is not released"), 1);
        EXPECT_EQ(log.Count("no ads facade; no interstitial"), 1);
        EXPECT_TRUE(EndButtonsEnabled());
        EXPECT_EQ(PlayerPrefs::GetInt("MissionUnlockedNumber3", 0), failed ? 0 : 1);
        // 75 is the win payment for mission 3 (60 + 5 x 3), and 10 is the least a loss pays.
        EXPECT_GE(stats->totalCash - cashBefore, failed ? 10 : 75);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// The end buttons come on after the interstitial step, or at once when the rate popup is due;
// after the last story mission they never come on and the game-complete scene loads 3 s later.
TEST_F(EndOfMissionTest, TheAfterMissionChainLeadsToTheButtonsOrToTheGameComplete) {
    struct Case {
        const char* name;
        int         mission;
        bool        rateDue;    // "missionsSucceeded" 2: the coming check shows the rate panel
        float       buttonsAt;  // s after the win; 0: never
        int         interstitials;
        float       gameCompleteAt;  // s after the win; 0: never
    };
    // The interstitial step costs 0.1 s: buttons at 0.2 s with it, at 0.1 s when the rate popup
    // takes its place. The game-complete times are the same moments plus 3 s, giving 3.2 and 3.1.
    const Case cases[] = {
        {"win", 5, false, 0.2f, 1, 0},
        {"win, rate popup due", 5, true, 0.1f, 0, 0},
        {"last mission", 36, false, 0, 1, 3.2f},
        {"last mission, rate popup due", 36, true, 0, 0, 3.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Gives the chain a facade to ask, so that requests can be counted in the log.
        GameObject::Create("AdsManager")->AddComponent<AdsManagerWG>();
        if (c.rateDue) PlayerPrefs::SetInt("missionsSucceeded", 2);
        StartMission(static_cast<Mission>(c.mission));
        // Starts from buttons that are off, so finding them on later proves that the chain did it.
        screens->DisableEndScreenButtons();
        LogCapture log;
        End(false);
        Engine::Step();  // the bookkeeping runs in the first success frame
        // The last mission has no buttons' moment, so 0.2 s serves as the point at which to see
        // that they stay off.
        const float first = c.buttonsAt > 0 ? c.buttonsAt : 0.2f;
        // Brackets the moment from both sides. For 0.2 s the first look comes after 0.15 s and the
        // second after 0.25 s, counted from the bookkeeping frame.
        RunFor(first - 0.05f);
        EXPECT_FALSE(EndButtonsEnabled()) << "before the buttons' moment";
        RunFor(0.1f);
        EXPECT_EQ(EndButtonsEnabled(), c.buttonsAt > 0) << "just after it";
        EXPECT_EQ(log.Count("forced interstitial requested"), c.interstitials);
        if (c.gameCompleteAt == 0) {
            // Longer than the 3 s delay of the last mission, so a load started by mistake would
            // show.
            RunFor(3.5f);
            EXPECT_EQ(SceneManager::PendingLoad(), "");
            EXPECT_TRUE(canvas) << "the mission scene stays";
            continue;
        }
        // The clock stands at first + 0.05, so this run ends 0.1 s before the load is due. For
        // 3.2: 0.25 + 2.85 = 3.1, and the next 0.1 s reaches it.
        RunFor(c.gameCompleteAt - first - 0.15f);
        EXPECT_TRUE(canvas) << "3 s after the buttons' moment, not before";
        RunFor(0.1f);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameComplete");
        // The new scene must run at normal speed, whatever the mission's end did to the time
        // scale.
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

// Once the game-complete scene has played to its end, the splash scene follows 3 s later.
TEST_F(EndOfMissionTest, TheGameCompleteSceneReturnsToTheSplashThreeSecondsAfterItsEnd) {
    ShipScene("GameComplete");
    // An empty scene is enough here, as only its name is checked.
    files_.Write("Scenes/SplashScene", R"({"objects": []})");
    StartMission(Mission::k_SeaPortNight_Escape);
    screens->stateGame = Screen::SUCCESS;
    // Passes the 3.2 s that the last mission needs with the interstitial step.
    RunFor(3.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "GameComplete");
    auto intro = GameObject::Find("IntroManager")->GetComponent<IntroManager>();
    ASSERT_TRUE(intro);
    // Waits for the return to be scheduled rather than for a fixed time, as the length depends on
    // the scene's clips. The limit of 1800 frames ends the loop if that does not happen, and the
    // assertion after it then fails.
    int frames = 0;
    while (!intro->IsInvoking("LoadFromStart") && ++frames < 60 * 30) Engine::Step();
    ASSERT_TRUE(intro->IsInvoking("LoadFromStart")) << "the last piece's clip ends the scene";
    // Without this lower bound of 600 frames, a scene that scheduled its return at once would
    // pass.
    EXPECT_GT(frames, 60 * 10) << "the pieces play first";
    // 2.9 s and then 3.1 s after the scheduling was seen enclose the 3 s delay.
    RunFor(2.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameComplete");
    RunFor(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "SplashScene");
}

// A push object per mission end for a player with a leaderboard name; it survives scene loads.
TEST_F(EndOfMissionTest, MissionEndsPushStatisticsOnlyWithALeaderboardName) {
    struct Case {
        const char* name;
        const char* userName;  // nullptr: never stored
        int         pushes;
    };
    // An empty name counts as no name. With a name, all three ends push, lost or won.
    const Case cases[] = {
        {"no name", nullptr, 0},
        {"empty name", "", 0},
        {"a name", "id*Sam", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.userName) PlayerPrefs::SetString("userNameGooglePlay", c.userName);
        // Opened once for all three missions of a case, so the counts below are totals.
        LogCapture log;
        for (bool failed : {true, false, true}) {
            StartMission(Mission::k_JungleDay_Easy);
            End(failed);
            RunFor(0.1f);
            // Leaves the mission after each end. The objects are counted only after the third
            // load, so one that died with its scene would be missing from the total.
            SceneManager::LoadScene("Menu 1");
            Engine::Step();
            Engine::Step();
        }
        EXPECT_EQ(PushObjects(), c.pushes);
        // Each end either pushes or logs this line, so the two numbers add up to 3.
        EXPECT_EQ(log.Count("USER NOT REGISTERED TO GOOGLE PLAY"), 3 - c.pushes);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(EndOfMissionTest, TheLeaderboardButtonOpensThePanelInTheCurrentMode) {
    struct Case {
        const char* name;
        const char* userName;  // nullptr: never stored
        const char* mode;
        bool        opens;
    };
    // A stored but empty name is enough to open the panel, unlike for the push above; only a
    // missing key keeps it shut.
    const Case cases[] = {
        {"no name", nullptr, "Heroic", false},
        {"heroic", "Sam", "Heroic", true},
        {"legendary", "", "Legendary", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.userName) PlayerPrefs::SetString("userNameGooglePlay", c.userName);
        GameState::GetInstance().currentGameMode = c.mode;
        StartMission(Mission::k_JungleDay_Easy);
        End(false);
        RunFor(0.5f);
        screens->LeaderBoardButton();
        EXPECT_EQ(screens->leaderBoardMenu->activeSelf(), c.opens);
        if (c.opens) {
            auto board = GetLeaderboardWebService::instance;
            ASSERT_TRUE(board);
            EXPECT_TRUE(board->loadingScreen->activeSelf()) << "no reply comes";
            // Exactly one of the two mode marks may be on, and it follows the mode the mission was
            // played in.
            EXPECT_EQ(board->HeroicSelected->activeSelf(), std::string(c.mode) == "Heroic");
            EXPECT_EQ(board->LegendarySelected->activeSelf(), std::string(c.mode) != "Heroic");
        }
        // Also called when the panel did not open; going back must then leave it closed.
        screens->LeaderBoardBack();
        EXPECT_FALSE(screens->leaderBoardMenu->activeSelf());
        GameState::GetInstance().currentGameMode = "Heroic";
    }
}

// A scene whose canvas has no leaderboard panel: the menu shows, the fetch step is skipped.
TEST_F(EndOfMissionTest, TheLeaderboardButtonWithoutAPanelOnlyLogs) {
    PlayerPrefs::SetString("userNameGooglePlay", "Sam");
    StartMission(Mission::k_JungleDay_Easy);
    Destroy(screens->leaderBoardMenu->transform()->Find("LeaderboardPanel")->gameObject());
    // Lets the destruction take effect, so the button really finds no panel.
    Engine::Step();
    LogCapture log;
    screens->LeaderBoardButton();
    EXPECT_TRUE(screens->leaderBoardMenu->activeSelf());
    EXPECT_EQ(log.Count("no leaderboard panel"), 1);
}

}  // namespace
