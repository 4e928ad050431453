#include "mission/HostageManager.h"

#include "engine/core/TypeRegistry.h"

void HostageManager::Awake() {
    instance = this;
    InitializeWaves();
}

// The countdowns, banners and the hiding of closed waves come with the hostages.
void HostageManager::InitializeWaves() {
    hostages.assign(hostageWaves.size(), {});
    totalHostages = 0;
    for (size_t w = 0; w < hostageWaves.size(); ++w) {
        if (!hostageWaves[w]) continue;
        hostages[w] = hostageWaves[w]->GetComponentsInChildren<HostageScript>(true);
        for (size_t j = 0; j < hostages[w].size(); ++j)
            hostages[w][j]->id = static_cast<int>(10 * w + j);
        totalHostages += static_cast<int>(hostages[w].size());
    }
}

void HostageManager::ActivateHostages(int waveNumber) {
    currentWave = waveNumber;
    waveSaved   = 0;
}

bool HostageManager::AllHostagesSavedForWave(int wave) const {
    if (wave >= static_cast<int>(hostages.size())) return true;
    return wave >= 0 && waveSaved >= static_cast<int>(hostages[static_cast<size_t>(wave)].size());
}

void HostageManager::HostagesSaved(int) {
    hostagesSaved += 1;
    waveSaved += 1;
}

REGISTER_COMPONENT(HostageManager) {
    using H = HostageManager;
    type.Field("activeInScene", &H::activeInScene)
        .Field("hostageWaves", &H::hostageWaves)
        .Field("totalHostages", &H::totalHostages)
        .Field("waveSaved", &H::waveSaved)
        .Field("currentWave", &H::currentWave)
        .Method("InitializeWaves", &H::InitializeWaves)
        .Method("ActivateHostages", &H::ActivateHostages)
        .Method("HostagesSaved", &H::HostagesSaved);
}
