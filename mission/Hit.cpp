#include "mission/Hit.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void Hit::DestroyIt() {
    if (destroyed) return;
    destroyed = true;
    Destroy(gameObject());
}

REGISTER_COMPONENT(Hit) {
    type.Field("destroyed", &Hit::destroyed).Method("DestroyIt", &Hit::DestroyIt);
}
