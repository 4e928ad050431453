#include "mission/AppleFall.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void AppleFall::ApplyDamage(float) {
    if (auto body = GetComponent<Rigidbody>()) body->useGravity = true;
}

REGISTER_COMPONENT(AppleFall) {
    type.Method("ApplyDamage", &AppleFall::ApplyDamage);
}
