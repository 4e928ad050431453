/*
 * Counts the shipments left in one mission and turns each reported loss into a banner and, at
 * zero, the end of the level. Awake publishes the instance that shipments report to, Start shows
 * the first shipment and sets the count, and WeaponRepositoryDestroyed lowers it.
 */
#include "mission/WeaponRepositoryManager.h"

#include <string>

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/WeaponRepository.h"

using M = GameState::AllMissions;

void WeaponRepositoryManager::Awake() {
    // In any other mission this returns before instance is set, so a manager on its way out is not
    // published.
    if (!mission::IsMission({M::k_SeaPortFirst})) return Destroy(gameObject());
    instance = this;
}

// One shipment shows at a time; the mission controller shows the next.
void WeaponRepositoryManager::Start() {
    weaponObjectsCount = static_cast<int>(weaponObjects.size());
    for (const Ref<WeaponRepository>& shipment : weaponObjects)
        if (shipment) shipment->gameObject()->SetActive(false);
    if (!weaponObjects.empty() && weaponObjects[0]) weaponObjects[0]->gameObject()->SetActive(true);
    if (weaponObjects.empty())
        levelobjects::LogMissing(*this, "weaponObjects", "no shipment is shown");
}

void WeaponRepositoryManager::WeaponRepositoryDestroyed() {
    // With 5 shipments the first report lowers the count to 4 and the banner reads 1/5.
    weaponObjectsCount -= 1;
    const int total = static_cast<int>(weaponObjects.size());
    levelobjects::Banner(*this,
                         GameState::GetInstance().GetLocalizedString("Shipments Destroyed") + ": " +
                             std::to_string(total - weaponObjectsCount) + "/" +
                             std::to_string(total),
                         1);
    // Only the report that brings the count to exactly zero goes on, so the objective is completed
    // once.
    if (weaponObjectsCount != 0) return;
    levelobjects::CompleteObjective(*this, 0);
    GameState::GetInstance().shouldFinishLevel = true;
}

REGISTER_COMPONENT(WeaponRepositoryManager) {
    using W = WeaponRepositoryManager;
    type.Field("weaponObjects", &W::weaponObjects)
        .Field("weaponObjectsCount", &W::weaponObjectsCount)
        .Method("WeaponRepositoryDestroyed", &W::WeaponRepositoryDestroyed);
}
