#include "enemies/CharacterDamage.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"

void CharacterDamage::ApplyDamage(float damage, Vector3, Vector3, bool) {
    if (hitPoints <= 0) return;
    hitPoints = std::max(hitPoints - damage, 0.0f);
}

void CharacterDamage::Die() {
    GUI_Controller::KilledAnimals += 1;
    GUIManagerInGame::KilledAnimals += 1;
    GameController::waveIndexCounter += 1;
}

REGISTER_COMPONENT(CharacterDamage) {
    type.Field("hitPoints", &CharacterDamage::hitPoints).Method("Die", &CharacterDamage::Die);
}
