// GameController: the per-mission steps at wave changes (banners, goal objects, the objective
// arrow, checkpoints, holds, sounds). The wave advance, its gates and the endless banner are in
// _Waves and _Endless; these steps come with the mission scripts.

#include "mission/GameController.h"

void GameController::WaveClearedSteps() {}

void GameController::WaveHeldSteps() {}

void GameController::BeforeWaveAdvanceSteps() {}

void GameController::AfterWaveAdvanceSteps() {}

void GameController::ForcedWaveSteps() {}
