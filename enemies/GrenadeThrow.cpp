#include "enemies/GrenadeThrow.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

// Every throw is logged, also one that makes no grenade.
void GrenadeThrow::ThrowGrenade(const Ref<Transform>&, float, float) {
    Log::Info("***Throwing Grenade***");
}

REGISTER_COMPONENT(GrenadeThrow) {
    type.Field("GrenadeObject", &GrenadeThrow::GrenadeObject)
        .Field("shootPointObject", &GrenadeThrow::shootPointObject);
}
