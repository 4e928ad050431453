// GameController: the sectors of an endless mission. Each wave is drawn at random from the sector
// farthest from the player; its size and its enemies' presets grow with the wave number, and so do
// the hit points and damage of its cover fighters and bazooka soldiers.

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"

namespace {

constexpr int kLastEndlessWave = 998;  // the advance stops at this wave index

}  // namespace

// An endless mission with a single sector fights there; one without sectors spawns nothing.
void GameController::ChooseStartingSector() {
    enemyWaves       = PlistValue();
    totalWaves       = 999;
    currentWaveIndex = 0;
    if (endlessData.empty()) {
        Log::Error("GameController: {} has no endless sectors; no enemies are spawned",
                   GameState::NameOf(mission::CurrentMission()));
        return;
    }
    size_t best = 0;
    if (endlessData.size() < 2) {
        Log::Warning("GameController: {} has 1 endless sector; every wave comes from it",
                     GameState::NameOf(mission::CurrentMission()));
    } else if (player) {
        best = FarthestSector(player->transform()->position(), true);
    } else {
        mission::LogMissing(*this, "player", "the first sector opens the mission");
    }
    enemyWaves = endlessData[best].randomWaves;
}

// The sector whose corner is farthest from `from`; of equals the earlier. Each better one found
// after the first is logged when asked, by its place in the list counted from 1.
size_t GameController::FarthestSector(Vector3 from, bool logChoice) const {
    size_t best = 0;
    float  far  = Vec3::Distance(from, endlessData[0].cornerPosition);
    for (size_t i = 1; i < endlessData.size(); ++i) {
        const float d = Vec3::Distance(from, endlessData[i].cornerPosition);
        if (d > far) {
            far  = d;
            best = i;
            if (logChoice) Log::Info("Sector{}", i + 1);
        }
    }
    return best;
}

// The next wave: a banner, then a wave drawn from the sector farthest from the player's rig.
void GameController::AdvanceEndlessWave() {
    if (currentWaveIndex >= kLastEndlessWave) return;
    if (auto objectives = ObjectivesManager::Instance())
        objectives->ShowNotificiationAlert(Random::Range(1, 100) < 50
                                               ? "Another terrorists group spotted. Clear area!"
                                               : "More hostile threats in area. Eliminate all!",
                                           2);
    waveIndexCounter = 0;
    currentWaveIndex += 1;
    if (endlessData.empty()) return;
    size_t sector = 0;
    if (player1)
        sector = FarthestSector(player1->transform()->position(), false);
    else
        mission::LogMissing(*this, "player1", "the next wave comes from the first sector");
    enemyWaves = endlessData[sector].randomWaves;
    SpawnRandomWave();
}

Ref<GameObject> GameController::SpawnRandomWave() {
    const auto& waves = std::as_const(enemyWaves).array();
    spawnThisEnemyPack =
        waves.empty()
            ? PlistValue()
            : waves[static_cast<size_t>(Random::Range(0, static_cast<int>(waves.size())))];
    if (waves.empty())
        mission::LogMissing(*this, "wave in the endless sector", "no enemies are spawned");
    return spawnEnemies(spawnThisEnemyPack);
}

// Wave size 3 + step: 3 in waves 0 to 2, then one more enemy every two waves up to 6.
int GameController::GetEndlessWaveStep() {
    if (currentWaveIndex <= 2) return 0;
    if (currentWaveIndex <= 4) return 1;
    if (currentWaveIndex <= 6) return 2;
    return 3;
}

int GameController::EndlessWaveSize() {
    return 3 + GetEndlessWaveStep();
}

// The enemy being spawned, by its place in the wave: three cover fighters, then from step 1 a
// suicide bomber, then from step 2 bazooka soldiers.
std::string GameController::GetEndlessDifficulty() {
    const int step = GetEndlessWaveStep();
    if (enemiesSpawnCount == 4 && step >= 1) return "Suicide1";
    if (enemiesSpawnCount >= 5 && step >= 2) return "Bazooka1";
    return "CoverE";
}
