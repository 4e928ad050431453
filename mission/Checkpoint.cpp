#include "mission/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void Checkpoint::Enable() {
    isEnabled = true;
    for (auto& collider : GetComponentsInChildren<Collider>(true)) collider->SetEnabled(true);
}

REGISTER_COMPONENT(Checkpoint) {
    type.Method("Enable", &Checkpoint::Enable);
}
