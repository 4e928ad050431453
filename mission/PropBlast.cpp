/*
 * Turns one explosion into damage and pushes. Run gathers the colliders around the charge, passes
 * over the charge's own and those Reaches finds blocked, scales the damage through FallOff if
 * asked, hands it to Deliver and then pushes the body. A delivery can set off another charge
 * before the loop moves on; the working state is all in locals, so nested runs don't disturb each
 * other.
 */
#include "mission/PropBlast.h"

#include <algorithm>

#include "enemies/CharacterDamage.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "mission/AppleFall.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/MineExplosion.h"
#include "player/FPSPlayer.h"

namespace propblast {

namespace {

constexpr float kUpwardsModifier = 3;  // m

// The layer decides which component is looked for, and an object without it takes nothing. On the
// prop layer the first match wins, so one call damages a single component.
void Deliver(GameObject& target, float amount, Vector3 at) {
    switch (target.layer) {
        case kFallingPropLayer:
            if (auto prop = target.GetComponent<AppleFall>()) prop->ApplyDamage(amount);
            break;
        case kPlayerLayer:
            if (auto vitals = target.GetComponent<FPSPlayer>()) vitals->ApplyDamage(amount, false);
            break;
        case kCharacterLayer:
            if (auto soldier = target.GetComponent<CharacterDamage>())
                soldier->ApplyDamage(amount, Vec3::zero, at, false);
            break;
        case kPropLayer:
            if (auto barrel = target.GetComponent<BreakableObject>())
                barrel->ApplyDamage(amount);
            else if (auto prop = target.GetComponent<ExplosiveObject>())
                prop->ApplyDamage(amount);
            else if (auto mine = target.GetComponent<MineExplosion>())
                mine->ApplyDamage(amount);
            break;
        default:
            break;
    }
}

// Nothing on the mask stands between the collider and the charge.
bool Reaches(const Collider& collider, const GameObject& charge, Vector3 at, LayerMask mask) {
    // The mask has to include the charge's own layer, or the line can't meet the charge and
    // nothing is reached.
    RaycastHit hit;
    return Physics::Linecast(collider.transform()->position(), at, hit, mask) && hit.collider &&
           hit.collider->gameObject().get() == &charge;
}

}  // namespace

float FallOff(float distance, float radius) {
    // The negated test also catches NaN, and keeps 0 out of the division.
    if (!(radius > 0)) return 0;
    // With a radius of 5, a distance of 2 gives 0.6; 7 gives -0.4, which is clamped to 0.
    return std::clamp(1 - distance / radius, 0.0f, 1.0f);
}

Result Run(const Component& charge, const Blast& blast) {
    Result     result;
    const auto self  = charge.gameObject();
    const auto found = Physics::OverlapSphere(blast.at, blast.searchRadius, blast.mask);
    for (const Ref<Collider>& collider : found) {
        if (!collider || collider->gameObject() == self) continue;
        if (!Reaches(*collider, *self, blast.at, blast.mask)) continue;
        const auto  target = collider->gameObject();
        const float amount =
            blast.fallOff ? blast.damage *
                                FallOff(Vec3::Distance(collider->transform()->position(), blast.at),
                                        blast.searchRadius)
                          : blast.damage;
        result.lastDamage = amount;
        // Damage 100 at a share of 0.005 is 0.5: not delivered, though lastDamage holds it and the
        // body is still pushed.
        if (!blast.fallOff || amount >= 1) Deliver(*target, amount, blast.at);
        // An impulse is divided by mass, so scaling by mass gives light and heavy bodies the same
        // change of speed.
        if (auto body = collider->GetComponent<Rigidbody>())
            body->AddExplosionForce(blast.blastForce * body->mass, blast.at, blast.forceRadius,
                                    kUpwardsModifier, ForceMode::Impulse);
    }
    result.found = static_cast<int>(found.size());
    return result;
}

void PlayBlastSound(AudioSource& source, float low) {
    // At time scale 0.5 and low 0.8 the pitch lies between 0.4 and 0.5, so slow motion deepens the
    // sound.
    const float scale = Time::timeScale();
    source.pitch      = Random::Range(low * scale, scale);
    source.mute       = !levelobjects::SoundOn();
    source.Play();
}

}  // namespace propblast
