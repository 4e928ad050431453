#pragma once
// Small helpers shared by the player's components: what the mission controller and the
// in-mission screens allow this frame, and the sound switch.

#include <string_view>

#include "engine/core/GameObject.h"

namespace player {

bool MissionFailed();    // the in-mission screens say the mission is lost
bool MissionBegun();     // the mission controller has begun play (true without a controller)
bool MovementBlocked();  // movement locked, not begun yet, or the mission failed
bool ScreenInGame();     // the in-mission screen state is GAME (true without a screen controller)
bool SoundFxOn();        // preference "soundfx" is 1
void SetActive(const Ref<GameObject>& obj, bool on);  // a missing object is skipped
// The first object with that tag or name, hidden ones too: the HUD pieces the player drives sit
// on the in-mission canvas, whose play panel is hidden until the mission has begun.
Ref<GameObject> FindTagged(std::string_view tag);
Ref<GameObject> FindNamed(std::string_view name);

}  // namespace player
