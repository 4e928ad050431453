/*
 * Counts destroyed targets against a countdown that ends in one of two ways: the last target opens
 * a timed extraction point, or the time runs out and the mission fails. Update runs that countdown
 * and, from the first target on, a second timer that calls reinforcements. Both endings clear
 * timerStarted, which stops the two timers together. Targets report through the static instance,
 * which Awake sets in k_TunnelDestruction only.
 */
#include "mission/DestructibleManager.h"

#include "core/GameState.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "hud/GUIManagerInGame.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;
using namespace levelobjects;

namespace {

void Reinforce(const Component& caller) {
    if (auto controller = GameController::instance)
        controller->ForceNextWaveRepeated(1);
    else
        LogMissing(caller, "mission controller", "no reinforcements");
}

}  // namespace

void DestructibleManager::Awake() {
    if (mission::IsMission({M::k_TunnelDestruction})) {
        instance = this;
        return;
    }
    // Targets look the manager up here, so a reference left from an earlier mission must not
    // remain.
    instance = nullptr;
    for (const auto& target : destructibles)
        if (target) target->SetActive(false);
    gameObject()->SetActive(false);
}

void DestructibleManager::Start() {
    destructedDestructibles = 0;
    totalDestructibles      = static_cast<int>(destructibles.size());
    timerValue              = timerLimit;
    timerStarted            = true;
    if (auto controller = GameController::instance)
        controller->holdLastWave = true;
    else
        LogMissing(*this, "mission controller", "the last wave is not held");
}

void DestructibleManager::Update() {
    if (!timerStarted) return;
    if (timerValue <= 0) {
        LowTimeWarning(false);
        // Cleared before TimerOut, so the failure is scheduled once.
        timerStarted = false;
        timerValue   = 0;
        TimerOut();
        return;
    }
    timerValue -= Time::deltaTime();
    auto screens = GUIManagerInGame::instance;
    if (timerValue < (screens ? screens->lowTimeCutoff : 10)) LowTimeWarning(true);
    // Reinforcements every quarter of the time, from the first target on.
    if (destructedDestructibles < 1) return;
    // With a limit of 120 s the wait is just over 30 s, since the timer must exceed the quarter.
    // The frame that calls the wave only resets the timer; counting resumes in the next.
    if (lastWaveTimer > timerLimit * 0.25f) {
        lastWaveTimer = 0;
        Reinforce(*this);
    } else {
        lastWaveTimer += Time::deltaTime();
    }
}

void DestructibleManager::TimerOut() {
    Banner(*this, "You ran out of time!", 0);
    FailMissionAfter(*this, 2);
}

void DestructibleManager::Destruct() {
    // Starts the first interval at the first target, whatever value the timer held until then.
    if (destructedDestructibles == 0) lastWaveTimer = 0;
    destructedDestructibles += 1;
    BannerWithSuffix(*this, "Targets Destroyed",
                     fmt::format(": {}/{}", destructedDestructibles, totalDestructibles), 0);
    // Only the target that makes the counts equal goes on to the extraction.
    if (destructedDestructibles != totalDestructibles) return;
    LowTimeWarning(false);
    // From here Update does nothing, so the main countdown can no longer fail the mission.
    timerStarted = false;
    if (auto checkpoint = TaggedCheckpoint(*this)) {
        checkpoint->Enable();
        // Starts 58 s at once; if they run out, the checkpoint fails the mission by its own
        // TimerOut.
        checkpoint->EnableTimer(58);
        PointArrowAt(checkpoint->gameObject());
    }
    CompleteObjective(*this, 0);
    Banner(*this, "Get to the extraction point!", 3);
    BannerColor(*this, "Follow the arrow", 7, "cyan");
    // One more wave for the way out, called directly because the regular ones ended with
    // timerStarted.
    Reinforce(*this);
}

REGISTER_COMPONENT(DestructibleManager) {
    using D = DestructibleManager;
    type.Field("timerLimit", &D::timerLimit)
        .Field("timerValue", &D::timerValue)
        .Field("timerStarted", &D::timerStarted)
        .Field("destructibles", &D::destructibles)
        .Field("destructedDestructibles", &D::destructedDestructibles)
        .Field("totalDestructibles", &D::totalDestructibles)
        .Field("lastWaveTimer", &D::lastWaveTimer)
        .Method("Destruct", &D::Destruct)
        .Method("TimerOut", &D::TimerOut);
}
