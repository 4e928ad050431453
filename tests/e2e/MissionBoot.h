#pragma once
// Starts a mission as the menu would: a reset engine, in-memory preferences, the mission stored as
// the current level and set on the game state, outside the tutorial. Shared by the scene tests and
// the scene benchmarks (no test framework here).

#include <string>

#include "core/GameState.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

inline void StartMission(GameState::AllMissions mission) {
    Engine::Reset();
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt("currentLevel", static_cast<int>(mission));
    auto& game          = GameState::GetInstance();  // made anew by the reset
    game.currentMission = mission;
    game.isInTutorial   = false;
}

inline void StartMission(int mission) {
    StartMission(static_cast<GameState::AllMissions>(mission));
}

// Starts `mission` and boots `scene`; false when the scene does not load.
inline bool BootMission(GameState::AllMissions mission, const std::string& scene) {
    StartMission(mission);
    return Engine::Boot(scene);
}
