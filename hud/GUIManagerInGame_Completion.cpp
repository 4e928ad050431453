// The mission completion test: each mission's row says when it is won, what it does on success
// and what its kills-done stage does; and the two ways a mission is lost.

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "hud/GPSIndicator.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUIManagerInGame_Shared.h"
#include "hud/GUI_Controller.h"
#include "mission/BombManager.h"
#include "mission/Checkpoint.h"
#include "mission/DestructibleManager.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/LevelSoundManager.h"
#include "mission/ObjectivesManager.h"

using State = GUIManagerInGame::GamePlayState;
using M     = GameState::AllMissions;

namespace {

// What a row's success test needs beside the latch.
enum class Need {
    // K is the kill count, S the number of enemies that should die and F the finish flag, all read
    // at the top of CheckMissionEndStatus.
    Kills,             // K >= S
    // With S = 5 the fifth kill is not enough; the sixth wins.
    MoreKills,         // K > S
    KillsAndFinish,    // F and K >= S
    KillsAndHostages,  // all hostages saved and K >= S
    KillsAndBombs,     // all bombs defused and K >= S
};

// When a row's kills-done stage runs (while its latch holds).
enum class Stage {
    None,
    Kills,                 // K >= S
    HostagesSaved,         // all hostages saved, kills aside
    // If F is already set when the kills are done, this stage is passed over and the success
    // action has to cover its objective.
    KillsWhileUnfinished,  // K >= S and F false, and no success started yet
    KillsAndDestroyed,     // K >= S and every destructible destroyed
};

using Action = void (*)(GUIManagerInGame&);

// The two halves of a row have separate latches. onSuccess must clear calledOnce itself, which
// Succeed and SucceedAtOnce do, or the win would start again at the next check. calledOnce2 is
// cleared by CheckMissionEndStatus before it calls stageDo. A row with a stage other than None
// must also give a stageDo, because the pointer is called without a null test.
struct CompletionRow {
    M      mission;
    Need   need;
    Action onSuccess;  // includes starting the success sequence
    Stage  stage      = Stage::None;
    Action stageDo    = nullptr;
    // Matters when both halves fall due in the same check: the one that runs first decides which
    // latch the other finds cleared.
    bool   stageFirst = false;  // the stage runs before the success test
};

// --- Verbs of the rows

void Tick(int i) {
    // Without a manager the tick is logged and dropped, so the rest of the row's action, such as
    // starting the success, still runs.
    if (auto objectives = ObjectivesManager::instance)
        objectives->ObjectiveCompleted(i);
    else
        Log::Warning("GUIManagerInGame: no objectives manager to tick objective {}", i);
}

void Alert(const std::string& text, float seconds) {
    if (auto objectives = ObjectivesManager::instance)
        objectives->ShowNotificiationAlert(text, seconds);
}

void AlertColor(const std::string& text, float seconds, const std::string& color) {
    if (auto objectives = ObjectivesManager::instance)
        objectives->ShowNotificiationAlertColor(text, seconds, color);
}

void AlertObjective(int i, float seconds) {
    auto objectives = ObjectivesManager::instance;
    if (!objectives) return;
    // The rows pass fixed indices, so a mission with fewer objective texts gets a warning here
    // instead of an out-of-range read.
    if (i < 0 || i >= static_cast<int>(objectives->missionObjectives.size())) {
        Log::Warning("GUIManagerInGame: no objective text {} to show", i);
        return;
    }
    objectives->ShowNotificiationAlert(objectives->missionObjectives[i].objective, seconds);
}

void ArrowTo(const Ref<GameObject>& target) {
    if (!GPSIndicator::instance) return;
    // A null target is passed on as an empty transform; the indicator is enabled either way.
    GPSIndicator::instance->EnableGPSIndicator(target ? target->transform() : Ref<Transform>());
}

void ArrowOff() {
    if (GPSIndicator::instance) GPSIndicator::instance->DisableGPSIndicator();
}

void VoiceOver(int index, float wait) {
    if (LevelSoundManager::instance) LevelSoundManager::instance->PlayLevelAVoiceOver(index, wait);
}

void Succeed(GUIManagerInGame& g) {
    // The latch goes down before the coroutine starts. Its three-second wait spans further checks,
    // and each of them would start another success while calledOnce was still true.
    g.calledOnce = false;
    g.StartCoroutine(g.waitforSuccess());
}

void SucceedAtOnce(GUIManagerInGame& g) {
    // Same latch rule as Succeed, but without the wait: the screen state changes within this call
    // unless the mission has already failed.
    g.calledOnce = false;
    g.waitforSuccess2();
}

// --- Per-mission actions

void SuccessThenTick0(GUIManagerInGame& g) {
    Succeed(g), Tick(0);
}
void SuccessThenTick1(GUIManagerInGame& g) {
    Succeed(g), Tick(1);
}
void Tick0ThenSuccess(GUIManagerInGame& g) {
    Tick(0), Succeed(g);
}
void Tick1ThenSuccess(GUIManagerInGame& g) {
    Tick(1), Succeed(g);
}
void Tick2ThenSuccess(GUIManagerInGame& g) {
    Tick(2), Succeed(g);
}
void Ticks12ThenSuccess(GUIManagerInGame& g) {
    Tick(1), Tick(2), Succeed(g);
}
void StageTick1(GUIManagerInGame&) {
    Tick(1);
}
void StageTick2(GUIManagerInGame&) {
    Tick(2);
}
// Gives rows a stage that shows nothing but still uses up calledOnce2; a null stageDo would not
// do, since it is called unchecked.
void StageNothing(GUIManagerInGame&) {}

void Tick0IfStagePendingThenSuccess(GUIManagerInGame& g) {
    // In the k_JungleNight_Getaway row the stage is what ticks objective 0. If calledOnce2 is
    // still true at the win, that stage was passed over, so the tick is made here. The stage
    // cannot repeat it afterwards, because it needs calledOnce, which Succeed clears.
    if (g.calledOnce2) Tick(0);
    Succeed(g);
}

void BombsStage(GUIManagerInGame&) {
    Tick(2);
    // This stage runs before the success test, so calledOnce cannot tell whether the win is about
    // to start. The bombs are asked directly, which keeps the alert away when the last kill comes
    // after the last bomb.
    if (BombManager::instance && !BombManager::instance->AllBombsDiffused())
        Alert("Hurry up! Time is running out!", 1);
}

void ReleaseLastHostage(GUIManagerInGame& g) {
    // The rows using this run the success test first. If that test has just started the win,
    // calledOnce is false and the reminder is left out.
    if (g.calledOnce) Alert("Release The last hostage!", 1);
}

void StealthHostageStage(GUIManagerInGame& g) {
    Tick(1);
    ReleaseLastHostage(g);
}

void DarkTunnelSuccess(GUIManagerInGame& g) {
    // Takes down the arrow that DarkTunnelStage put up towards the checkpoint.
    ArrowOff();
    SucceedAtOnce(g);
}

void DarkTunnelStage(GUIManagerInGame&) {
    Tick(1);
    AlertObjective(2, 0.25f);
    VoiceOver(2, 1);
    auto checkpoint = GameObject::FindWithTag("Checkpoint");
    if (checkpoint) {
        // An object with the tag but no Checkpoint component is not enabled, yet still gets the
        // arrow below.
        if (auto c = checkpoint->GetComponent<Checkpoint>()) c->Enable();
    } else {
        Log::Warning("GUIManagerInGame: no object tagged 'Checkpoint' for the extraction");
    }
    ArrowTo(checkpoint);
    AlertColor("Follow the arrow", 4, "cyan");
}

void RescueStage(GUIManagerInGame&) {
    // This stage waits for the hostages while the win of the same row waits for the kills, so
    // objective 0 is ticked here and objectives 1 and 2 by the success action.
    Tick(0);
    AlertObjective(1, 1);
}

void ReachExtraction(GUIManagerInGame&) {
    Alert("Reach extraction point!", 1);
}

void DocumentsStage(GUIManagerInGame&) {
    Tick(2);
    Alert("Reach extraction point!", 1);
}

void SniperSuccess(GUIManagerInGame& g) {
    ArrowOff();
    Tick(1);
    Succeed(g);
}

void SniperStage(GUIManagerInGame& g) {
    VoiceOver(4, 1);
    VoiceOver(5, 7);
    Ref<GameObject> extraction;
    if (auto controller = GameController::instance) {
        // The movement lock is lifted and the joystick shown in the same step, so the player can
        // walk to the extraction.
        controller->disablePlayerMovement = false;
        // Entry 6 needs at least seven entries. With fewer, extraction stays null and the
        // objective and alerts below still go out.
        if (controller->EnableWithWaveNumber.size() > 6)
            extraction = controller->EnableWithWaveNumber[6];
        else
            Log::Warning("GUIManagerInGame: GameController.EnableWithWaveNumber has no entry 6");
    }
    hud::Show(g.joystick, true);
    hud::Show(extraction, true);
    ArrowTo(extraction);
    Tick(0);
    AlertObjective(1, 1);
    AlertColor("Follow the arrow", 4, "cyan");
}

// One row per mission that has its own; every other mission wins on kills alone.
const CompletionRow kRows[] = {
    {M::k_TunnelBombs, Need::KillsAndBombs, Succeed, Stage::Kills, BombsStage, true},
    {M::k_JungleDay_Hostages, Need::KillsAndHostages, Succeed, Stage::Kills, ReleaseLastHostage},
    {M::k_CompoundNight_StealthHostage, Need::KillsAndHostages, Tick0IfStagePendingThenSuccess,
     Stage::Kills, StealthHostageStage},
    {M::k_TunnelDark, Need::KillsAndFinish, DarkTunnelSuccess, Stage::Kills, DarkTunnelStage},
    {M::k_TunnelHostages_Legendary, Need::KillsAndFinish, Succeed, Stage::Kills, StageTick1},
    {M::k_SeaPortFirst, Need::KillsAndFinish, Succeed, Stage::Kills, StageTick1},
    {M::k_PathwayRescue_Hostage, Need::Kills, Ticks12ThenSuccess, Stage::HostagesSaved,
     RescueStage},
    {M::k_JungleNight_Getaway, Need::KillsAndFinish, Tick0IfStagePendingThenSuccess,
     Stage::KillsWhileUnfinished, [](GUIManagerInGame&) { Tick(0); }},
    {M::k_JungleNight_First, Need::KillsAndFinish, Tick2ThenSuccess, Stage::Kills, StageNothing},
    {M::k_PathwayBlockage, Need::KillsAndFinish, Tick1ThenSuccess, Stage::Kills, StageNothing},
    {M::k_CompoundNight_Boss, Need::MoreKills, SuccessThenTick1},
    {M::k_CompoundNight_Documents, Need::KillsAndFinish, Tick2ThenSuccess, Stage::Kills,
     ReachExtraction},
    {M::k_PathwayDocuments, Need::KillsAndFinish, Succeed, Stage::Kills, DocumentsStage},
    {M::k_PathwayToTunnel_Part1, Need::Kills, SuccessThenTick0},
    {M::k_PathwayToTunnel_Part2, Need::Kills, SuccessThenTick0},
    {M::k_CompoundDay_Gunners, Need::Kills, SuccessThenTick1},
    {M::k_CompoundDay_Bombers, Need::Kills, SuccessThenTick1},
    {M::k_JungleNight_Sniper, Need::KillsAndFinish, SniperSuccess, Stage::Kills, SniperStage},
    {M::k_JungleDaySniper_Legendary, Need::Kills, Tick0ThenSuccess},
    {M::k_JungleNightStealth_Legendary, Need::Kills, Tick0ThenSuccess},
    {M::k_TunnelCollection, Need::KillsAndFinish, Succeed, Stage::Kills, StageTick1, true},
    {M::k_TunnelDestruction, Need::KillsAndFinish, Succeed, Stage::KillsAndDestroyed, StageTick1,
     true},
    {M::k_SeaPortSecond, Need::Kills, Succeed},
    {M::k_SeaPortSniper, Need::Kills, Succeed},
    {M::k_SeaPortSniper2, Need::Kills, Succeed},
    {M::k_SeaPortEnemySnipers, Need::Kills, Tick1ThenSuccess},
    {M::k_SeaPortEnemyBazookas, Need::Kills, Tick1ThenSuccess},
    {M::k_SeaPortCollection, Need::KillsAndFinish, Succeed, Stage::Kills, StageTick2},
    {M::k_SeaPortNight_CarGunners, Need::KillsAndFinish, Succeed, Stage::Kills, StageTick2},
};
// The defaults leave Stage::None, so a mission on this row has no kills-done stage.
const CompletionRow kKillsOnly{M::k_None, Need::Kills, Succeed};

const CompletionRow& RowFor(M mission) {
    // The first match wins, so a second row for the same mission would have no effect. The rows
    // have static lifetime, so the returned reference stays valid.
    for (const auto& row : kRows)
        if (row.mission == mission) return row;
    return kKillsOnly;
}

}  // namespace

// A missing manager counts as not saved, so a mission that needs the hostages cannot be won by
// default. The log latch is shared with BombsDefused and keeps repeated checks from repeating the
// error.
bool GUIManagerInGame::HostagesSaved() {
    if (HostageManager::instance) return HostageManager::instance->AllHostagesSaved();
    if (!missingManagerLogged_)
        Log::Error("GUIManagerInGame on '{}': mission {} needs a HostageManager; none in the scene",
                   name(), hud::Mission());
    missingManagerLogged_ = true;
    return false;
}

bool GUIManagerInGame::BombsDefused() {
    if (BombManager::instance) return BombManager::instance->AllBombsDiffused();
    if (!missingManagerLogged_)
        Log::Error("GUIManagerInGame on '{}': mission {} needs a BombManager; none in the scene",
                   name(), hud::Mission());
    missingManagerLogged_ = true;
    return false;
}

void GUIManagerInGame::CheckMissionEndStatus() {
    const auto& game = GameState::GetInstance();
    const auto& row  = RowFor(game.currentMission);
    // K and S are copied once, along with F, so both halves of the check judge the same numbers
    // even if an action changes the shared state in between.
    const int   K    = KilledAnimals;
    const int   S    = GameController::enemiesShouldDie;
    const bool  F    = game.shouldFinishLevel;

    auto successTest = [&] {
        if (!calledOnce) return;
        bool won = false;
        switch (row.need) {
            case Need::Kills:
                won = K >= S;
                break;
            case Need::MoreKills:
                won = K > S;
                break;
            case Need::KillsAndFinish:
                won = F && K >= S;
                break;
            case Need::KillsAndHostages:
                // The kills are compared first, so the hostage manager is not asked, and its
                // absence not logged, until enough enemies are dead.
                won = K >= S && HostagesSaved();
                break;
            case Need::KillsAndBombs:
                won = K >= S && BombsDefused();
                break;
        }
        if (won) row.onSuccess(*this);
    };
    auto stage = [&] {
        // Leaving on Stage::None also keeps the null stageDo of such rows from being called.
        if (!calledOnce2 || row.stage == Stage::None) return;
        bool due = false;
        switch (row.stage) {
            case Stage::None:
                break;
            case Stage::Kills:
                due = K >= S;
                break;
            case Stage::HostagesSaved:
                due = HostagesSaved();
                break;
            case Stage::KillsWhileUnfinished:
                // calledOnce is tested because the success half may have run just before in this
                // same check.
                due = calledOnce && K >= S && !F;
                break;
            case Stage::KillsAndDestroyed:
                // Without a manager the stage is never due. With a total of 3 it is due at the
                // third destruction, provided the kills are done; with a total of 0 the kills
                // alone decide.
                due = K >= S && DestructibleManager::instance &&
                      DestructibleManager::instance->destructedDestructibles >=
                          DestructibleManager::instance->totalDestructibles;
                break;
        }
        if (!due) return;
        calledOnce2 = false;
        row.stageDo(*this);
    };

    // Example: in k_TunnelCollection with S = 10 and F set, the tenth kill first ticks objective 1
    // and then starts the success. In k_JungleDay_Hostages the success runs first, which silences
    // the hostage reminder in the stage after it.
    if (row.stageFirst) {
        stage();
        successTest();
    } else {
        successTest();
        stage();
    }
}

bool GUIManagerInGame::AllKilled() const {
    // Plain kill test, true from the start when no kills are needed. It ignores the rows, so in
    // k_CompoundNight_Boss it turns true one kill before the mission is won.
    return KilledAnimals >= GameController::enemiesShouldDie;
}

Routine GUIManagerInGame::waitforSuccess() {
    // The mission can still fail during these seconds; waitforSuccess2 checks for that after the
    // wait.
    co_await WaitForSeconds{3};
    waitforSuccess2();
}

void GUIManagerInGame::waitforSuccess2() {
    if (missionfailed) return;  // a failure that came first wins
    missionfailed = false;
    stateGame     = State::SUCCESS;
}

void GUIManagerInGame::FailMissionWithWait(float sec) {
    StartCoroutine(FailMissionIn(sec));
}

Routine GUIManagerInGame::FailMissionIn(float sec) {
    co_await WaitForSeconds{sec};
    GUI_Controller::MarkMissionFailed();
    // This flag, not the screen state, is what makes a success still waiting in waitforSuccess
    // back off.
    missionfailed = true;
    stateGame     = State::FAILED;
}
