#include "enemies/NPCAttack.h"

#include "engine/core/TypeRegistry.h"

// The burst itself comes with the enemy weapon; the message has its receiver already.
void NPCAttack::Fire() {}

REGISTER_COMPONENT(NPCAttack) {
    type.Field("shootPointObject", &NPCAttack::shootPointObject).Method("Fire", &NPCAttack::Fire);
}
