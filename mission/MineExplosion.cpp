/*
 * Runs a land mine from placement to removal, with one component class in two roles chosen by
 * isRadiusCollider. The component on the child trigger detects who comes near and sets off the
 * component on its parent; the parent aligns itself to the ground, takes damage and carries out
 * the explosion. Both ways of setting it off start Detonate, and the triggered flag decides where
 * its wait falls. FixedUpdate removes the mine once both audioPlayed and blastDone_ are set and
 * the sound is over.
 */
#include "mission/MineExplosion.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/PropBlast.h"
#include "player/CameraKick.h"
#include "player/WorldRecenter.h"

namespace {

constexpr float kGroundReach       = 2;      // m below the mine
constexpr float kRecentreGrace     = 0.3f;   // s (x time scale) after a recentring
constexpr float kBlastReach        = 1.5f;   // x radius
constexpr float kShockwaveDrop     = 0.15f;  // m below the mine
constexpr float kEffectRise        = 0.1f;   // m above it
constexpr int   kProximityLayers[] = {propblast::kPlayerLayer, propblast::kCharacterLayer,
                                      propblast::kPropLayer, propblast::kFallingPropLayer};

bool SetsOff(int layer) {
    for (int l : kProximityLayers)
        if (l == layer) return true;
    return false;
}

}  // namespace

MineExplosion::MineExplosion()                     = default;
MineExplosion::MineExplosion(const MineExplosion&) = default;
MineExplosion::~MineExplosion()                    = default;

void MineExplosion::Start() {
    myTransform = transform();
    FindWorldRecenter();
    // The trigger child needs just the recentring lookup above. Radius and ground alignment belong
    // to the mine, and the child moves along with it.
    if (isRadiusCollider) return;
    // The trigger's sphere also sets the size of the blast, so resizing that collider changes both
    // the warning range and the reach of the damage.
    if (auto sphere = GetComponentInChildren<SphereCollider>())
        radius = sphere->radius;
    else
        levelobjects::LogMissing(*this, "sphere collider", "the mine reaches nothing");
    AlignToGround();
}

void MineExplosion::FindWorldRecenter() {
    // The path runs from the main camera through its CameraKick to the player's WorldRecenter. If
    // a link is missing the reference stays as it is, and an unset one means that no recentring is
    // taken into account.
    auto camera = Camera::main();
    auto kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (kick && kick->playerObj)
        WorldRecenterComponent = kick->playerObj->GetComponent<WorldRecenter>();
}

void MineExplosion::AlignToGround() {
    const auto t = transform();
    // The ray goes down along the mine's own axis, not the world's. If it hits nothing within
    // reach, the mine keeps its position and rotation.
    if (!Physics::Raycast(t->position(), -t->up(), hitInit, kGroundReach, initPosMask)) return;
    // The tilt from the current up axis to the ground normal is multiplied in front of the old
    // rotation, so it is applied in world space and the mine keeps its heading as far as the slope
    // allows.
    t->SetRotation(Quat::FromToRotation(t->up(), hitInit.normal) * t->rotation());
    t->SetPosition(hitInit.point);
}

// --- Setting it off

// The world moving under the mine at a recentring is no one walking in.
bool MineExplosion::RecentredJustNow() const {
    if (!WorldRecenterComponent) return false;
    // After a recentring at 10 s, entries are ignored up to 10.3 s at time scale 1, and up to
    // 10.15 s at time scale 0.5.
    return Time::time() <=
           WorldRecenterComponent->worldRecenterTime + kRecentreGrace * Time::timeScale();
}

void MineExplosion::OnTriggerEnter(const Ref<Collider>& other) {
    if (!isRadiusCollider || detonated || RecentredJustNow()) return;
    if (!SetsOff(other->gameObject()->layer)) return;
    const auto parent = transform()->parent();
    auto       mine   = parent ? parent->GetComponent<MineExplosion>() : Ref<MineExplosion>();
    if (!mine) {
        levelobjects::LogMissing(*this, "mine on the parent", "nothing goes off");
        return;
    }
    // Each component has its own detonated flag. This one stops the child from reacting to further
    // colliders, and the mine's flag, tested next, covers a mine that damage has already set off.
    detonated = true;
    if (mine->detonated) return;  // shot already
    // Both flags must be set before the coroutine starts: triggered selects the beep and the early
    // wait, and detonated makes ApplyDamage ignore later hits.
    mine->triggered = mine->detonated = true;
    if (auto sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
    // The coroutine runs on the mine, so the position, mesh, audio source and radius used in it
    // are the parent's and not the trigger's.
    mine->StartCoroutine("Detonate");
}

// The amount of damage is ignored: the first hit sets the mine off. As triggered stays false,
// Detonate skips the beep.
void MineExplosion::ApplyDamage(float) {
    if (isRadiusCollider || detonated) return;
    detonated = true;
    DisableTrigger();
    StartCoroutine("Detonate");
}

void MineExplosion::DisableTrigger() {
    if (auto sphere = GetComponentInChildren<SphereCollider>()) sphere->SetEnabled(false);
}

// --- The explosion

// Set off by proximity it beeps, waits and then explodes and hurts at once; set off by damage it
// explodes at once and hurts after the wait.
Routine MineExplosion::Detonate() {
    auto source = GetComponent<AudioSource>();
    if (triggered) {
        if (source && !beepFx.empty())
            if (auto beep = AudioClip::Load(beepFx)) {
                source->mute = !levelobjects::SoundOn();
                source->PlayOneShot(beep);
            }
        // With a damageDelay of 1 s, a mine set off by proximity beeps at 0 s and shows effects
        // and damage at 1 s; one set off by damage shows effects at 0 s and hurts at 1 s.
        co_await WaitForSeconds{damageDelay};
    }
    PlayEffects();
    // Just the mesh is hidden; the object has to live on for its sound and for the blast that may
    // still be waiting.
    if (auto mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (source) {
        source->SetClip(AudioClip::Load(explosionFX));
        propblast::PlayBlastSound(*source, 0.75f);
    }
    // Set even without an audio source, since FixedUpdate waits for this flag before it removes
    // the mine.
    audioPlayed = true;
    if (!triggered) co_await WaitForSeconds{damageDelay};
    Explode();
}

void MineExplosion::PlayEffects() {
    if (!explosionEffect) return;
    const Vector3    at   = transform()->position();
    // Turns world up onto the effect's own up axis; the same rotation is given to each particle
    // child.
    const Quaternion turn = Quat::FromToRotation(Vec3::up, explosionEffect->up());
    for (Transform* child : explosionEffect->Children()) {
        auto effect = child->GetComponent<ParticleSystem>();
        if (!effect) continue;
        // The child is recognised by its name, so renaming it in the scene would lift it to 0.1 m
        // above the mine instead of 0.15 m below.
        const bool shockwave = child->gameObject()->name == "Shockwave";
        explodePos           = at + Vector3(0, shockwave ? -kShockwaveDrop : kEffectRise, 0);
        child->SetPosition(explodePos);
        child->SetRotation(turn);
        effect->enableEmission = true;
    }
}

void MineExplosion::Explode() {
    propblast::Blast blast;
    blast.at           = transform()->position();
    // The search reaches further than the force radius: a radius of 4 m searches 6 m and passes on
    // 4 m for the force.
    blast.searchRadius = kBlastReach * radius;
    blast.forceRadius  = radius;
    blast.mask         = blastMask;
    blast.damage       = explosionDamage;
    blast.fallOff      = false;
    blast.blastForce   = blastForce;
    // The mine's own box collider is switched off if the blast found anything.
    if (propblast::Run(*this, blast).found > 0)
        if (auto box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    // Set whether or not anything was found; otherwise a mine that hit nothing would stay in the
    // scene.
    blastDone_ = true;
}

// Gone once its sound has ended, and never before its blast (a clip shorter than the delay, or
// none, must not take the blast with it).
void MineExplosion::FixedUpdate() {
    if (isRadiusCollider || !audioPlayed || !blastDone_) return;
    auto source = GetComponent<AudioSource>();
    // Without an audio source there is no sound to wait for, and the mine goes at the first fixed
    // step after its blast.
    if (!source || !source->isPlaying()) Destroy(gameObject());
}

REGISTER_COMPONENT(MineExplosion) {
    using E = MineExplosion;
    // ApplyDamage and Detonate are registered by name; Detonate is also started by its name above,
    // so the strings must stay in step.
    type.Field("explosionDamage", &E::explosionDamage)
        .Field("damageDelay", &E::damageDelay)
        .Field("blastForce", &E::blastForce)
        .Field("explosionEffect", &E::explosionEffect)
        .Field("explosionFX", &E::explosionFX)
        .Field("beepFx", &E::beepFx)
        .Field("radius", &E::radius)
        .Field("isRadiusCollider", &E::isRadiusCollider)
        .Field("blastMask", &E::blastMask)
        .Field("initPosMask", &E::initPosMask)
        .Field("triggered", &E::triggered)
        .Field("detonated", &E::detonated)
        .Field("inPosition", &E::inPosition)
        .Field("audioPlayed", &E::audioPlayed)
        .Method("ApplyDamage", &E::ApplyDamage)
        .Method("Detonate", &E::Detonate)
        .Method("AlignToGround", &E::AlignToGround);
}
