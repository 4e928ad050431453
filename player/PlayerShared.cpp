#include "player/PlayerShared.h"

#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"

namespace player {

bool MissionFailed() {
    return GUIManagerInGame::missionfailed;
}

bool MissionBegun() {
    auto controller = GameController::instance;
    return !controller || controller->missionBegun;
}

bool MovementBlocked() {
    auto controller = GameController::instance;
    if (controller && (controller->disablePlayerMovement || !controller->missionBegun)) return true;
    return MissionFailed();
}

bool ScreenInGame() {
    auto screens = GUIManagerInGame::instance;
    return !screens || screens->stateGame == GUIManagerInGame::GamePlayState::GAME;
}

bool SoundFxOn() {
    return PlayerPrefs::GetInt("soundfx", 0) == 1;
}

void SetActive(const Ref<GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

}  // namespace player
