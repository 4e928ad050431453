#pragma once
// Small helpers shared by the mission controller's files.

#include <initializer_list>
#include <string_view>

#include "core/GameState.h"
#include "engine/core/GameObject.h"

class GameController;

namespace mission {

using M = GameState::AllMissions;

M    CurrentMission();  // GameState.currentMission
bool IsMission(std::initializer_list<M> missions);
// Switches a scene object on or off; a missing one is logged, naming the field, and skipped.
void SetActive(const GameController& owner, const Ref<GameObject>& obj, bool on,
               std::string_view what);
// One line naming the controller's object and what is missing.
void LogMissing(const GameController& owner, std::string_view what, std::string_view skipped);

}  // namespace mission
