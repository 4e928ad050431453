/*
 * Totals the cars of all its spawners and starts each spawner's chain, then adds the total to the
 * kills the mission needs after a short delay. CarDamage later compares destroyedCars with
 * totalCars to end the mission.
 */
#include "enemies/CarSpawnerManager.h"

#include <algorithm>

#include "enemies/CarSpawner.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController.h"

namespace {
constexpr float kCountDelay = 0.5f;  // s after the start
}  // namespace

CarSpawnerManager::CarSpawnerManager()                         = default;
CarSpawnerManager::CarSpawnerManager(const CarSpawnerManager&) = default;
CarSpawnerManager::~CarSpawnerManager()                        = default;

// Each spawner's count is taken before it spawns its first car.
void CarSpawnerManager::Start() {
    instance = this;
    for (const Ref<CarSpawner>& spawner : carSpawners) {
        if (!spawner) continue;
        // A negative count adds nothing, in step with SpawnCar, which makes no car for it: counts
        // of 3, -1 and 2 total 5.
        totalCars += std::max(spawner->Cars, 0);
        spawner->SpawnCar();
    }
    Invoke("TotalEnemiesAdd", kCountDelay);
}

void CarSpawnerManager::TotalEnemiesAdd() {
    // Added to the shared count, not assigned, so kills already asked for by others stay in it.
    GameController::enemiesShouldDie += totalCars;
}

REGISTER_COMPONENT(CarSpawnerManager) {
    using C = CarSpawnerManager;
    type.Field("carSpawners", &C::carSpawners)
        .Field("totalCars", &C::totalCars)
        .Field("destroyedCars", &C::destroyedCars)
        .Method("TotalEnemiesAdd", &C::TotalEnemiesAdd);
}
