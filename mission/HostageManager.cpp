#include "mission/HostageManager.h"

#include "engine/core/TypeRegistry.h"

// Opening the hostages of the wave comes with the hostages.
void HostageManager::ActivateHostages(int waveNumber) {
    currentWave = waveNumber;
}

REGISTER_COMPONENT(HostageManager) {
    type.Field("activeInScene", &HostageManager::activeInScene)
        .Field("totalHostages", &HostageManager::totalHostages)
        .Method("ActivateHostages", &HostageManager::ActivateHostages);
}
