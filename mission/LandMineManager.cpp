/*
 * Counts the MineScript components below the manager and, in the getaway mission, turns the last
 * cleared mine into progress. Start either switches the mines off or takes the count, asks
 * GameController to hold the last wave and shows the first objective. DecrementMine then works the
 * count down, and at zero releases the wave, starts the jeep and moves the objectives on.
 */
#include "mission/LandMineManager.h"

#include "core/GameState.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/JeepMoveGetAway.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/MineScript.h"

using M = GameState::AllMissions;
using namespace levelobjects;

void LandMineManager::Start() {
    const auto mines = GetComponentsInChildren<MineScript>();
    // In other missions the early return comes before the count and the hold, so neither
    // totalMines nor the last wave is touched.
    if (!mission::IsMission({M::k_PathwayToTunnel_Part1, M::k_JungleNight_Getaway})) {
        for (const auto& mine : mines) mine->gameObject()->SetActive(false);
        return;
    }
    totalMines = static_cast<int>(mines.size());
    if (auto controller = GameController::instance)
        controller->holdLastWave = true;
    else
        LogMissing(*this, "mission controller", "the last wave is not held");
    const std::string first = ObjectiveText(*this, 0);
    if (!first.empty()) Banner(*this, first, 2);
}

// In mission 9 the last mine sends the escape jeep on; in mission 3 the count only falls.
void LandMineManager::DecrementMine() {
    totalMines -= 1;
    // With three mines the first two calls leave 2 and 1 and return here; the third leaves 0 and
    // goes on. A further call would give -1 and return, so the steps below do not run twice.
    if (totalMines != 0 || !mission::IsMission({M::k_JungleNight_Getaway})) return;
    if (auto controller = GameController::instance)
        controller->holdLastWave = false;
    else
        LogMissing(*this, "mission controller", "the last wave stays held");
    auto jeepObj = GameObject::Find("JeepPrefabGetAway");
    // A missing object and an object without the component both end as an empty reference, so one
    // log line covers both and the objective is still ticked.
    auto jeep    = jeepObj ? jeepObj->GetComponent<JeepMoveGetAway>() : Ref<JeepMoveGetAway>();
    if (jeep)
        jeep->StartJeep();
    else
        LogMissing(*this, "escape jeep \"JeepPrefabGetAway\"", "the jeep stays");
    CompleteObjective(*this, 1);
    const std::string next = ObjectiveText(*this, 2);
    if (!next.empty()) Banner(*this, next, 3);
}

REGISTER_COMPONENT(LandMineManager) {
    type.Field("totalMines", &LandMineManager::totalMines)
        .Method("DecrementMine", &LandMineManager::DecrementMine);
}
