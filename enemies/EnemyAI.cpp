#include "enemies/EnemyAI.h"

#include "engine/core/TypeRegistry.h"

// The attack itself comes with the soldier's brain; for now the alert ends the stealth patrol.
void EnemyAI::GoToAttack() {
    isStealthMode = false;
}

REGISTER_COMPONENT(EnemyAI) {
    type.Field("isStealthMode", &EnemyAI::isStealthMode)
        .Field("isStaticEnemy", &EnemyAI::isStaticEnemy)
        .Field("target", &EnemyAI::target)
        .Field("targetTag", &EnemyAI::targetTag)
        .Field("targetPlayer", &EnemyAI::targetPlayer)
        .Method("GoToAttack", &EnemyAI::GoToAttack);
}
