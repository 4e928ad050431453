#include "player/FPSPlayer.h"

#include <algorithm>

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "hud/PowerUpNotifier.h"

void FPSPlayer::HealPlayer(float amount) {
    if (hitPoints < 1) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void FPSPlayer::UpdateArmorPricing() {}

void FPSPlayer::EquipArmor() {}

void FPSPlayer::RecoveryKitCalled() {
    HealPlayer(300);
    auto screens = GUIManagerInGame::instance;
    if (!screens || !screens->powerUpNotifier) return;
    if (auto banner = screens->powerUpNotifier->GetComponent<PowerUpNotifier>())
        banner->Picked(std::to_string(screens->injectionPrice) + " ",
                       GameState::GetInstance().GetLocalizedString("medals deducted"));
}

void FPSPlayer::Die() {
    GUI_Controller::MarkMissionFailed();
    GUIManagerInGame::missionfailed = true;
    Invoke("SetDeath", 1);
}

void FPSPlayer::SetDeath() {
    if (GUIManagerInGame::instance)
        GUIManagerInGame::instance->stateGame = GUIManagerInGame::GamePlayState::FAILED;
}

REGISTER_COMPONENT(FPSPlayer) {
    type.Field("hitPoints", &FPSPlayer::hitPoints)
        .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .Method("Die", &FPSPlayer::Die)
        .Method("SetDeath", &FPSPlayer::SetDeath)
        .Method("UpdateArmorPricing", &FPSPlayer::UpdateArmorPricing)
        .Method("EquipArmor", &FPSPlayer::EquipArmor)
        .Method("RecoveryKitCalled", &FPSPlayer::RecoveryKitCalled);
}
