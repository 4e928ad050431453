#include "mission/WeaponRepository.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void WeaponRepository::DestroyWeaponRepository() {
    if (destroyed) return;
    destroyed = true;
    Destroy(gameObject());
}

REGISTER_COMPONENT(WeaponRepository) {
    type.Field("destroyed", &WeaponRepository::destroyed)
        .Method("DestroyWeaponRepository", &WeaponRepository::DestroyWeaponRepository);
}
