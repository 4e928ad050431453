#include "mission/BombManager.h"

#include "engine/core/TypeRegistry.h"

// Arming the bombs of the wave comes with the bombs.
void BombManager::ActivateBombs(int waveNumber) {
    currentWave = waveNumber;
}

// Adding to the countdowns of the open wave comes with the bombs.
void BombManager::IncreaseBombTime(int /*timeToadd*/) {}

REGISTER_COMPONENT(BombManager) {
    type.Field("activeInScene", &BombManager::activeInScene)
        .Field("totalBombs", &BombManager::totalBombs)
        .Method("ActivateBombs", &BombManager::ActivateBombs)
        .Method("IncreaseBombTime", &BombManager::IncreaseBombTime);
}
