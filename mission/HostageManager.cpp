#include "mission/HostageManager.h"

#include "engine/core/TypeRegistry.h"

// Opening the hostages of the wave comes with the hostages.
void HostageManager::ActivateHostages(int waveNumber) {
    currentWave = waveNumber;
}

// Adding to the countdowns of the open wave comes with the hostages.
void HostageManager::IncreaseHostageTime(int /*timeToadd*/) {}

REGISTER_COMPONENT(HostageManager) {
    type.Field("activeInScene", &HostageManager::activeInScene)
        .Field("totalHostages", &HostageManager::totalHostages)
        .Method("ActivateHostages", &HostageManager::ActivateHostages)
        .Method("IncreaseHostageTime", &HostageManager::IncreaseHostageTime);
}
