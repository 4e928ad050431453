// CharacterDamage: set-up and the hit. The death, the ragdoll and the dead body are in
// CharacterDamage_Death.cpp.

#include "enemies/CharacterDamage.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/BossAI.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "enemies/RagdollManager.h"
#include "enemies/RemoveBody.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "hud/CanvasBloodEffects.h"
#include "mission/GameController_Shared.h"
#include "mission/NextWaveTrigger.h"
#include "mission/ObjectivesManager.h"
#include "player/GrenadeScript.h"

namespace {

using Gun = GameState::AllGuns;
using M   = GameState::AllMissions;

constexpr float kDeathDelay      = 0.25f;  // s from the killing hit to Die
constexpr float kRangeOnHit      = 3;      // a hit multiplies the brain's attackRange
constexpr float kHitAlertDivisor = 1.5f;   // soldiers within deathRange / 1.5 look round at a hit
const Color     kBarRed(1, 0, 0, 1);
const Color     kBarYellow(1, 0.921569f, 0.0156863f, 1);

Gun GunInHand() {
    return GameState::GetInstance().currentWeapon;
}

// The physical parts of a body are the engine's, not scripts: a death leaves them running.
bool IsScript(const Behaviour& b) {
    return !dynamic_cast<const Collider*>(&b) && !dynamic_cast<const Rigidbody*>(&b) &&
           !dynamic_cast<const Renderer*>(&b) && !dynamic_cast<const ParticleSystem*>(&b);
}

}  // namespace

CharacterDamage::CharacterDamage()                       = default;
CharacterDamage::CharacterDamage(const CharacterDamage&) = default;
CharacterDamage::~CharacterDamage()                      = default;

// --- Set-up

void CharacterDamage::Start() {
    myTransform = transform();
    AIComponent = GetComponent<EnemyAI>();
    // The second brain is looked up only when there is no EnemyAI. ApplyDamage and Killed keep the
    // same preference and test AIComponent first.
    if (!AIComponent) AIComponentNew = GetComponent<EnemyAINew>();
    // The health at the start is the full bar that ShowHealth divides by.
    maxHealth      = hitPoints;
    ragdollManager = GetComponentInChildren<RagdollManager>(true);
    scripts.clear();
    for (const Ref<Behaviour>& b : GetComponentsInChildren<Behaviour>(true))
        if (IsScript(*b)) scripts.push_back(b);
}

// --- The hit

void CharacterDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                  bool isHeadShot) {
    if (healthBar) healthBar->SetActive(true);
    // A character at 0 takes no further hits, so Killed runs once and the hit counts stop with the
    // killing hit.
    if (hitPoints <= 0) return;
    // A knife blow is known only by its exact damage value, so the caller must pass kKnifeDamage
    // unscaled.
    if (damage == kKnifeDamage) {
        if (auto overlay = CanvasBloodEffects::instance) overlay->PlayKnfieKillAnimation();
        isKnifeKill = true;
    }
    // Clamped so that the tests for exactly 0, here and in CountHit, catch every kill: 45 damage
    // on 30 health leaves 0, not -15.
    hitPoints = std::max(hitPoints - damage, 0.0f);
    ShowHealth();
    attackDir2   = attackDir;
    attackerPos2 = attackerPos;

    if (auto brain = AIComponent) {
        // Runs after the health is lowered, because it tells a kill by hitPoints being 0, and
        // before Killed, so the time to kill is set when DieStats is called.
        CountHit(brain->hitHeadShotCount, brain->hitBodyShotCount,
                 brain->timeTakenToKillFromFirstHit, isHeadShot);
        brain->enemyState = EnemyAI::EnemyState::Attack;
        brain->GoToAttack();
        // The factor applies again at each hit: a range of 20 becomes 60, then 180.
        brain->attackRange *= kRangeOnHit;
        // Goes by the weapon in the player's hand at this moment, not by what dealt the damage;
        // with the knife or the M1911S in hand nobody is alerted.
        if (GunInHand() != Gun::Knife && GunInHand() != Gun::M1911S) AlertOfHit();
    } else if (auto cover = AIComponentNew) {
        CountHit(cover->hitHeadShotCount, cover->hitBodyShotCount,
                 cover->timeTakenToKillFromFirstHit, isHeadShot);
        // Only an idle cover soldier is sent to attack; in other states a hit leaves its state
        // alone, unlike the EnemyAI branch, which switches on every hit.
        if (cover->enemyState == EnemyAINew::EnemyState::Idle) {
            cover->enemyState = EnemyAINew::EnemyState::Attack;
            cover->GoToAttack();
        }
        cover->attackRange *= kRangeOnHit;
    }

    // The boss flees only from a hit it survives.
    if (hitPoints == 0) {
        Killed(damage);
    } else if (auto boss = GetComponent<BossAI>()) {
        boss->EnableFlee();
    }
}

void CharacterDamage::ShowHealth() {
    if (!healthBarImage) return;
    // Half or less shows red: 50 of 100 is red, 51 is yellow. A maxHealth of 0 gives an empty bar
    // instead of a division by zero.
    const float fill = maxHealth > 0 ? hitPoints / maxHealth : 0;
    healthBarImage->SetFillAmount(fill);
    healthBarImage->color = fill <= 0.5f ? kBarRed : kBarYellow;
}

// Knife blows never count as head hits; the time to kill runs from the first hit.
void CharacterDamage::CountHit(int& headHits, int& bodyHits, float& timeToKill, bool isHeadShot) {
    // The counters come in by reference, so the same code serves both kinds of brain.
    if (isHeadShot && GunInHand() != Gun::Knife)
        ++headHits;
    else
        ++bodyHits;
    const float now = Time::time();
    // -1 marks that no hit has landed yet. A first hit at 12 s and a kill at 14.5 s give 2.5; a
    // kill with the first hit gives 0.
    if (startTime == -1) startTime = now;
    if (hitPoints == 0) timeToKill = now - startTime;
}

void CharacterDamage::AlertOfHit() const {
    const Vector3 position = transform()->position();
    for (const Ref<EnemyAI>& soldier : EnemyAI::Roster()) {
        if (soldier->enemyState == EnemyAI::EnemyState::Attack) continue;
        // The range is the listening soldier's own: with a deathRange of 30 it reacts to a hit
        // less than 20 m away. Soldiers already attacking are passed over.
        if (Vec3::Distance(soldier->transform()->position(), position) <
            soldier->deathRange / kHitAlertDivisor)
            soldier->LookingAround();
    }
}

// The killing hit: the kill statistics now (not for a bomber's own blast), the death a quarter of
// a second later; a bomber's own blast goes off through its charge, which ends in Die.
void CharacterDamage::Killed(float damage) {
    // The order of the branches matters: a boss that also has the cover brain takes the boss
    // branch, so the cover brain's DieStats is not called for it.
    if (auto brain = AIComponent) {
        if (damage != kSelfBlast) brain->DieStats();
        auto charge = GetComponent<GrenadeScript>();
        // All three conditions are needed; a bomber without a GrenadeScript falls through to the
        // ordinary delayed Die, so it still dies.
        if (damage == kSelfBlast && brain->isSuicideBomber && charge)
            charge->ExplodeBomber();
        else
            Invoke("Die", kDeathDelay);
    } else if (GetComponent<BossAI>()) {
        // In this mission the way on opens and objective 0 completes with the killing hit itself,
        // not with the Die that follows 0.25 s later. A missing trigger or blockade is skipped and
        // the objective still completes.
        if (mission::IsMission({M::k_CompoundNight_Boss})) {
            Ref<GameObject> trigger = GameObject::Find("NextWaveTrigger");
            auto            gate    = trigger ? trigger->GetComponent<NextWaveTrigger>() : nullptr;
            if (gate && gate->blockade) gate->blockade->SetActive(false);
            if (auto objectives = ObjectivesManager::instance) objectives->ObjectiveCompleted(0);
        }
        Invoke("Die", kDeathDelay);
    } else if (auto cover = AIComponentNew) {
        if (damage != kSelfBlast) cover->DieStats();
        Invoke("Die", kDeathDelay);
    }
}

// Leaves hitPoints as they are, so until Die runs the character can still be hit through
// ApplyDamage.
void CharacterDamage::DieAfter(float sec) {
    Invoke("Die", sec);
}

// The Invoke calls above name Die by this same string, so a rename has to change both.
REGISTER_COMPONENT(CharacterDamage) {
    using C = CharacterDamage;
    type.Field("hitPoints", &C::hitPoints)
        .Field("AIComponent", &C::AIComponent)
        .Field("AIComponentNew", &C::AIComponentNew)
        .Field("healthBar", &C::healthBar)
        .Field("healthBarImage", &C::healthBarImage)
        .Field("dieSound", &C::dieSound)
        .Field("dieSoundKnife", &C::dieSoundKnife)
        .Field("isSuicideBomber", &C::isSuicideBomber)
        .Field("ragdollManager", &C::ragdollManager)
        .Field("deadReplacement", &C::deadReplacement)
        .Field("removeBody", &C::removeBody)
        .Field("bodyStayTime", &C::bodyStayTime)
        .Field("notParent", &C::notParent)
        .Field("raymask", &C::raymask)
        .Method("Die", &C::Die)
        .Method("DieAfter", &C::DieAfter);
}
