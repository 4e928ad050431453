/*
 * Passes a hit on to one of three damage receivers, chosen by the root's tag, after comparing the
 * undoubled damage with the knife's value.
 */
#include "enemies/CharacterDamageHead.h"

#include "enemies/CharacterDamage.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "hud/CanvasBloodEffects.h"

// The doubled knife blow arrives at the body as 4998: no knife kill there.
void CharacterDamageHead::ApplyDamage(float damage, Vector3, Vector3 attackerPos) {
    if (damage == CharacterDamage::kKnifeDamage)
        if (auto overlay = CanvasBloodEffects::instance) overlay->PlayKnfieKillAnimation();
    // The knife overlay has been asked for by now, root or not; the damage goes no further without
    // one.
    if (!root) return;
    const float doubled = 2 * damage;
    // The tag decides before the component does: a root tagged EnemyGunner without an
    // EnemyGunnerAI does not fall through to CharacterDamage.
    if (root->CompareTag("EnemyGunner")) {
        if (auto gunner = root->GetComponent<EnemyGunnerAI>())
            gunner->ApplyDamage(doubled, Vec3::zero, attackerPos, true);
    } else if (root->CompareTag("EnemySniper")) {
        if (auto sniper = root->GetComponent<EnemySniperAI>())
            sniper->ApplyDamage(doubled, Vec3::zero, attackerPos, true);
    } else if (auto body = root->GetComponent<CharacterDamage>()) {
        body->ApplyDamage(doubled, Vec3::zero, attackerPos, true);
    }
}

REGISTER_COMPONENT(CharacterDamageHead) {
    type.Field("root", &CharacterDamageHead::root);
}
