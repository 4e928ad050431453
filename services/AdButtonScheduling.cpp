#include "services/AdButtonScheduling.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"

void AdButtonScheduling::TriggerLowHealth() {
    lowHealth = true;
}

void AdButtonScheduling::UnTriggerLowHealth() {
    if (lowHealth) lowHealth = false;
}

void AdButtonScheduling::TriggerLowAmmo() {
    lowAmmo = true;
}

void AdButtonScheduling::UnTriggerLowAmmo() {
    if (lowAmmo) lowAmmo = false;
}

void AdButtonScheduling::TriggerLowTime() {
    if (GameState::GetInstance().TimerAvailable()) timeLow = true;
}

void AdButtonScheduling::UnTriggerLowTime() {
    if (timeLow) timeLow = false;
}

REGISTER_COMPONENT(AdButtonScheduling) {
    type.Method("TriggerLowHealth", &AdButtonScheduling::TriggerLowHealth)
        .Method("UnTriggerLowHealth", &AdButtonScheduling::UnTriggerLowHealth)
        .Method("TriggerLowAmmo", &AdButtonScheduling::TriggerLowAmmo)
        .Method("UnTriggerLowAmmo", &AdButtonScheduling::UnTriggerLowAmmo)
        .Method("TriggerLowTime", &AdButtonScheduling::TriggerLowTime)
        .Method("UnTriggerLowTime", &AdButtonScheduling::UnTriggerLowTime);
}
