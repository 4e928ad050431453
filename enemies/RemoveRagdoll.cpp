#include "enemies/RemoveRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void RemoveRagdoll::OnEnable() {
    Invoke("destroyObj", 5);
}

void RemoveRagdoll::destroyObj() {
    Destroy(gameObject());
}

REGISTER_COMPONENT(RemoveRagdoll) {
    type.Method("destroyObj", &RemoveRagdoll::destroyObj);
}
