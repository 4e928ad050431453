#include "mission/BombManager.h"

#include "engine/core/TypeRegistry.h"

// Arming the bombs of the wave comes with the bombs.
void BombManager::ActivateBombs(int waveNumber) {
    currentWave = waveNumber;
}

REGISTER_COMPONENT(BombManager) {
    type.Field("activeInScene", &BombManager::activeInScene)
        .Field("totalBombs", &BombManager::totalBombs)
        .Method("ActivateBombs", &BombManager::ActivateBombs);
}
