// GameController: the kills a mission needs and the waves of enemies. The spawner, the enemy
// presets and the wave advance are not built yet: spawning marks the first wave as out. Level
// objects already force and repeat waves (the wave counters move; the spawn is the spawner's).

#include <utility>

#include "engine/base/Log.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"

using mission::M;

// The kills needed are the sizes of the waves, less the waves missions 20 and 21 hold back; the
// special enemies are counted for the objectives by their preset names.
void GameController::CountKillsNeeded() {
    auto        objectives = ObjectivesManager::Instance();
    const auto& waves      = std::as_const(enemyWaves).array();  // reading leaves None
    for (size_t i = 0; i < waves.size(); ++i) {
        const int size = static_cast<int>(waves[i].size());
        enemiesShouldDie += size;
        const bool heldBack =
            (mission::IsMission({M::k_TunnelCollection}) && i + 1 == waves.size()) ||
            (mission::IsMission({M::k_TunnelDestruction}) && i > 0);
        if (heldBack) {
            enemiesShouldDie -= size;
            lastWaveCount = size;
        }
        if (!objectives) continue;
        for (const PlistValue& entry : waves[i].array()) {
            const PlistValue* difficulty = entry.Find("difficulty");
            const std::string name       = difficulty ? difficulty->ScalarText().value_or("") : "";
            if (name.find("Gunner") != std::string::npos)
                objectives->gunners += 1;
            else if (name.find("Suicide") != std::string::npos)
                objectives->suicdeBombers += 1;
            else if (name.find("Sniper") != std::string::npos)
                objectives->snipers += 1;
            else if (name.find("Bazooka") != std::string::npos)
                objectives->bazookas += 1;
        }
    }
    if (!objectives && !waves.empty())
        mission::LogMissing(*this, "objectives manager", "special enemies are not counted");
}

Ref<GameObject> GameController::SpawnMissionEnemies() {
    startEnemySpawn = true;
    return {};
}

Ref<GameObject> GameController::spawnEnemies(const PlistValue&) {
    return {};
}

void GameController::AssignEnemyProperties(const Ref<GameObject>&, const PlistValue&) {}

void GameController::AssignPatrolling(const Ref<GameObject>&, const PlistValue&) {}

namespace {

// The wave at `num` of the list, or none (logged) past its end.
const PlistValue* WaveAt(const GameController& controller, const PlistValue& waves, int num) {
    const auto& list = waves.array();
    if (num >= 0 && num < static_cast<int>(list.size())) return &list[num];
    mission::LogMissing(controller, fmt::format("enemy wave {}", num), "nothing spawned");
    return nullptr;
}

}  // namespace

// Only the next wave starts, without a gate; in mission 20 the held-back last wave becomes due.
void GameController::ForceNextWave(int num) {
    if (num != currentWaveIndex + 1) return;
    if (mission::IsMission({M::k_TunnelCollection}) && currentWaveIndex == 1)
        enemiesShouldDie += lastWaveCount;
    currentWaveIndex = num;
    waveIndexCounter = 0;
    if (const PlistValue* wave = WaveAt(*this, std::as_const(enemyWaves), num)) spawnEnemies(*wave);
}

// The next wave starts, or the current one comes again as reinforcements.
void GameController::ForceNextWaveRepeated(int num) {
    if (num == currentWaveIndex + 1) currentWaveIndex = num;
    if (num != currentWaveIndex) return;
    waveIndexCounter = 0;
    enemiesShouldDie += lastWaveCount;
    if (const PlistValue* wave = WaveAt(*this, std::as_const(enemyWaves), num)) spawnEnemies(*wave);
}

void GameController::AdvanceWaves() {}

void GameController::ReleaseHostagesOfClearedWave() {}
