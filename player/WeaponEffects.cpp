#include "player/WeaponEffects.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

void WeaponEffects::BulletTracers(Vector3, const Ref<Transform>&, bool) {}
void WeaponEffects::ImpactEffects(const RaycastHit&) {}
void WeaponEffects::BulletMarks(const RaycastHit&) {}

REGISTER_COMPONENT(WeaponEffects) {}
