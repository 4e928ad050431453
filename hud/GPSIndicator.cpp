#include "hud/GPSIndicator.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController.h"

void GPSIndicator::Start() {
    if (!player && GameController::instance && GameController::instance->player1)
        player = GameController::instance->player1->transform();
    if (arrow) arrow->SetActive(false);
}

void GPSIndicator::EnableGPSIndicator(const Ref<Transform>& targetTransform) {
    if (!targetTransform || !player) {
        Log::Error("GPSIndicator on '{}': missing reference ({} is not set)", name(),
                   !targetTransform ? "target" : "player");
        return;
    }
    target = targetTransform;
    if (arrow) arrow->SetActive(true);
    isActive = true;
}

void GPSIndicator::DisableGPSIndicator() {
    if (arrow) arrow->SetActive(false);
    isActive = false;
}

REGISTER_COMPONENT(GPSIndicator) {
    type.Field("arrow", &GPSIndicator::arrow)
        .Field("player", &GPSIndicator::player)
        .Method("DisableGPSIndicator", &GPSIndicator::DisableGPSIndicator);
}
