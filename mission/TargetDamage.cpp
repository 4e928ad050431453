/*
 * Forwards a hit on this object to the TargetAI found through its parents, so several hit boxes
 * can share one target's state.
 */
#include "mission/TargetDamage.h"

#include "engine/core/TypeRegistry.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/TargetAI.h"

void TargetDamage::ApplyDamage() {
    if (auto target = GetComponentInParent<TargetAI>())
        target->ApplyDamage();
    else
        levelobjects::LogMissing(*this, "target (TargetAI) above the hit box", "the hit is lost");
}

REGISTER_COMPONENT(TargetDamage) {
    type.Method("ApplyDamage", &TargetDamage::ApplyDamage);
}
