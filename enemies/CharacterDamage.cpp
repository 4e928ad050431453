#include "enemies/CharacterDamage.h"

#include "engine/core/TypeRegistry.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"

void CharacterDamage::Die() {
    GUI_Controller::KilledAnimals += 1;
    GUIManagerInGame::KilledAnimals += 1;
    GameController::waveIndexCounter += 1;
}

REGISTER_COMPONENT(CharacterDamage) {
    type.Field("hitPoints", &CharacterDamage::hitPoints).Method("Die", &CharacterDamage::Die);
}
