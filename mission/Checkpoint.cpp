/*
 * Turns the player's entry into a trigger into one action chosen by type and, whatever the type,
 * runs an optional countdown. The two finish types only set shouldFinishLevel in the shared game
 * state, while packages report to their manager and then hide. EnableTimer starts the countdown;
 * Update then passes the time to the HUD and calls TimerOut once it has run down. An accepted
 * k_Finish stops the countdown.
 */
#include "mission/Checkpoint.h"

#include "core/GameState.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MiniMap.h"
#include "hud/GUIManagerInGame.h"
#include "mission/CollectibleManager.h"
#include "mission/DestructibleManager.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M    = GameState::AllMissions;
using Type = Checkpoint::CheckpointType;
using namespace levelobjects;

namespace {

// The HUD's answer counts when there is one; otherwise the static kill counter is compared with
// the controller's target, so the check also works without a HUD instance.
bool AllEnemiesDead() {
    if (auto screens = GUIManagerInGame::instance) return screens->AllKilled();
    return GUIManagerInGame::KilledAnimals >= GameController::enemiesShouldDie;
}

// Logs the gap, with skipped naming what will not happen, and returns null, so callers need only
// an if.
Ref<GameController> Controller(const Component& caller, std::string_view skipped) {
    auto controller = GameController::instance;
    if (!controller) LogMissing(caller, "mission controller", skipped);
    return controller;
}

}  // namespace

void Checkpoint::Awake() {
    // Loads the full time without starting the countdown; timerStarted decides that.
    if (timerCheckpoint) timerValue = timerLimit;
}

// The mission need not have begun. The HUD shows the value before this frame's decrement.
void Checkpoint::Update() {
    if (!timerCheckpoint || !timerStarted) return;
    // Tested before the decrement, so a value that drops to 0 or below is acted on in the next
    // frame. timerStarted is not cleared here: TimerOut destroys the checkpoint, and that ends the
    // updates.
    if (timerValue <= 0) {
        LowTimeWarning(false);
        TimerOut();
        return;
    }
    auto screens = GUIManagerInGame::instance;
    if (timerValue < (screens ? screens->lowTimeCutoff : 10)) LowTimeWarning(true);
    if (screens) screens->timerValueFromCP = timerValue;
    timerValue -= Time::deltaTime();
}

// --- Switches

void Checkpoint::SetShown(bool on) {
    // The object stays active, so a running countdown goes on while the point is hidden and cannot
    // be entered.
    if (auto renderer = GetComponent<Renderer>()) renderer->SetEnabled(on);
    if (auto sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(on);
}

void Checkpoint::Enable() {
    SetShown(true);
}

void Checkpoint::Disable() {
    SetShown(false);
    MiniMap::RemoveMarker(gameObject());
}

void Checkpoint::SetChildrenActive(bool on) {
    for (const auto& child : children)
        if (child) child->SetActive(on);
}

void Checkpoint::EnableChildren() {
    SetChildrenActive(true);
}

void Checkpoint::DisableChildren() {
    SetChildrenActive(false);
}

void Checkpoint::EnableTimer(float time) {
    // Starts over from the full time even if a countdown is running, and makes an untimed
    // checkpoint a timed one.
    timerLimit = timerValue = time;
    timerCheckpoint = timerStarted = true;
}

void Checkpoint::TimerOut() {
    // Called before Destroy, as it takes this checkpoint as its caller.
    FailMissionAfter(*this, 2);
    Destroy(gameObject());
}

void Checkpoint::DestructDestructible() {
    // Other types ignore the call. Unlike walking in, which only hides a target point, this also
    // counts the target with its manager.
    if (type != Type::k_Destructible) return;
    Disable();
    DisableChildren();
    if (auto targets = DestructibleManager::instance)
        targets->Destruct();
    else
        LogMissing(*this, "target manager", "the target is not counted");
}

// --- The player at the point

void Checkpoint::OnTriggerEnter(const Ref<Collider>& other) {
    if (!other->CompareTag("Player")) return;
    switch (type) {
        case Type::k_Finish:
            Finish();
            break;
        case Type::k_NextWave:
            // Only lifts the hold; unlike k_ForceNextWave, this starts no wave here and leaves the
            // point in place.
            if (auto controller = Controller(*this, "no wave released"))
                controller->holdLastWave = false;
            break;
        case Type::k_ForceNextWave:
            ForceNextWave();
            break;
        case Type::k_FinishIfAllKilled:
            FinishIfAllKilled();
            break;
        case Type::k_Collectible:
            Collect();
            break;
        case Type::k_Destructible:
            Disable();
            DisableChildren();
            break;
        case Type::k_Empty:
            break;
    }
}

// Leaving the extraction point withdraws the finish.
void Checkpoint::OnTriggerExit(const Ref<Collider>& other) {
    // Only k_Finish is withdrawn; a finish granted by k_FinishIfAllKilled stays granted after the
    // player leaves.
    if (type == Type::k_Finish && other->CompareTag("Player"))
        GameState::GetInstance().shouldFinishLevel = false;
}

void Checkpoint::Finish() {
    // A refusal changes nothing else: the countdown runs on and the player can come back and
    // trigger the point again.
    if (!AllEnemiesDead()) {
        Banner(*this, "Eliminate all enemies first!", 1);
        return;
    }
    // The countdown stays stopped if the player steps out again, because OnTriggerExit takes back
    // only shouldFinishLevel.
    timerStarted                               = false;
    GameState::GetInstance().shouldFinishLevel = true;
    HideArrow();
    // The extraction is objective 2 in the first group and objective 1 in the second; in other
    // missions no objective is completed here.
    if (mission::IsMission(
            {M::k_TunnelHostages_Legendary, M::k_TunnelCollection, M::k_PathwayBlockage}))
        CompleteObjective(*this, 2);
    else if (mission::IsMission({M::k_PathwayDocuments, M::k_SeaPortCollection}))
        CompleteObjective(*this, 1);
    if (timerCheckpoint) LowTimeWarning(false);
}

void Checkpoint::FinishIfAllKilled() {
    if (AllEnemiesDead())
        GameState::GetInstance().shouldFinishLevel = true;
    else
        Banner(*this, "You must eliminate all terrorists!", 0);
}

void Checkpoint::ForceNextWave() {
    HideArrow();
    if (auto controller = Controller(*this, "no wave forced")) {
        // Lifted before the call, so ForceNextWave already finds holdLastWave false.
        controller->holdLastWave = false;
        controller->ForceNextWave(nextWaveIndex);
    }
    // Goes even without a controller, so the point acts once at most.
    Destroy(gameObject());
}

// A package outside the package missions has no manager to count it; it is hidden all the same.
void Checkpoint::Collect() {
    if (auto packages = CollectibleManager::instance)
        packages->Collect();
    else
        LogMissing(*this, "package manager", "the package is not counted");
    // With the sphere collider off, walking over the same spot does not count the package again.
    Disable();
    DisableChildren();
}

REGISTER_COMPONENT(Checkpoint) {
    using C = Checkpoint;
    type.Field("nextWaveIndex", &C::nextWaveIndex)
        .Field("timerCheckpoint", &C::timerCheckpoint)
        .Field("timerLimit", &C::timerLimit)
        .Field("timerValue", &C::timerValue)
        .Field("timerStarted", &C::timerStarted)
        .Field("type", &C::type)
        .Field("children", &C::children)
        .Method("Enable", &C::Enable)
        .Method("Disable", &C::Disable)
        .Method("EnableChildren", &C::EnableChildren)
        .Method("DisableChildren", &C::DisableChildren)
        .Method("EnableTimer", &C::EnableTimer)
        .Method("TimerOut", &C::TimerOut)
        .Method("DestructDestructible", &C::DestructDestructible);
}
