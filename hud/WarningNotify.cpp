/*
 * Shows a timed warning on the HUD: Notify fills the text and the countdown and schedules Enable,
 * Enable reveals the parts and lets Update count down, and Update calls Disable once the time is
 * used up.
 */
#include "hud/WarningNotify.h"

#include <cmath>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

void WarningNotify::Notify(const std::string& warning, int timer, float invTime) {
    if (WarningText) WarningText->text = GameState::GetInstance().GetLocalizedString(warning);
    _timer = static_cast<float>(timer);
    // Scheduled by name, so Enable must stay registered below. On a hidden strip the countdown
    // stands still during the delay, because Update returns early while showWarning is false.
    Invoke("Enable", invTime);
}

void WarningNotify::Enable() {
    showWarning = true;
    SetShown(true);
}

void WarningNotify::Disable() {
    Log::Info("disable");
    showWarning = false;
    SetShown(false);
}

// Each part is optional; a strip without an icon still shows its text.
void WarningNotify::SetShown(bool on) {
    if (stripImage) stripImage->SetActive(on);
    if (cautionIcon) cautionIcon->SetActive(on);
    if (WarningText) WarningText->gameObject()->SetActive(on);
    if (WarningTime) WarningTime->gameObject()->SetActive(on);
}

void WarningNotify::Update() {
    if (!showWarning) return;
    _timer -= Time::deltaTime();
    // Halves go to the even neighbour: 14.5 shows 14.
    if (WarningTime) WarningTime->text = std::to_string(static_cast<int>(std::nearbyint(_timer)));
    if (_timer <= 0) Disable();
}

REGISTER_COMPONENT(WarningNotify) {
    type.Field("stripImage", &WarningNotify::stripImage)
        .Field("cautionIcon", &WarningNotify::cautionIcon)
        .Field("WarningText", &WarningNotify::WarningText)
        .Field("WarningTime", &WarningNotify::WarningTime)
        .Method("Enable", &WarningNotify::Enable)
        .Method("Disable", &WarningNotify::Disable);
}
