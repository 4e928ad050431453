// GameController: the sectors of an endless mission. The starting sector is the one farthest
// from the player; the wave sizes and presets by wave are not built yet.

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"

void GameController::ChooseStartingSector() {
    if (endlessData.size() < 2) {
        Log::Error("GameController: {} has {} endless sectors; it needs two to start its waves",
                   GameState::NameOf(mission::CurrentMission()), endlessData.size());
        return;
    }
    if (!player) return mission::LogMissing(*this, "player", "no starting sector");
    const Vector3 from = player->transform()->position();
    size_t        best = 0;
    float         far  = Vec3::Distance(from, endlessData[0].cornerPosition);
    for (size_t i = 1; i < endlessData.size(); ++i) {
        const float d = Vec3::Distance(from, endlessData[i].cornerPosition);
        if (d > far) {
            far  = d;
            best = i;
            Log::Info("Sector{}", i + 1);
        }
    }
    enemyWaves       = endlessData[best].randomWaves;
    totalWaves       = 999;
    currentWaveIndex = 0;
}

std::string GameController::GetEndlessDifficulty() {
    return {};
}

int GameController::GetEndlessWaveStep() {
    return 0;
}
