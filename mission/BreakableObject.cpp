/*
 * Takes a barrel from its first damage to its removal. ApplyDamage lowers the health, lights the
 * flame and, at zero, calls GoOff, which spawns the effect and takes one snapshot of the colliders
 * nearby. From then on Update drives the blast: Blast walks that snapshot while forceTimer lasts
 * and sends each collider to the player, prop or ragdoll branch. The blast needs both broken and
 * explosionInstance, and EndBlast then removes cover, effect and barrel.
 */
#include "mission/BreakableObject.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "mission/GameController_Shared.h"
#include "mission/Hit.h"
#include "mission/HostageScript.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/WeaponRepository.h"
#include "player/FPSPlayer.h"

using M = GameState::AllMissions;

namespace {

constexpr int   kMissionObjectLayer = 10;
constexpr int   kCarLayer           = 12;
constexpr float kPlayerReach        = 6;     // m: the player is hurt only closer than this
constexpr float kBodyDamage         = 1000;  // to each ragdoll body, every frame of the blast
constexpr float kUpwardsModifier    = 3;     // m
constexpr char  kSoldierSpine[]     = "Bip01_Spine2";
constexpr char  kCivilianSpine[]    = "Bip001 Spine2";  // hostages, gunners and snipers

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

BreakableObject::BreakableObject()                       = default;
BreakableObject::BreakableObject(const BreakableObject&) = default;
BreakableObject::~BreakableObject()                      = default;

void BreakableObject::Start() {
    audioSource = GetComponent<AudioSource>();
    myTransform = transform();
    // Each shift sets one bit and the complement clears those two, leaving all other layers on.
    // This replaces whatever value mask had before the first frame.
    mask        = ~((1 << kMissionObjectLayer) | (1 << kCarLayer));
}

// --- Damage

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // The flame needs some health left. A hit of 60 on 150 leaves 90, within the threshold of 100,
    // and lights it; a hit of 150 leaves 0 and sets the barrel off without burning first.
    if (hitPoints > 0 && hitPoints <= flameThresh && flame) flame->SetActive(true);
    // Hits on a spent barrel still lower hitPoints, but broken keeps it from going off twice.
    if (hitPoints <= 0 && !broken) GoOff();
}

// Sets the blast up but hurts nobody itself; the damage starts in Blast once broken is true. When
// the fire sets the barrel off, Update reaches Blast in the same frame.
void BreakableObject::GoOff() {
    if (explosion) {
        explosionInstance = Instantiate(explosion, transform()->position(), Quat::identity());
        DetectBodies();
        Log::Info("detect");
        // This also stops Burn, which runs only while the flame is active.
        if (flame) flame->SetActive(false);
        if (mission::IsMission({M::k_PathwayBlockage}))
            if (auto label = transform()->Find("BlastBarrelText")) Destroy(label->gameObject());
        if (audioSource && levelobjects::SoundOn() && !explosionSound.empty())
            if (auto clip = AudioClip::Load(explosionSound)) audioSource->PlayOneShot(clip);
    }
    PlayOwnSource();
    HideBody();
    broken = true;
}

void BreakableObject::PlayOwnSource() {
    auto source = GetComponent<AudioSource>();
    if (!source) return;
    const float scale = Time::timeScale();
    // The pitch follows the time scale, so slow motion deepens the sound: at a scale of 0.5 it
    // lies between 0.475 and 0.5. It is set even when sound is off.
    source->pitch     = Random::Range(0.95f * scale, scale);
    if (levelobjects::SoundOn()) source->Play();
}

// Only the mesh and the box collider are switched off. The object itself must stay active, because
// its Update runs the blast and finally destroys it.
void BreakableObject::HideBody() {
    if (auto mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (auto box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void BreakableObject::DetectBodies() {
    // Taken once from the barrel's position, so whoever walks into the radius later is not caught,
    // and whoever leaves it stays in the list.
    objectsInRange = Physics::OverlapSphere(transform()->position(), radius, mask);
}

// --- Every frame

void BreakableObject::Update() {
    Burn();
    Blast();
}

// A burning barrel goes off by itself: from 100 it takes 2.5 s.
void BreakableObject::Burn() {
    if (!flame || !flame->activeInHierarchy()) return;
    hitPoints -= rateOfDecay * Time::deltaTime();
    // Zero damage takes nothing off; the call only runs the zero-health check, so a burned-out
    // barrel goes off by the same path as one that was shot.
    if (hitPoints <= 0) ApplyDamage(0);
}

// Everything caught when it went off is hit again every frame of the blast (the player once).
void BreakableObject::Blast() {
    if (!broken || !explosionInstance) return;
    forceTimer -= Time::deltaTime();
    // The time is taken off before the hits, so the frame that brings the timer below 0 ends the
    // blast without another hit.
    if (forceTimer < 0) return EndBlast();
    // Walked by index, with the size read again each time and the Ref copied, so no iterator into
    // the vector is held while the hits call into other objects.
    for (size_t i = 0; i < objectsInRange.size(); ++i) {
        const Ref<Collider> collider = objectsInRange[i];
        if (!collider) continue;  // gone since
        const auto obj = collider->gameObject();
        // The order of the branches matters: an object is handled by the first that fits, so a
        // prop with both Hit and a Rigidbody is broken, not pushed.
        if (obj->GetComponent<FPSPlayer>()) {
            HurtPlayer(collider);
        } else if (auto prop = obj->GetComponent<Hit>()) {
            // A prop that belongs to a shipment brings down the whole shipment instead of just
            // itself. Either call can come again on later frames as long as the collider exists.
            if (auto shipment = obj->GetComponentInParent<WeaponRepository>())
                shipment->DestroyWeaponRepository();
            else
                prop->DestroyIt();
        } else if (auto body = obj->GetComponent<Rigidbody>()) {
            rb = body;
            HitBody(body);
        }
    }
}

void BreakableObject::EndBlast() {
    // Cover goes first, while the barrel still has the parent that RemoveCover searches from.
    RemoveCover();
    Destroy(explosionInstance);
    Destroy(gameObject());
}

// A barrel that served as cover takes its cover out of the registry.
void BreakableObject::RemoveCover() {
    auto covers = CoverPointsManager::instance;
    auto parent = transform()->parent();
    if (!covers || !parent) return;
    // The search starts at the parent, so the cover may sit on the parent itself or on a sibling
    // of the barrel.
    if (auto cover = parent->GetComponentInChildren<CoverParent>()) covers->RemoveCoverPoint(cover);
}

// Twice the maximum health over the distance, counted as at least 1 m (a barrel at the player's
// feet must not divide by 0), once per barrel, in the first frame he is closer than 6 m.
void BreakableObject::HurtPlayer(const Ref<Collider>& collider) {
    if (!oncePlayerDam) return;
    distance = Vec3::Distance(transform()->position(), collider->transform()->position());
    if (distance >= kPlayerReach) return;
    // Blast comes here only after finding FPSPlayer on the same object, which is why vitals is
    // used without a null check.
    auto vitals = collider->GetComponent<FPSPlayer>();
    // With a maximum of 100 health, 5 m costs 40 and 4 m costs 50; from 2 m inwards the hit is at
    // least the full maximum, up to 200 at 1 m or less.
    vitals->ApplyDamage(2 * vitals->maximumHitPoints / std::max(distance, 1.0f), false);
    oncePlayerDam = false;
}

// Ragdoll spines: soldiers by "Bip01_Spine2"; hostages, gunners and snipers by "Bip001 Spine2",
// told apart by their root's name. One hostage reached kills every active hostage of the manager.
void BreakableObject::HitBody(const Ref<Rigidbody>& body) {
    const std::string& name     = body->gameObject()->name;
    const auto         root     = body->transform()->root();
    const std::string& rootName = root->gameObject()->name;
    const Vector3      at       = transform()->position();
    // Matching on the spine alone picks one body out of a ragdoll, so a character with many bodies
    // in the snapshot is not damaged once for each of them. The push follows even if the root has
    // no damage script.
    if (name == kSoldierSpine) {
        if (auto soldier = root->GetComponent<CharacterDamage>())
            soldier->ApplyDamage(kBodyDamage, at, at, false);
        Push(body);
        Log::Info("Force Applied on: {}", rootName);
    } else if (name == kCivilianSpine) {
        if (rootName == "HostageManager") {
            for (const auto& hostage : root->GetComponentsInChildren<HostageScript>())
                hostage->Die();
            Push(body);
        } else if (Contains(rootName, "EnemyGunner")) {
            if (auto gunner = root->GetComponentInChildren<EnemyGunnerAI>())
                gunner->ApplyDamage(kBodyDamage, at, at, false);
            Push(body);
        } else if (Contains(rootName, "EnemySniper")) {
            if (auto sniper = root->GetComponentInChildren<EnemySniperAI>())
                sniper->ApplyDamage(kBodyDamage, at, at, false);
            Push(body);
        }
    }
}

// Blast repeats this every frame, so the impulses add up: at 60 frames per second, 3 s of blast
// give a body about 180 of them.
void BreakableObject::Push(const Ref<Rigidbody>& body) const {
    body->AddExplosionForce(power, transform()->position(), radius, kUpwardsModifier,
                            ForceMode::Impulse);
}

REGISTER_COMPONENT(BreakableObject) {
    using B = BreakableObject;
    type.Field("hitPoints", &B::hitPoints)
        .Field("flameThresh", &B::flameThresh)
        .Field("rateOfDecay", &B::rateOfDecay)
        .Field("explosion", &B::explosion)
        .Field("explosionInstance", &B::explosionInstance)
        .Field("flame", &B::flame)
        .Field("broken", &B::broken)
        .Field("power", &B::power)
        .Field("radius", &B::radius)
        .Field("forceTimer", &B::forceTimer)
        .Field("mask", &B::mask)
        .Field("distance", &B::distance)
        .Field("oncePlayerDam", &B::oncePlayerDam)
        .Field("explosionSound", &B::explosionSound)
        .Field("audioSource", &B::audioSource)
        .Method("ApplyDamage", &B::ApplyDamage)
        .Method("DetectBodies", &B::DetectBodies);
}
