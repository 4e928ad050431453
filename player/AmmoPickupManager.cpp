/*
 * Hands out pickups from a fixed list, using each object's active flag as the mark of whether it
 * is taken, so no separate record is kept.
 */
#include "player/AmmoPickupManager.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { AmmoPickupManager::instance = nullptr; });

}  // namespace

void AmmoPickupManager::Awake() {
    instance = this;
}

void AmmoPickupManager::OnDestroy() {
    // Cleared only if it still points here, so a manager that has since taken over stays
    // published.
    if (instance.get() == this) instance = nullptr;
}

void AmmoPickupManager::Start() {
    for (const auto& pickup : ammoPickupPool)
        if (pickup) pickup->SetActive(false);
}

Ref<GameObject> AmmoPickupManager::GetPickupFromPool() {
    for (const auto& pickup : ammoPickupPool) {
        if (!pickup || pickup->activeSelf()) continue;
        pickup->SetActive(true);
        return pickup;
    }
    return {};
}

void AmmoPickupManager::ReturnBulletToPool(const Ref<GameObject>& obj, float delay) {
    if (obj) StartCoroutine(PutAway(obj, delay));
}

// Takes obj by value because the coroutine outlasts the caller's reference, and checks it again
// after the wait in case it was destroyed meanwhile.
Routine AmmoPickupManager::PutAway(Ref<GameObject> obj, float delay) {
    co_await WaitForSeconds{delay};
    if (obj) obj->SetActive(false);
}

REGISTER_COMPONENT(AmmoPickupManager) {
    type.Field("ammoPickupPool", &AmmoPickupManager::ammoPickupPool);
}
