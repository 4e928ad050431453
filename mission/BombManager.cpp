#include "mission/BombManager.h"

#include "engine/core/TypeRegistry.h"

void BombManager::Awake() {
    instance = this;
    InitializeWaves();
}

// The countdowns, banners and the hiding of unarmed waves come with the bombs.
void BombManager::InitializeWaves() {
    bombs.assign(bombWaves.size(), {});
    totalBombs = 0;
    for (size_t w = 0; w < bombWaves.size(); ++w) {
        if (!bombWaves[w]) continue;
        bombs[w] = bombWaves[w]->GetComponentsInChildren<BombScript>(true);
        totalBombs += static_cast<int>(bombs[w].size());
    }
}

void BombManager::ActivateBombs(int waveNumber) {
    currentWave  = waveNumber;
    waveDiffused = 0;
}

bool BombManager::AllBombsDiffusedForWave(int wave) const {
    if (wave >= static_cast<int>(bombs.size())) return true;
    return wave >= 0 && waveDiffused >= static_cast<int>(bombs[static_cast<size_t>(wave)].size());
}

void BombManager::BombDiffused(int) {
    bombsDiffused += 1;
    waveDiffused += 1;
}

REGISTER_COMPONENT(BombManager) {
    using B = BombManager;
    type.Field("activeInScene", &B::activeInScene)
        .Field("bombWaves", &B::bombWaves)
        .Field("totalBombs", &B::totalBombs)
        .Field("waveDiffused", &B::waveDiffused)
        .Field("currentWave", &B::currentWave)
        .Method("InitializeWaves", &B::InitializeWaves)
        .Method("ActivateBombs", &B::ActivateBombs)
        .Method("BombDiffused", &B::BombDiffused);
}
