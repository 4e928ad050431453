#include "mission/GameController.h"

#include "core/GameState.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
// Class-level mission state starts clean for every test and program restart.
const int resetHook = EngineHooks::reset().Add([] {
    GameController::instance         = nullptr;
    GameController::waveIndexCounter = 0;
    GameController::enemiesShouldDie = 0;
});
}  // namespace

void GameController::Awake() {
    instance               = this;
    auto& game             = GameState::GetInstance();
    game.shouldFinishLevel = false;
    isEndless              = static_cast<int>(game.currentMission) > 36;
}

REGISTER_COMPONENT(GameController) {
    type.Field("missionBegun", &GameController::missionBegun)
        .Field("disablePlayerMovement", &GameController::disablePlayerMovement)
        .Field("holdLastWave", &GameController::holdLastWave)
        .Field("isEndless", &GameController::isEndless)
        .Field("actionRange", &GameController::actionRange)
        .Field("player1", &GameController::player1)
        .Field("EnableWithWaveNumber", &GameController::EnableWithWaveNumber);
}
