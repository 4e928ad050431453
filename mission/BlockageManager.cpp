/*
 * Counts down the breakable props of the blockage and opens the road at zero. Awake takes the
 * count from the children, and each broken prop must call AnObjectDestroyed once for the count to
 * come out right.
 */
#include "mission/BlockageManager.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController_Shared.h"
#include "mission/Hit.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;

void BlockageManager::Awake() {
    // In other missions the object goes inactive before the props are counted, so the count keeps
    // its initial value.
    if (!mission::IsMission({M::k_PathwayBlockage})) return gameObject()->SetActive(false);
    blockageObjects      = GetComponentsInChildren<Hit>();
    blockageObjectsCount = static_cast<int>(blockageObjects.size());
}

// The road opens once, with the last prop.
void BlockageManager::AnObjectDestroyed() {
    blockageObjectsCount -= 1;
    // Testing for exactly zero makes this fire once: a further call takes the count to -1 and
    // returns here.
    if (!mission::IsMission({M::k_PathwayBlockage}) || blockageObjectsCount != 0) return;
    levelobjects::CompleteObjective(*this, 0);
    const std::string next = levelobjects::ObjectiveText(*this, 1);
    if (!next.empty()) levelobjects::Banner(*this, next, 2);
    if (transparentWall)
        transparentWall->SetActive(false);
    else
        levelobjects::LogMissing(*this, "transparentWall", "the road stays closed");
}

REGISTER_COMPONENT(BlockageManager) {
    using B = BlockageManager;
    type.Field("blockageObjects", &B::blockageObjects)
        .Field("blockageObjectsCount", &B::blockageObjectsCount)
        .Field("transparentWall", &B::transparentWall)
        .Method("AnObjectDestroyed", &B::AnObjectDestroyed);
}
