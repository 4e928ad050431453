#include "enemies/EnemyAINew.h"

#include "enemies/CarDamage.h"
#include "enemies/CoverParent.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "mission/TargetScript.h"

EnemyAINew::EnemyAINew()                  = default;
EnemyAINew::EnemyAINew(const EnemyAINew&) = default;
EnemyAINew::~EnemyAINew()                 = default;

// Running at the target comes with the cover brain.
void EnemyAINew::GoToAttack() {
    enemyState = EnemyState::Attack;
}

void EnemyAINew::SetTarget(const std::string& tag, bool enableAttack) {
    Ref<GameObject> found = GameObject::FindWithTag(tag);
    if (!found) return;
    targetTag = tag;
    target    = found->transform();
    aimTarget = target->position();
    if (tag == "Target1") {
        if ((targetScript = found->GetComponent<TargetScript>()))
            carDamageScript = nullptr;
        else if ((carDamageScript = found->GetComponent<CarDamage>()))
            targetScript = nullptr;
    }
    if (enableAttack) GoToAttack();
}

REGISTER_COMPONENT(EnemyAINew) {
    using E = EnemyAINew;
    type.Field("bazookaEnemy", &E::bazookaEnemy)
        .Field("target", &E::target)
        .Field("targetTag", &E::targetTag)
        .Field("targetPlayer", &E::targetPlayer)
        .Field("targetScript", &E::targetScript)
        .Field("carDamageScript", &E::carDamageScript)
        .Field("objectWithAnims", &E::objectWithAnims)
        .Field("runSpeed", &E::runSpeed)
        .Field("attackRange", &E::attackRange)
        .Field("listenRange", &E::listenRange)
        .Field("shootRange", &E::shootRange)
        .Field("dontComeCloserRange", &E::dontComeCloserRange)
        .Field("deathRange", &E::deathRange)
        .Field("viewAngle", &E::viewAngle)
        .Field("shootDurationMin", &E::shootDurationMin)
        .Field("shootDurationMax", &E::shootDurationMax)
        .Field("minBurstsInCover", &E::minBurstsInCover)
        .Field("maxBurstsInCover", &E::maxBurstsInCover)
        .Field("coverTime", &E::coverTime)
        .Field("minCoverPercentage", &E::minCoverPercentage)
        .Field("grenadeConfig", &E::grenadeConfig)
        .Field("enemyMarker", &E::enemyMarker)
        .Field("coverPoint", &E::coverPoint)
        .Method("GoToAttack", &E::GoToAttack);
}
