/*
 * Counts packages and opens the extraction point when the last one is in. Awake decides whether
 * the manager takes part by setting the static instance; Start then arms the countdown and the
 * wave hold in k_TunnelCollection only. Completing the set there forces wave 1, while running out
 * of time forces waves 1 and 2. Packages still count after the time is up.
 */
#include "mission/CollectibleManager.h"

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

void ForceWave(const Component& caller, int wave) {
    if (auto controller = GameController::instance)
        controller->ForceNextWave(wave);
    else
        LogMissing(caller, "mission controller", fmt::format("wave {} not forced", wave));
}

}  // namespace

void CollectibleManager::Awake() {
    if (mission::IsMission({M::k_TunnelCollection, M::k_PathwayDocuments})) {
        instance = this;
        return;
    }
    // A static outlives its scene, so it is cleared here lest it keep the manager of an earlier
    // mission.
    instance = nullptr;
    for (const auto& package : collectibles)
        if (package) package->SetActive(false);
    gameObject()->SetActive(false);
}

void CollectibleManager::Start() {
    collectedCollectibles = 0;
    // Unset entries count too, so the total is reached only if every entry stands for a package
    // that can be taken.
    totalCollectibles     = static_cast<int>(collectibles.size());
    if (!mission::IsMission({M::k_TunnelCollection})) return;
    timerValue = timerLimit;
    if (auto controller = GameController::instance)
        controller->holdLastWave = true;
    else
        LogMissing(*this, "mission controller", "the last wave is not held");
    timerStarted = true;
}

void CollectibleManager::Update() {
    if (!timerStarted) return;
    if (timerValue <= 0) {
        // Cleared before TimerOut so the alert comes once. The value is set to exactly 0 because
        // the last decrement may have taken it below.
        timerStarted = false;
        timerValue   = 0;
        TimerOut();
        return;
    }
    auto screens = GUIManagerInGame::instance;
    if (timerValue < (screens ? screens->lowTimeCutoff : 10)) LowTimeWarning(true);
    timerValue -= Time::deltaTime();
}

// Running out of time fails nothing: it brings the held enemy waves.
void CollectibleManager::TimerOut() {
    LowTimeWarning(false);
    ForceWave(*this, 1);
    ForceWave(*this, 2);
    Banner(*this, "Enemies Alerted!", 1);
}

void CollectibleManager::Collect() {
    collectedCollectibles += 1;
    BannerWithSuffix(*this, "Packages",
                     fmt::format(": {}/{}", collectedCollectibles, totalCollectibles), 0);
    // Only the call that makes the counts equal goes on: with 5 packages, calls 1 to 4 end here
    // after their banner.
    if (collectedCollectibles != totalCollectibles) return;
    LowTimeWarning(false);
    const bool collection = mission::IsMission({M::k_TunnelCollection});
    const bool documents  = mission::IsMission({M::k_PathwayDocuments});
    if (!collection && !documents) return;
    if (collection) ForceWave(*this, 1);
    // Stops Update, so the enemies are not alerted by a countdown that no longer matters.
    timerStarted    = false;
    auto checkpoint = TaggedCheckpoint(*this);
    if (checkpoint) {
        checkpoint->Enable();
        if (documents) {
            // The same four fields EnableTimer sets: the way out gets 135 s in k_PathwayDocuments,
            // while in k_TunnelCollection the checkpoint keeps its own timer settings.
            checkpoint->timerCheckpoint = checkpoint->timerStarted = true;
            checkpoint->timerLimit = checkpoint->timerValue = 135;
        }
        PointArrowAt(checkpoint->gameObject());
    }
    // Done even when no checkpoint was found, so the objective does not depend on it.
    CompleteObjective(*this, 0);
    BannerColor(*this, "Follow the arrow", 4, "cyan");
}

REGISTER_COMPONENT(CollectibleManager) {
    using C = CollectibleManager;
    type.Field("timerLimit", &C::timerLimit)
        .Field("timerValue", &C::timerValue)
        .Field("timerStarted", &C::timerStarted)
        .Field("collectibles", &C::collectibles)
        .Field("collectedCollectibles", &C::collectedCollectibles)
        .Field("totalCollectibles", &C::totalCollectibles)
        .Method("Collect", &C::Collect)
        .Method("TimerOut", &C::TimerOut);
}
