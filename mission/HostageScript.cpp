#include "mission/HostageScript.h"

#include "engine/core/TypeRegistry.h"

void HostageScript::Die() {
    dead = true;
}

REGISTER_COMPONENT(HostageScript) {
    type.Field("dead", &HostageScript::dead).Method("Die", &HostageScript::Die);
}
