#include "enemies/EnemyAINew.h"

#include "enemies/CoverParent.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

EnemyAINew::EnemyAINew()                  = default;
EnemyAINew::EnemyAINew(const EnemyAINew&) = default;
EnemyAINew::~EnemyAINew()                 = default;

// Running at the target comes with the cover brain.
void EnemyAINew::GoToAttack() {
    enemyState = EnemyState::Attack;
}

REGISTER_COMPONENT(EnemyAINew) {
    type.Field("bazookaEnemy", &EnemyAINew::bazookaEnemy)
        .Field("target", &EnemyAINew::target)
        .Field("targetTag", &EnemyAINew::targetTag)
        .Field("targetPlayer", &EnemyAINew::targetPlayer)
        .Field("objectWithAnims", &EnemyAINew::objectWithAnims)
        .Field("attackRange", &EnemyAINew::attackRange)
        .Field("shootRange", &EnemyAINew::shootRange)
        .Field("deathRange", &EnemyAINew::deathRange)
        .Field("coverPoint", &EnemyAINew::coverPoint)
        .Method("GoToAttack", &EnemyAINew::GoToAttack);
}
