// GameController: the per-mission steps at wave changes (banners, goal objects, the objective
// arrow, checkpoints, holds, sounds). The wave advance, its gates and the endless banner are in
// _Waves and _Endless; the advance calls in here at each of its moments.

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/CarAI.h"
#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/LevelSoundManager.h"
#include "mission/WeaponRepository.h"
#include "mission/WeaponRepositoryManager.h"

using mission::M;

namespace {

// When a row runs, in the order the wave advance reaches it.
enum class At {
    Cleared,  // every frame the wave is cleared and a further one exists, before its gate
    Held,     // ... and the gate holds it
    Before,   // right before the advance
    After,    // right after it
    Forced,   // after ForceNextWave started a wave
};

// Which wave a row is for: the wave about to start (Before), just started (After, Forced) or
// cleared (Cleared, Held).
enum class Into { Any, Wave1, Wave2, Wave3, NotWave1, Last, NotLast, SecondToLast, Wave1NotLast };

// It can't clash with a real element, since indices start at 0; RunStep swaps it for the wave its
// row runs for before any lookup. In wave 4, On(kWaveObject) switches on element 4.
constexpr int kWaveObject = -1;  // the object at the wave's own index

// A tagged record: kind decides which of the other fields RunStep reads, and the rest keep their
// defaults. The order index, after, text matters, because the helpers below fill the fields by
// position.
struct Step {
    enum Kind {
        RandomBanner,
        Banner,
        CyanBanner,
        ObjectiveBanner,  // objective `index` after `after` s
        HoldBanner,       // once: objective 0 while held, else objective 1
        VoiceOver,        // index, wait
        PlaySound,        // index, looped, wait
        StopSound,
        On,  // object `index` switched on
        Off,
        ArrowTo,  // the objective arrow to object `index`
        ArrowOff,
        UnlessOn,      // the row stops here once object `index` is on
        Complete,      // objective `index` ticked
        Hold,          // holdLastWave = true
        LockMovement,  // disablePlayerMovement = true
        FreeMovement,  // disablePlayerMovement = false
        CheckpointChildren,
        CheckpointOn,
        CheckpointTimer,  // object `index`'s checkpoint counts down `after` s
        NextShipment,     // the shipment after the current wave's shown
        CarDrives,        // the friendly car's stop cleared
        Say,              // a log line
    } kind;
    // What it counts depends on kind: an element of EnableWithWaveNumber, an objective, a
    // voice-over or a sound.
    int         index = 0;
    // A row runs through in a single call without waiting, so delays are handed on as written and
    // are not added up: 2, 6 and 15 in one row stay 2, 6 and 15.
    float       after = 0;  // s
    // Not owned: it must point at text that outlives the static table, such as a string literal.
    // RunStep reads null as an empty text.
    const char* text  = nullptr;
};

constexpr Step kRandomBanner{Step::RandomBanner};
constexpr Step Banner(const char* text, float after) {
    return {Step::Banner, 0, after, text};
}
constexpr Step Cyan(const char* text, float after) {
    return {Step::CyanBanner, 0, after, text};
}
constexpr Step Objective(int index, float after) {
    return {Step::ObjectiveBanner, index, after};
}
constexpr Step kHoldBanner{Step::HoldBanner, 0, 1};
constexpr Step VoiceOver(int index, float wait) {
    return {Step::VoiceOver, index, wait};
}
// There is no field for looping; RunStep passes true for every PlaySound, so a sound that plays
// once would need a kind of its own.
constexpr Step LoopSound(int index, float wait) {
    return {Step::PlaySound, index, wait};
}
constexpr Step kStopSound{Step::StopSound};
constexpr Step On(int object) {
    return {Step::On, object};
}
constexpr Step Off(int object) {
    return {Step::Off, object};
}
constexpr Step Arrow(int object) {
    return {Step::ArrowTo, object};
}
constexpr Step kArrowOff{Step::ArrowOff};
constexpr Step UnlessOn(int object) {
    return {Step::UnlessOn, object};
}
constexpr Step Complete(int objective) {
    return {Step::Complete, objective};
}
constexpr Step kHold{Step::Hold};
constexpr Step kLockMovement{Step::LockMovement};
constexpr Step kFreeMovement{Step::FreeMovement};
constexpr Step CheckpointChildren(int object) {
    return {Step::CheckpointChildren, object};
}
constexpr Step CheckpointOn(int object) {
    return {Step::CheckpointOn, object};
}
constexpr Step CheckpointTimer(int object, float seconds) {
    return {Step::CheckpointTimer, object, seconds};
}
constexpr Step kNextShipment{Step::NextShipment};
constexpr Step kCarDrives{Step::CarDrives};
constexpr Step Say(const char* line) {
    return {Step::Say, 0, 0, line};
}

constexpr const char* kFollow = "Follow the arrow";
// It brings its own colour tag, so rows pass it to Banner, while the plain kFollow gets its colour
// from Cyan.
constexpr const char* kJump   = "Use <color=cyan>Jump button</color> when needed";

// A row runs when its moment, its wave and its mission all fit. Several rows may fit at once, and
// then each of them runs, in table order.
struct StepRow {
    std::vector<M>    missions;
    At                at;
    Into              into;
    std::vector<Step> steps;  // in order
};

// Missions without a row (2, 5, 15, 18, 20 to 23) take no steps; endless missions show their
// banner from _Endless.
const std::vector<StepRow>& StepRows() {
    // Built on the first call and kept, because the vectors can't be constexpr. A step that can
    // stop its row, UnlessOn, has to stand ahead of the steps it guards, as those before it would
    // repeat on each frame the wave is held.
    static const std::vector<StepRow> rows = {
        {{M::k_PathwayToTunnel_Part1},
         At::After,
         Into::Wave1,
         {VoiceOver(3, 2), Banner("Do not step on the land mines!!", 2)}},
        {{M::k_PathwayToTunnel_Part1}, At::After, Into::NotWave1, {kRandomBanner}},
        {{M::k_PathwayToTunnel_Part2, M::k_TunnelDark, M::k_SeaPortNight_Flares,
          M::k_SeaPortNight_Thunder},
         At::After,
         Into::Any,
         {kRandomBanner}},
        {{M::k_JungleNight_First},
         At::After,
         Into::Last,
         {On(kWaveObject), Arrow(kWaveObject), kStopSound, VoiceOver(2, 3), Complete(1),
          Objective(2, 2), Cyan(kFollow, 6), Banner(kJump, 15)}},
        {{M::k_JungleNight_First}, At::After, Into::Wave1NotLast, {Off(0), LoopSound(1, 2)}},
        {{M::k_JungleNight_Getaway}, At::After, Into::SecondToLast, {On(kWaveObject)}},
        {{M::k_CompoundNight_Boss}, At::After, Into::Any, {VoiceOver(1, 1), kRandomBanner}},
        {{M::k_CompoundDay_Gunners},
         At::After,
         Into::NotLast,
         {Banner("More gunners spotted on radar. Eliminate all!", 2), VoiceOver(1, 1)}},
        {{M::k_CompoundDay_Gunners}, At::After, Into::Last, {kRandomBanner}},
        {{M::k_CompoundDay_Bombers},
         At::After,
         Into::Wave1,
         {Banner("More Bombers Approaching. Eliminate all!", 2)}},
        {{M::k_JungleDaySniper_Legendary},
         At::Held,
         Into::Any,
         {UnlessOn(2), Say("1"), On(2), Arrow(2), kFreeMovement, Objective(1, 0.25f),
          Banner("<color=cyan>Un-Zoom</color> your Gun (if zoomed), then <color=cyan>Move & "
                 "Follow</color> the Arrow",
                 4),
          Cyan("Follow the Arrow", 12), Banner(kJump, 16)}},
        {{M::k_JungleDaySniper_Legendary},
         At::Before,
         Into::Wave3,
         {Say("2"), Objective(0, 1), VoiceOver(3, 1)}},
        {{M::k_JungleDaySniper_Legendary},
         At::After,
         Into::Wave3,
         {Off(2), kLockMovement, kArrowOff}},
        {{M::k_JungleNightStealth_Legendary},
         At::After,
         Into::Any,
         {kRandomBanner, VoiceOver(1, 0)}},
        {{M::k_CompoundNight_Documents},
         At::After,
         Into::Wave1,
         {Complete(0), Objective(1, 1), kHold, CheckpointChildren(1), Arrow(1), Cyan(kFollow, 5)}},
        {{M::k_CompoundNight_Documents},
         At::Forced,
         Into::Wave2,
         {On(2), Arrow(2), Complete(1), Objective(2, 1), Cyan(kFollow, 4)}},
        {{M::k_PathwayBlockage},
         At::After,
         Into::Wave3,
         {On(0), CheckpointOn(0), CheckpointTimer(0, 140), Arrow(0), Objective(2, 2),
          Cyan(kFollow, 6)}},
        {{M::k_SeaPortFirst}, At::Before, Into::Any, {kNextShipment}},
        {{M::k_SeaPortCollection}, At::Cleared, Into::SecondToLast, {kHoldBanner}},
        {{M::k_SeaPortCollection},
         At::After,
         Into::Last,
         {On(kWaveObject), Arrow(kWaveObject), Objective(1, 2), Cyan(kFollow, 7)}},
        {{M::k_SeaPortCollection}, At::After, Into::Wave1NotLast, {On(1), kHold}},
        {{M::k_SeaPortNight_CarProtect, M::k_SeaPortNight_Escape},
         At::Cleared,
         Into::Any,
         {kCarDrives}},
        {{M::k_SeaPortNight_CarProtect, M::k_SeaPortNight_Escape, M::k_Tutorial,
          M::k_JungleDay_Easy, M::k_JungleNight_Sniper, M::k_PathwayBackwards_Part1,
          M::k_PathwayBackwards_Part2, M::k_SeaPortSecond, M::k_SeaPortSniper,
          M::k_SeaPortEnemySnipers, M::k_SeaPortSniper2, M::k_SeaPortEnemyBazookas,
          M::k_SeaPortNight_CarGunners},
         At::Before,
         Into::Any,
         {kRandomBanner}},
    };
    return rows;
}

// Waves count from 0, so with totalWaves 4 Last is wave 3 and SecondToLast is wave 2. The cases
// overlap: with totalWaves 2, wave 1 is both Wave1 and Last, and Wave1NotLast exists to keep a
// first-wave row from running beside the last-wave row there.
bool Matches(Into into, int wave, int totalWaves) {
    const bool last = wave == totalWaves - 1;
    switch (into) {
        case Into::Any:
            return true;
        case Into::Wave1:
            return wave == 1;
        case Into::Wave2:
            return wave == 2;
        case Into::Wave3:
            return wave == 3;
        case Into::NotWave1:
            return wave != 1;
        case Into::Last:
            return last;
        case Into::NotLast:
            return !last;
        case Into::SecondToLast:
            return wave == totalWaves - 2;
        case Into::Wave1NotLast:
            return wave == 1 && !last;
    }
    return false;
}

// Object k of EnableWithWaveNumber; one outside the list or unset is logged and skipped.
Ref<GameObject> WaveObject(GameController& c, int k) {
    // The sign is tested before the cast, since a negative k would turn into a huge size_t. An
    // unset element is treated like one out of range.
    if (k >= 0 && k < static_cast<int>(c.EnableWithWaveNumber.size()) &&
        c.EnableWithWaveNumber[static_cast<size_t>(k)])
        return c.EnableWithWaveNumber[static_cast<size_t>(k)];
    mission::LogMissing(c, fmt::format("EnableWithWaveNumber[{}]", k), "its step is skipped");
    return {};
}

// The result is empty in two cases, each logged once per call: WaveObject reports a missing
// object, so this returns quietly, and an object that has no Checkpoint of its own is reported
// here.
Ref<Checkpoint> WaveCheckpoint(GameController& c, int k) {
    auto obj = WaveObject(c, k);
    if (!obj) return {};
    auto checkpoint = obj->GetComponent<Checkpoint>();
    if (!checkpoint)
        mission::LogMissing(c, fmt::format("checkpoint on EnableWithWaveNumber[{}]", k),
                            "its step is skipped");
    return checkpoint;
}

void ObjectiveTextBanner(GameController& c, int objective, float after) {
    const std::string text = levelobjects::ObjectiveText(c, objective);
    // An objective without text shows no banner, rather than an empty one.
    if (!text.empty()) levelobjects::Banner(c, text, after);
}

// The shipment after the current wave's; past the list nothing is shown.
void ShowNextShipment(GameController& c) {
    auto shipments = WeaponRepositoryManager::Instance();
    if (!shipments) return mission::LogMissing(c, "weapon shipment manager", "no shipment shown");
    // The step runs at Before, while currentWaveIndex still names the cleared wave, so + 1 is the
    // wave about to start: clearing wave 0 shows shipment 1. Moved to After, the same sum would
    // skip a shipment.
    const int next = c.currentWaveIndex + 1;
    // The list has its own length, independent of totalWaves, so a mission with more waves than
    // shipments gets here with an index past the end.
    if (next < 0 || next >= static_cast<int>(shipments->weaponObjects.size())) {
        Log::Warning("GameController on '{}': no weapon shipment {} of {}; none shown", c.name(),
                     next, shipments->weaponObjects.size());
        return;
    }
    // A destroyed shipment stays gone.
    if (auto shipment = shipments->weaponObjects[static_cast<size_t>(next)])
        shipment->gameObject()->SetActive(true);
}

// Its missions have no gate, so although Cleared can repeat while a wave is held, here it runs
// once for each wave advanced. The car is looked up anew each time and also stored in c.ai.
void ReleaseFriendlyCar(GameController& c) {
    Ref<GameObject> car   = GameObject::FindWithTag("Car");
    Ref<CarAI>      drive = car ? car->GetComponent<CarAI>() : Ref<CarAI>();
    // A missing car and a car without CarAI end the same way, and c.ai keeps its earlier value.
    if (!drive) return mission::LogMissing(c, "car tagged \"Car\"", "it is not released");
    c.ai        = drive;
    drive->stop = false;
    Log::Info("HEREEEEE");
}

// One step; false stops the rest of its row. `missingGoalRun` latches a row whose goal is missing.
bool RunStep(GameController& c, const Step& step, int wave, bool& missingGoalRun) {
    // For Before rows wave is the one about to start, not c.currentWaveIndex, so the object at the
    // wave's own index must be taken from the parameter.
    const int   index  = step.index == kWaveObject ? wave : step.index;
    const float after  = step.after;
    const char* text   = step.text ? step.text : "";
    // Without a sound manager the three sound steps do nothing and the rest of the row still runs.
    auto        sounds = LevelSoundManager::Instance();
    switch (step.kind) {
        // The upper bound of an integer draw is left out, so the draw is 1 to 99 and the first
        // text comes up in 49 of 99 cases.
        case Step::RandomBanner:
            levelobjects::Banner(c,
                                 Random::Range(1, 100) < 50
                                     ? "Another terrorists group spotted. Clear area!"
                                     : "More hostile threats in area. Eliminate all!",
                                 2);
            break;
        case Step::Banner:
            levelobjects::Banner(c, text, after);
            break;
        case Step::CyanBanner:
            levelobjects::BannerColor(c, text, after, "cyan");
            break;
        case Step::ObjectiveBanner:
            ObjectiveTextBanner(c, index, after);
            break;
        case Step::HoldBanner:
            // Cleared rows run on each frame the gate stays shut, so without this latch the banner
            // would be asked for again every frame. The hold as found on the first of those frames
            // picks the text; a release after that does not bring up the other one.
            if (c.callOnce) break;
            c.callOnce = true;
            ObjectiveTextBanner(c, c.holdLastWave ? 0 : 1, after);
            break;
        case Step::VoiceOver:
            if (sounds) sounds->PlayLevelAVoiceOver(index, after);
            break;
        case Step::PlaySound:
            if (sounds) sounds->PlayLevelASoundEffect(index, true, after);
            break;
        case Step::StopSound:
            if (sounds) sounds->StopLevelASoundEffect();
            break;
        case Step::On:
        case Step::Off:
            if (auto obj = WaveObject(c, index)) obj->SetActive(step.kind == Step::On);
            break;
        case Step::ArrowTo:
            if (auto obj = WaveObject(c, index)) levelobjects::PointArrowAt(obj);
            break;
        case Step::ArrowOff:
            levelobjects::HideArrow();
            break;
        case Step::UnlessOn:
            // Held rows also repeat each frame. The row's own On step switches this object on, so
            // the next frame finds it active and stops here; should it be switched off while the
            // wave is still held, the whole row would run again.
            if (auto obj = WaveObject(c, index)) return !obj->activeSelf();
            // With no object to tell whether the row has run, the flag does. It is one flag for
            // the whole controller, so a second row using UnlessOn would share it and could be
            // stopped by the first.
            if (missingGoalRun) return false;  // without its goal object the row runs once
            missingGoalRun = true;
            break;
        case Step::Complete:
            levelobjects::CompleteObjective(c, index);
            break;
        case Step::Hold:
            // WaveGateOpen reads this on later frames. In k_SeaPortCollection with 4 waves it is
            // raised as wave 1 starts, lets wave 1 pass, and holds the cleared wave 2 until
            // something lowers it.
            c.holdLastWave = true;
            break;
        // The sniper mission uses the pair: movement is freed while cleared wave 2 is held, so the
        // player can walk to the goal, and locked again once wave 3 has started.
        case Step::LockMovement:
        case Step::FreeMovement:
            c.disablePlayerMovement = step.kind == Step::LockMovement;
            break;
        case Step::CheckpointChildren:
            if (auto checkpoint = WaveCheckpoint(c, index)) checkpoint->EnableChildren();
            break;
        case Step::CheckpointOn:
            if (auto checkpoint = WaveCheckpoint(c, index)) checkpoint->Enable();
            break;
        // The timer step does not enable the checkpoint itself; its row puts CheckpointOn for the
        // same object first.
        case Step::CheckpointTimer:
            if (auto checkpoint = WaveCheckpoint(c, index)) checkpoint->EnableTimer(after);
            break;
        case Step::NextShipment:
            ShowNextShipment(c);
            break;
        case Step::CarDrives:
            ReleaseFriendlyCar(c);
            break;
        case Step::Say:
            Log::Info(text);
            break;
    }
    // A step whose object or manager is missing also ends here, so one gap in the scene does not
    // cost the row its remaining steps.
    return true;
}

// wave is passed in rather than read from c, because the Before moment asks about a wave that has
// not started yet. The search goes on after a match, and a row stopped by a step ends alone: later
// rows are still tried.
void RunRows(GameController& c, At at, int wave, bool& missingGoalRun) {
    const M current = mission::CurrentMission();
    for (const StepRow& row : StepRows()) {
        if (row.at != at || !Matches(row.into, wave, c.totalWaves)) continue;
        if (std::find(row.missions.begin(), row.missions.end(), current) == row.missions.end())
            continue;
        for (const Step& step : row.steps)
            if (!RunStep(c, step, wave, missingGoalRun)) break;
    }
}

}  // namespace

// AdvanceWaves calls this ahead of the gate, on every frame until the gate opens, so steps in
// Cleared rows must bear repeating or carry their own latch, as HoldBanner does. Endless missions
// and the last wave do not get here.
void GameController::WaveClearedSteps() {
    RunRows(*this, At::Cleared, currentWaveIndex, missingGoalStepsRun_);
}

// Also repeated every frame while the gate is shut. The one mission with a Held row has a gate
// that passes wave 1 and can stop wave 2 alone, so its Into::Any amounts to wave 2.
void GameController::WaveHeldSteps() {
    RunRows(*this, At::Held, currentWaveIndex, missingGoalStepsRun_);
}

// The index has not moved yet, hence + 1: with currentWaveIndex 2 the Wave3 rows run. The old
// wave's kill counter is still in place and none of the new enemies exist.
void GameController::BeforeWaveAdvanceSteps() {
    RunRows(*this, At::Before, currentWaveIndex + 1, missingGoalStepsRun_);
}

// By now the index is raised, the new wave has been spawned and its bombs or hostages are opened,
// so no + 1 is needed here. A hold raised by these steps first counts when this new wave is
// cleared.
void GameController::AfterWaveAdvanceSteps() {
    RunRows(*this, At::After, currentWaveIndex, missingGoalStepsRun_);
}

// ForceNextWave passes by the gate and the Cleared, Before and After rows, so whatever a forced
// wave needs must be in a Forced row. ForceNextWaveRepeated runs no rows at all, not even these.
void GameController::ForcedWaveSteps() {
    RunRows(*this, At::Forced, currentWaveIndex, missingGoalStepsRun_);
}
