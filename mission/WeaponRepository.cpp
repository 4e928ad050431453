/*
 * Finds a shipment's breakable props at start and, on the first request to destroy it, takes down
 * everything that belongs to it and reports the loss to the manager.
 */
#include "mission/WeaponRepository.h"

#include "engine/core/TypeRegistry.h"
#include "mission/Hit.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/WeaponRepositoryManager.h"

void WeaponRepository::Start() {
    blockageObjects = GetComponentsInChildren<Hit>();
}

void WeaponRepository::DestroyWeaponRepository() {
    if (destroyed) return;
    // Set before anything is destroyed, so a repeated or nested call returns at the check above
    // and the manager's count drops by one per shipment.
    destroyed = true;
    for (const Ref<GameObject>& obj : destroyables)
        if (obj) Destroy(obj);
    for (const Ref<Hit>& prop : blockageObjects)
        if (prop) prop->DestroyIt();
    if (auto manager = WeaponRepositoryManager::Instance())
        manager->WeaponRepositoryDestroyed();
    else
        levelobjects::LogMissing(*this, "weapon shipment manager", "the shipment is not counted");
    Destroy(gameObject());
}

REGISTER_COMPONENT(WeaponRepository) {
    using W = WeaponRepository;
    type.Field("destroyables", &W::destroyables)
        .Field("blockageObjects", &W::blockageObjects)
        .Field("destroyed", &W::destroyed)
        .Method("DestroyWeaponRepository", &W::DestroyWeaponRepository);
}
