#include "services/AdRewardPopup.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { AdRewardPopup::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(AdRewardPopup) {
    type.Field("popUp", &AdRewardPopup::popUp).Method("HidePopup", &AdRewardPopup::HidePopup);
}

void AdRewardPopup::ShowPopup(GameState::AdRewardType kind, int amount, bool autoHide) {
    Log::Info("AdRewardPopup: {} +{}{}", GameState::NameOf(kind), amount,
              autoHide ? " (hides by itself)" : "");
    if (popUp) popUp->SetActive(true);
}

void AdRewardPopup::HidePopup() {
    if (popUp) popUp->SetActive(false);
}
