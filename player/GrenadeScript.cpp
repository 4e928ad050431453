// GrenadeScript: the first frame, each physics step before the blast (the throw impulse, the
// incoming-grenade indicator, the fuse and the detonation), contacts and the explode calls.

#include "player/GrenadeScript.h"

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/NPCAttack.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "hud/CanvasGrenadeEffects.h"
#include "player/PlayerShared.h"

// Drives a charge through two flags: isTrigger while the fuse burns and broken once it has gone
// off. A contact or one of the explode calls lights the fuse, and FixedUpdate burns it down.
// Detonate then sets broken and clears isTrigger, and Blast runs in that same step and in each one
// after it. The explode calls do not detonate anything themselves; they leave that to the next
// physics step.
GrenadeScript::GrenadeScript()                     = default;
GrenadeScript::GrenadeScript(const GrenadeScript&) = default;
GrenadeScript::~GrenadeScript()                    = default;

namespace {

constexpr int kMissionObjectLayer = 10;  // bomb and mine hit parts: never found by a blast

void SwitchOffCanvas(const Component& owner) {
    if (auto canvas = owner.GetComponentInChildren<Canvas>()) canvas->SetEnabled(false);
}

void HideRenderers(const Component& owner) {
    for (const auto& renderer : owner.GetComponentsInChildren<Renderer>())
        renderer->SetEnabled(false);
}

}  // namespace

// --- First frame

void GrenadeScript::Start() {
    if (auto found = player::FindTagged("Player")) target = found->transform();
    audioSource = GetComponent<AudioSource>();
    myTransform = transform();
    // A body already assigned to the field is kept.
    if (!rb) rb = GetComponent<Rigidbody>();
    mask = ~(1 << kMissionObjectLayer);
}

// An enemy's grenade also counts, because isEnemyGrenade is not among the flags tested.
bool GrenadeScript::HandGrenade() const {
    return !isSuicideBomber && !isC4 && !isLandmine && !isCar && !isBazooka;
}

// --- Every physics step

void GrenadeScript::FixedUpdate() {
    // The flag asks for a single throw and is cleared even when addForce finds no player to take
    // the direction from.
    if (grenade) {
        addForce();
        grenade = false;
    }
    if (!broken) WarnPlayer();
    if (isTrigger) BurnFuse();
    if (broken) Blast();
}

void GrenadeScript::addForce() {
    if (!player) return;
    forceDirection = player->transform()->forward();
    // The impulse is scaled by the step time, so the throw depends on the physics rate: a force of
    // 1000 at 0.02 s gives an impulse of 20, or 10 m/s for a mass of 2.
    if (rb) rb->AddForce(forceDirection * force * Time::deltaTime(), ForceMode::Impulse);
}

// The angle from the player's forward to the grenade, negative on the player's left.
void GrenadeScript::WarnPlayer() {
    if (!HandGrenade() || !target) return;
    const Vector3 toGrenade = transform()->position() - target->position();
    // The warning reaches twice the blast radius, so it starts before the player is in danger.
    if (Vec3::Magnitude(toGrenade) > 2 * radius) return;
    float angle = Vec3::Angle(target->forward(), toGrenade);
    // The angle itself is unsigned, 0 to 180, so the side comes from the right vector: a grenade
    // directly to the left gives -90.
    if (Vec3::Dot(target->right(), toGrenade) < 0) angle = -angle;
    if (GameState::GetInstance().currentMission == GameState::AllMissions::k_Tutorial) return;
    if (auto ring = CanvasGrenadeEffects::instance) ring->EnableIndicator(angle);
}

void GrenadeScript::BurnFuse() {
    explodeTimer -= Time::deltaTime();
    if (explodeTimer <= 0) Detonate();
}

void GrenadeScript::Detonate() {
    // The position is stored before anything else, and the effect is placed at that same point.
    blastPosition_ = transform()->position();
    if (explosion) {
        explosionInstance = Instantiate(explosion, blastPosition_, Quat::identity());
        madeEffect_       = true;
    }
    broken = true;
    // A car skips the search for bodies here.
    if (!isCar) DetectBodies();
    if (!isSuicideBomber && !isC4)
        if (auto mesh = GetComponentInChildren<MeshRenderer>()) mesh->SetEnabled(false);
    if (indicatorCanvas) Destroy(indicatorCanvas);
    // Putting the fuse out keeps BurnFuse from detonating the charge again on the next step.
    isTrigger = false;
}

// --- Contacts

// Once it has gone off, further contacts light nothing: a second fuse would blow it up again.
void GrenadeScript::OnCollisionEnter(const Collision& collision) {
    if (broken) return;
    // A contact starts the countdown but leaves explodeTimer alone, so further bounces do not
    // restart it. Bombers and C4 ignore contacts and wait for their explode calls.
    if (!isSuicideBomber && !isC4) isTrigger = true;
    if (isEnemyGrenade && !thudPlayed && collision.gameObject &&
        collision.gameObject->layer == kMissionObjectLayer) {
        // Set before the sound check, so a thud skipped while sound is off is not made up for
        // later.
        thudPlayed = true;
        if (audioSource && player::SoundFxOn() && !collideThudSound.empty())
            audioSource->PlayOneShot(AudioClip::Load(collideThudSound));
    }
}

// --- Explode calls

void GrenadeScript::LightFuse() {
    isTrigger    = true;
    // With the timer already below zero, the next physics step detonates whatever fuse time was
    // left.
    explodeTimer = -1;
}

// The bomber dies once: a charge already lit or gone off is left alone.
void GrenadeScript::ExplodeBomber() {
    // A lit fuse with a negative timer means that this call has already been made. LightFuse runs
    // before Die, so a call back into this method from there would stop here.
    if (!isSuicideBomber || broken || (isTrigger && explodeTimer < 0)) return;
    if (auto agent = GetComponent<NavMeshAgent>()) {
        agent->acceleration = 60;
        agent->speed        = 0;
    }
    LightFuse();
    SwitchOffCanvas(*this);
    if (auto brain = GetComponent<EnemyAI>()) brain->SetEnabled(false);
    if (auto rifle = GetComponent<NPCAttack>()) rifle->SetEnabled(false);
    if (auto controller = GetComponent<CharacterController>()) controller->SetEnabled(false);
    if (auto body = GetComponent<CharacterDamage>()) body->Die();
}

void GrenadeScript::ExplodeC4() {
    if (broken) return;
    LightFuse();
    SwitchOffCanvas(*this);
    // Everything visible is hidden now, as Detonate leaves the mesh of a C4 alone.
    HideRenderers(*this);
}

void GrenadeScript::ExplodeLandMine() {
    if (broken) return;
    LightFuse();
    HideRenderers(*this);
}

void GrenadeScript::ExplodeCar() {
    if (broken) return;
    LightFuse();
    SwitchOffCanvas(*this);
    if (auto body = GetComponentInChildren<Rigidbody>()) {
        // A kinematic body ignores forces, so the car is handed over to physics before the blast
        // comes.
        body->isKinematic = false;
        body->useGravity  = true;
    }
}

void GrenadeScript::ExplodeBazooka() {
    if (broken) return;
    // Nothing is hidden here; Detonate switches the mesh off.
    LightFuse();
}

REGISTER_COMPONENT(GrenadeScript) {
    using G = GrenadeScript;
    type.Field("player", &G::player)
        .Field("explosion", &G::explosion)
        .Field("grenade", &G::grenade)
        .Field("force", &G::force)
        .Field("explodeTimer", &G::explodeTimer)
        .Field("isTrigger", &G::isTrigger)
        .Field("forceTimer", &G::forceTimer)
        .Field("power", &G::power)
        .Field("radius", &G::radius)
        .Field("damageMultiplier", &G::damageMultiplier)
        .Field("rb", &G::rb)
        .Field("isSuicideBomber", &G::isSuicideBomber)
        .Field("isC4", &G::isC4)
        .Field("isLandmine", &G::isLandmine)
        .Field("isCar", &G::isCar)
        .Field("isBazooka", &G::isBazooka)
        .Field("isEnemyGrenade", &G::isEnemyGrenade)
        .Field("explosionSound", &G::explosionSound)
        .Field("collideThudSound", &G::collideThudSound)
        .Field("indicatorCanvas", &G::indicatorCanvas)
        .Method("ExplodeBomber", &G::ExplodeBomber)
        .Method("ExplodeC4", &G::ExplodeC4)
        .Method("ExplodeLandMine", &G::ExplodeLandMine)
        .Method("ExplodeCar", &G::ExplodeCar)
        .Method("ExplodeBazooka", &G::ExplodeBazooka)
        .Method("addForce", &G::addForce)
        .Method("DetectBodies", &G::DetectBodies);
}
