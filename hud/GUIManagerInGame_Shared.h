#pragma once
// Small helpers shared by the in-mission screen controller's files.

#include "engine/core/GameObject.h"

namespace hud {

void Show(const Ref<GameObject>& obj, bool on);  // a missing object is skipped
int  Mission();                                  // GameState.currentMission as a number
bool IsEndless();                                // the mission controller says so
bool SoundOn();                                  // preference "soundfx" is 1
bool RewardedAdAvailable();                      // the scene's ads facade has a rewarded ad

}  // namespace hud
