// The mission completion test: every mission's row, the success wait, and the ways a mission is
// lost before or after the success.

#include <set>

#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "hud/GPSIndicator.h"
#include "hud/GUI_Controller.h"
#include "hud/PowerUpNotifier.h"
#include "mission/BombManager.h"
#include "mission/Checkpoint.h"
#include "mission/DestructibleManager.h"
#include "mission/HostageManager.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// Plays missions to their success or failure by setting the kill count, the objective managers and
// the player's state, then running frames and reading the screen state, the cash and the objective
// ticks. A case calls StartMission, whose second argument is the kill target S, then adds the
// mission objects if it needs them, and overrides single values last. Looped cases call Restart
// first, because kills and flags live in statics and singletons. A normal win applies only after a
// wait of about three seconds, and the later tests start their failures within that wait.
class CompletionTest : public MissionScreenTest {
  protected:
    // The objective carriers every row may ask for, all done unless a case says otherwise.
    void AddMissionObjects(bool hostagesSaved = true, bool bombsDefused = true,
                           bool withHostages = true, bool withBombs = true) {
        // Leaving a manager out is not the same as giving it unmet counts: a missing one also
        // keeps the mission going, but with a warning in the log.
        if (withHostages) {
            hostages = GameObject::Create("Hostages")->AddComponent<HostageManager>();
            hostages->totalHostages = 2;
            hostages->savedHostages = hostagesSaved ? 2 : 1;
        }
        if (withBombs) {
            bombs                = GameObject::Create("Bombs")->AddComponent<BombManager>();
            bombs->totalBombs    = 3;
            bombs->diffusedBombs = bombsDefused ? 3 : 2;
        }
        auto targets = GameObject::Create("Targets")->AddComponent<DestructibleManager>();
        // Both numbers are 4, so the destructibles are done in every case and never hold a mission
        // back.
        targets->totalDestructibles = targets->destructedDestructibles = 4;
        auto checkpointObj = GameObject::Create("Extraction");
        checkpointObj->tag = "Checkpoint";
        // The renderer and collider start switched off, so that the check for mission 6 can tell
        // that the game switched the collider on.
        checkpointObj->AddComponent<MeshRenderer>()->SetEnabled(false);
        checkpointObj->AddComponent<SphereCollider>()->SetEnabled(false);
        checkpoint = checkpointObj->AddComponent<Checkpoint>();
        // Seven objects, because the check for mission 8 reads index 6. They start inactive, so an
        // active one has been enabled by the game.
        for (int i = 0; i < 7; ++i) {
            auto obj = GameObject::Create("WaveObject" + std::to_string(i));
            obj->SetActive(false);
            controller->EnableWithWaveNumber.push_back(obj);
        }
        // Stands for the player being at the extraction, without which mission 7 is not won.
        GameState::GetInstance().shouldFinishLevel = true;
    }

    // Returns the indexes and not a count, so that comparing with a row's set catches a wrong tick
    // as well as a missing one.
    std::set<int> Ticked() const {
        std::set<int> ticked;
        for (size_t i = 0; i < objectives->missionObjectives.size(); ++i)
            if (objectives->missionObjectives[i].isComplete) ticked.insert(static_cast<int>(i));
        return ticked;
    }

    // The argument true includes inactive children, so the text can be read while the banner is
    // hidden. The tests expect an empty string when no alert has been raised.
    std::string AlertText() const {
        auto banner = GameObject::FindWithTag("Notification")->GetComponent<PowerUpNotifier>();
        return banner->GetComponentInChildren<Text>(true)->text;
    }

    Ref<HostageManager> hostages;
    Ref<BombManager>    bombs;
    Ref<Checkpoint>     checkpoint;
};

using Check = bool (*)(const CompletionTest&);

// The fixture parameter is there to fit the Check pointer type; the state is read from the scene
// and the indicator's instance.
bool ExtractionShownAndArrowOn(const CompletionTest&) {
    return GameObject::FindWithTag("Checkpoint")->GetComponent<SphereCollider>()->enabled() &&
           GPSIndicator::instance->isActive;
}
// Object 6 was created inactive, so this holds only once the game has enabled it, pointed the
// arrow at it and left the player free to walk.
bool WalkingAllowedAndArrowToExtraction(const CompletionTest&) {
    auto controller = GameController::instance;
    return !controller->disablePlayerMovement &&
           controller->EnableWithWaveNumber[6]->activeSelf() &&
           GPSIndicator::instance->target == controller->EnableWithWaveNumber[6]->transform();
}

// Every mission, won with its conditions met: the kills that win, whether the win is at once,
// and the objectives ticked by the success and the kills-done stage together.
TEST_F(CompletionTest, EveryMissionWinsByItsRowAfterTheSuccessWait) {
    struct Case {
        int           mission;
        int           extraKills;  // beyond S
        bool          atOnce;
        std::set<int> ticks;
        Check         also = nullptr;
    };
    // Only mission 10 needs a kill beyond the target, 5 with S at 4, and only mission 6 wins
    // without the wait.
    const Case cases[] = {
        {0, 0, false, {}},
        {1, 0, false, {}},
        {2, 0, false, {}},
        {3, 0, false, {0}},
        {4, 0, false, {0}},
        {5, 0, false, {2}},
        {6, 0, true, {1}, ExtractionShownAndArrowOn},
        {7, 0, false, {2}},
        {8, 0, false, {0, 1}, WalkingAllowedAndArrowToExtraction},
        {9, 0, false, {0}},
        {10, 1, false, {1}},
        {11, 0, false, {1}},
        {12, 0, false, {1}},
        {13, 0, false, {}},
        {14, 0, false, {}},
        {15, 0, false, {1}},
        {16, 0, false, {0}},
        {17, 0, false, {0}},
        {18, 0, false, {0, 1}},
        {19, 0, false, {2}},
        {20, 0, false, {1}},
        {21, 0, false, {1}},
        {22, 0, false, {0, 1, 2}},
        {23, 0, false, {2}},
        {24, 0, false, {1}},
        {25, 0, false, {1}},
        {26, 0, false, {}},
        {27, 0, false, {2}},
        {28, 0, false, {}},
        {29, 0, false, {1}},
        {30, 0, false, {}},
        {31, 0, false, {1}},
        {32, 0, false, {2}},
        {33, 0, false, {}},
        {34, 0, false, {}},
        {35, 0, false, {}},
        {36, 0, false, {}},
        {37, 0, false, {}},
        {38, 0, false, {}},
        {39, 0, false, {}},
        {40, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Restart();
        StartMission(static_cast<Mission>(c.mission), 4);
        AddMissionObjects();
        GUIManagerInGame::KilledAnimals = 4 + c.extraKills;
        Engine::Step();
        EXPECT_FALSE(screens->calledOnce);
        if (c.atOnce) {
            EXPECT_EQ(screens->stateGame, Screen::SUCCESS);
        } else {
            // Together with the step above, the state must still be GAME after about 2.92 s and
            // SUCCESS by about 3.12 s, which pins the wait to three seconds.
            RunFor(2.9f);
            EXPECT_EQ(screens->stateGame, Screen::GAME);
            RunFor(0.2f);
            EXPECT_EQ(screens->stateGame, Screen::SUCCESS);
        }
        EXPECT_EQ(Ticked(), c.ticks);
        if (c.also) {
            EXPECT_TRUE(c.also(*this));
        }
    }
}

TEST_F(CompletionTest, AMissingConditionKeepsTheMissionGoing) {
    struct Case {
        const char* name;
        int         mission;
        int         kills;  // of S = 4, or of 999 in an endless mission
        bool        finish;
        bool        hostagesSaved, bombsDefused, withHostages, withBombs;
        bool        wins;
    };
    // Each row that does not win lacks a single condition. The two winning rows are counterparts:
    // one more kill wins the boss mission, and mission 22 wins although a hostage is still
    // unsaved.
    const Case cases[] = {
        {"boss: S kills are not enough", 10, 4, true, true, true, true, true, false},
        {"boss: S + 1 kills win", 10, 5, true, true, true, true, true, true},
        {"hostages unsaved", 2, 4, true, false, true, true, true, false},
        {"rescue wins on kills alone", 22, 4, true, false, true, true, true, true},
        {"bombs left", 5, 4, true, true, false, true, true, false},
        {"not at the extraction", 7, 4, false, true, true, true, true, false},
        {"one kill short", 1, 3, true, true, true, true, true, false},
        {"endless", 37, 998, true, true, true, true, true, false},
        {"no hostage manager", 18, 4, true, true, true, false, true, false},
        {"no bomb manager", 5, 4, true, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const bool endless = c.mission > 36;
        StartMission(static_cast<Mission>(c.mission), endless ? 999 : 4);
        AddMissionObjects(c.hostagesSaved, c.bombsDefused, c.withHostages, c.withBombs);
        // AddMissionObjects sets this to true, so the row's own value has to be written after that
        // call.
        GameState::GetInstance().shouldFinishLevel = c.finish;
        GUIManagerInGame::KilledAnimals            = c.kills;
        LogCapture log;
        // Half a second longer than the wait, so a state that is still GAME means no win was
        // started, not that one is pending.
        RunFor(3.5f);
        EXPECT_EQ(screens->stateGame, c.wins ? Screen::SUCCESS : Screen::GAME);
        const bool managerMissing = !c.withHostages || !c.withBombs;
        // The run covers some 200 frames, so a count of 1 also shows that the warning is not
        // repeated every frame.
        EXPECT_EQ(log.Count("none in the scene"), managerMissing ? 1 : 0);
    }
}

// Kills before the last hostage: the stage warns once. The last kill after the hostages: the
// success starts first in that frame and the warning is skipped.
TEST_F(CompletionTest, TheLastHostageAlertOnlyWhenKillsComeFirst) {
    for (bool killsFirst : {true, false}) {
        SCOPED_TRACE(killsFirst ? "kills first" : "hostages first");
        Restart();
        StartMission(Mission::k_JungleDay_Hostages, 4);
        // With the kills first, one of the two hostages is still unsaved when the kill target is
        // reached.
        AddMissionObjects(!killsFirst);
        GUIManagerInGame::KilledAnimals = 4;
        RunFor(1.2f);
        EXPECT_EQ(AlertText(), killsFirst ? "Release The last hostage!" : "");
        // Changes nothing in the pass with the hostages first, where the count is already 2. In
        // the other pass it meets the last condition and starts the wait, which the next 4 s
        // cover.
        hostages->savedHostages = 2;
        RunFor(4);
        EXPECT_EQ(screens->stateGame, Screen::SUCCESS);
    }
}

TEST_F(CompletionTest, ADeathDuringTheWaitFailsAndTheSuccessNeverApplies) {
    StartMission(Mission::k_JungleDay_Easy, 4);
    const int cashBefore            = stats->totalCash;
    GUIManagerInGame::KilledAnimals = 4;
    // One second into the wait, so the success is still two seconds away when the player dies.
    RunFor(1);
    player->Die();
    EXPECT_TRUE(GUIManagerInGame::missionfailed);  // at once
    EXPECT_TRUE(GUI_Controller::missionfailed);
    EXPECT_FALSE(GUI_Controller::resume);
    // The death slows the clock, so the screen's second is counted in game time.
    const float died = Time::time();
    while (Time::time() < died + 0.9f) Engine::Step();
    EXPECT_EQ(screens->stateGame, Screen::GAME);
    while (Time::time() < died + 1.1f) Engine::Step();  // one game second after the death
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    RunFor(3);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    // The failure cash is checked as a range and not as a fixed amount. An easy win pays 65, so
    // the range also rules out the success payment.
    EXPECT_GE(stats->totalCash - cashBefore, 10);
    EXPECT_LE(stats->totalCash - cashBefore, 20);
    EXPECT_TRUE(screens->failedPanelObj->activeSelf());
    EXPECT_FALSE(screens->succesPanelObj->activeSelf());
}

// The success bookkeeping stays; the failure screen shows and its bookkeeping never runs.
TEST_F(CompletionTest, ADelayedFailureAfterTheSuccessSwitchesTheScreenOnly) {
    StartMission(Mission::k_PathwayToTunnel_Part1, 4);
    // The unlock key ends in the current level, so 3 leads to MissionUnlockedNumber3 below.
    PlayerPrefs::SetInt("currentLevel", 3);
    const int cashBefore            = stats->totalCash;
    GUIManagerInGame::KilledAnimals = 4;
    RunFor(2);
    // Called 2 s after the kills, so the failures are due at about 4 s and 4.5 s, behind the
    // success at 3 s. The checks at about 3.1, 4.1 and 5.1 s therefore see the success, the first
    // failure and the time after the second.
    screens->FailMissionWithWait(2);
    screens->FailMissionWithWait(2.5f);
    RunFor(1.1f);
    EXPECT_EQ(screens->stateGame, Screen::SUCCESS);
    EXPECT_EQ(stats->totalCash - cashBefore, 75);
    EXPECT_EQ(PlayerPrefs::GetInt("MissionUnlockedNumber3"), 1);
    EXPECT_FALSE(GUI_Controller::missionfailed);
    RunFor(1);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    EXPECT_TRUE(GUI_Controller::missionfailed);
    EXPECT_FALSE(GUI_Controller::resume);
    RunFor(1);
    EXPECT_EQ(stats->totalCash - cashBefore, 75);
    EXPECT_TRUE(screens->failedPanelObj->activeSelf());
    EXPECT_FALSE(screens->succesPanelObj->activeSelf());
}

// However many writers end the mission, the failure bookkeeping runs once.
TEST_F(CompletionTest, SeveralFailureWritersPayTheFailureCashOnce) {
    StartMission(Mission::k_JungleDay_Easy, 4);
    const int  cashBefore = stats->totalCash;
    LogCapture log;
    // The failures overlap on purpose: two delayed ones, a death at 0.2 s and direct writes at 0.3
    // s, before the delayed ones are due at 0.5 s.
    screens->FailMissionWithWait(0.5f);
    screens->FailMissionWithWait(0.5f);
    RunFor(0.2f);
    player->Die();
    RunFor(0.1f);
    GUIManagerInGame::missionfailed = true;  // a bomb exploding
    screens->stateGame              = Screen::FAILED;
    RunFor(2);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    EXPECT_GE(stats->totalCash - cashBefore, 10);
    EXPECT_LE(stats->totalCash - cashBefore, 20);
    // The cash range alone cannot show a single payment, since two payments of 10 make 20 and
    // still fit. The log line is counted for that reason.
    EXPECT_EQ(log.Count("MissionFail = "), 1);
}

}  // namespace
