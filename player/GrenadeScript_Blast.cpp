// GrenadeScript: the detonation search and the blast. Each physics step of the blast hands every
// stored collider that still exists to the first receiver rule that matches it.

#include <algorithm>

#include "enemies/BossAI.h"
#include "enemies/CarDamage.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "mission/BreakableObject.h"
#include "mission/DestructableObject.h"
#include "mission/Hit.h"
#include "mission/HostageScript.h"
#include "mission/TargetDamage.h"
#include "mission/WeaponRepository.h"
#include "player/FPSPlayer.h"
#include "player/GrenadeScript.h"
#include "player/PlayerShared.h"

namespace {

// Only the rigidbody on the object with exactly this name stands for a whole character; a limb
// with its own body matches neither name and is left alone. One name has an underscore, the other
// a space, and the comparison is exact, so renaming the bone in a model takes that character out
// of the blast.
constexpr char  kSoldierSpine[]  = "Bip01_Spine2";   // soldiers, snipers and the boss
constexpr char  kCivilianSpine[] = "Bip001 Spine2";  // hostages and gunners
constexpr float kUpwardsModifier = 3;                // m
// Fixed amounts are dealt per physics step, not per blast: a mine has passed on 1500 to a spine
// after ten steps.
constexpr float kC4Damage        = 4500;
constexpr float kLandmineDamage  = 150;
constexpr float kFixedDamage     = 1000;  // every other kind
constexpr float kBarrelDamage    = 1000;
constexpr float kCarDamage       = 300;

// Case-sensitive substring test, so numbered or cloned roots such as "EnemySniper(Clone)" still
// match.
bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The list is a snapshot: whoever walks into the radius later is not hit, and whoever leaves it
// stays a receiver. The search runs even when sound is off or no clip is named.
void GrenadeScript::DetectBodies() {
    if (audioSource && player::SoundFxOn() && !explosionSound.empty())
        audioSource->PlayOneShot(AudioClip::Load(explosionSound));
    objectsInRange = Physics::OverlapSphere(transform()->position(), radius, mask);
}

// --- The blast, every physics step after the detonation

void GrenadeScript::Blast() {
    // A car's object outlives its blast, so later steps still arrive here and must do nothing.
    if (blastOver_) return;
    // A blast that never had an effect must not end here, hence the flag beside the null test;
    // such a blast runs on forceTimer alone.
    if (madeEffect_ && !explosionInstance) return EndBlast();  // the effect is gone
    forceTimer -= Time::deltaTime();
    if (forceTimer < 0) return EndBlast();
    // The index and the copied handle stay usable even if the list shrinks while Receive runs
    // other components' code.
    for (size_t i = 0; i < objectsInRange.size(); ++i) {
        const Ref<Collider> collider = objectsInRange[i];
        if (!collider) continue;  // destroyed since the detonation
        // One pop-up target empties the list for this step and all later ones, but the timer and
        // the effect run on until EndBlast.
        if (Receive(collider)) {
            objectsInRange.clear();
            break;
        }
    }
}

void GrenadeScript::EndBlast() {
    if (explosionInstance) Destroy(explosionInstance);
    objectsInRange.clear();
    blastOver_ = true;
    if (!isCar) Destroy(gameObject());
}

// The first match wins, so the order is part of the rules: a prop with both Hit and a Rigidbody is
// destroyed and never pushed, and the player is never treated as a loose body.
bool GrenadeScript::Receive(const Ref<Collider>& collider) {
    const auto obj = collider->gameObject();
    if (obj->GetComponent<FPSPlayer>()) {
        HurtPlayer(collider);
        return false;
    }
    if (auto prop = obj->GetComponent<Hit>()) {
        // A prop that belongs to a shipment takes the whole shipment with it instead of breaking
        // alone.
        if (auto shipment = obj->GetComponentInParent<WeaponRepository>())
            shipment->DestroyWeaponRepository();
        else
            prop->DestroyIt();
        return false;
    }
    if (auto body = obj->GetComponent<Rigidbody>()) {
        HitBody(body);
        return false;
    }
    if (auto barrel = obj->GetComponent<BreakableObject>()) {
        barrel->ApplyDamage(kBarrelDamage);
        return false;
    }
    if (auto popUp = obj->GetComponent<TargetDamage>()) {
        popUp->ApplyDamage();
        return true;
    }
    // One that is already destructed falls through to the car test below.
    if (auto destructible = obj->GetComponentInParent<DestructableObject>();
        destructible && !destructible->destructed) {
        destructible->Destruct();
        // Starting at the parent reaches the sibling pieces too; a collider without a parent
        // searches from its own object. The search follows Destruct, so it sees the hierarchy as
        // that call leaves it.
        const auto parent = collider->transform()->parent();
        const auto below  = parent ? parent->GetComponentsInChildren<Rigidbody>()
                                   : obj->GetComponentsInChildren<Rigidbody>();
        for (const auto& body : below) Push(body);
        return false;
    }
    if (auto car = obj->GetComponent<CarDamage>()) car->Hit(kCarDamage);
    return false;
}

// Once per blast, whatever its kind: the player's own grenade hurts too.
void GrenadeScript::HurtPlayer(const Ref<Collider>& collider) {
    if (!oncePlayerDam) return;
    oncePlayerDam = false;
    auto vitals   = collider->GetComponent<FPSPlayer>();
    // The floor of 1 m prevents a division by zero and caps the damage at full health: with a
    // maximum of 100, 4 m costs 25 and 0.3 m costs 100. A rocket takes 50 at any distance in the
    // radius.
    distance = std::max(1.0f, Vec3::Distance(blastPosition_, collider->transform()->position()));
    vitals->ApplyDamage(
        isBazooka ? 0.5f * vitals->maximumHitPoints : vitals->maximumHitPoints / distance, false);
}

// Ragdoll spines: soldiers, snipers and the boss by "Bip01_Spine2", hostages and gunners by
// "Bip001 Spine2", told apart by their root.
void GrenadeScript::HitBody(const Ref<Rigidbody>& body) {
    const std::string& name     = body->gameObject()->name;
    const auto         root     = body->transform()->root();
    const std::string& rootName = root->gameObject()->name;
    const Vector3      at       = blastPosition_;
    if (name == kSoldierSpine) {
        // The root's own CharacterDamage is tried first, then the sniper's name, then a boss
        // further down. Damage comes before the push in each case, and a soldier-type spine with
        // no known owner is still pushed.
        if (auto soldier = root->GetComponent<CharacterDamage>()) {
            soldier->ApplyDamage(BodyDamage(soldier->hitPoints, body), at, at, false);
            Push(body);
        } else if (Contains(rootName, "EnemySniper")) {
            if (auto sniper = root->GetComponentInChildren<EnemySniperAI>())
                sniper->ApplyDamage(BodyDamage(sniper->hitPoints, body), at, at, false);
            // Snipers get two impulses each step, so a power of 50 acts on them twice.
            Push(body);
            Push(body);
        } else if (auto boss = root->GetComponentInChildren<BossAI>()) {
            if (auto health = boss->GetComponent<CharacterDamage>())
                health->ApplyDamage(BodyDamage(health->hitPoints, body), at, at, false);
            Push(body);
        } else {
            Push(body);
        }
    } else if (name == kCivilianSpine) {
        // Hostages need the exact root name, while gunners match by part of it. Under any other
        // root this spine is neither hurt nor pushed.
        if (rootName == "HostageManager") {
            for (const auto& hostage : root->GetComponentsInChildren<HostageScript>()) {
                hostage->Die();
                Push(body);
            }
        } else if (Contains(rootName, "EnemyGunner")) {
            if (auto gunner = root->GetComponentInChildren<EnemyGunnerAI>())
                gunner->ApplyDamage(BodyDamage(gunner->hitPoints, body), at, at, false);
            Push(body);
        }
    }
}

// A share of the body's health for bombers and enemy grenades, a fixed amount for the others.
float GrenadeScript::BodyDamage(float hitPoints, const Ref<Rigidbody>& body) {
    // Callers pass the health they read on this step. For the proportional kinds, 100 points at 5
    // m with a multiplier of 2 give 40; the fixed kinds ignore both distance and multiplier.
    distance = std::max(1.0f, Vec3::Distance(blastPosition_, body->transform()->position()));
    if (isSuicideBomber || isEnemyGrenade) return hitPoints / distance * damageMultiplier;
    if (isC4) return kC4Damage;
    if (isLandmine) return kLandmineDamage;
    return kFixedDamage;
}

// An impulse is not scaled by the step time, so the total push grows with the number of steps the
// blast lasts. The upwards modifier acts as if the centre lay lower, which lifts bodies.
void GrenadeScript::Push(const Ref<Rigidbody>& body) const {
    body->AddExplosionForce(power, blastPosition_, radius, kUpwardsModifier, ForceMode::Impulse);
}
