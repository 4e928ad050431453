#include "mission/TargetDamage.h"

#include "engine/core/TypeRegistry.h"

// Reaching the target on the root comes with the training code.
void TargetDamage::ApplyDamage() {}

REGISTER_COMPONENT(TargetDamage) {
    type.Method("ApplyDamage", &TargetDamage::ApplyDamage);
}
