/*
 * Raises a shared event the first time any instance is disabled after being enabled, then stays
 * silent until the startup hook resets it.
 */
#include "hud/CanvasStateBroadcaster.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(CanvasStateBroadcaster) {}

namespace {
const bool kHooked = [] {
    SceneManager::AddStartupHook([] { CanvasStateBroadcaster::ResetStatics(); });
    return true;
}();
}  // namespace

void CanvasStateBroadcaster::ResetStatics() {
    AnyCanvasDisabledAfterEnabled = false;
    OnAnyCanvasDisabledAfterEnabled.Clear();
}

void CanvasStateBroadcaster::OnEnable() {
    _wasEnabledOnce = true;
}

void CanvasStateBroadcaster::OnDisable() {
    if (!_wasEnabledOnce || AnyCanvasDisabledAfterEnabled) return;
    // Set before raising, so listeners read true and a canvas they close cannot raise it again.
    AnyCanvasDisabledAfterEnabled = true;
    OnAnyCanvasDisabledAfterEnabled.Raise();
}
