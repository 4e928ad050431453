// NPCAttack: set-up, the burst, the shot with its spread, damage and receivers, the stealth alarm,
// the shot sound, and after each frame the muzzle flash and the tracer.

#include "enemies/NPCAttack.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/GameState.h"
#include "enemies/BulletTrailManager.h"
#include "enemies/CarDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "hud/HUDFPS.h"
#include "mission/AppleFall.h"
#include "mission/BombScript.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageScript.h"
#include "mission/MineExplosion.h"
#include "mission/TargetScript.h"
#include "player/FPSPlayer.h"
#include "player/LeanColliderDamage.h"
#include "player/PlayerShared.h"

namespace {

using M = GameState::AllMissions;

// Layers of the shot ray.
constexpr int kFallingProps    = 9;
constexpr int kMissionObjects  = 10;
constexpr int kPlayerBody      = 11;
constexpr int kProps           = 19;
constexpr int kLeanCollider    = 20;
constexpr int kHostages        = 26;
constexpr int kProtectedTarget = 29;
// A collider on a layer missing from this mask does not stop the shot; the ray goes on to whatever
// lies behind. Each receiver in Hit therefore needs its layer here, or its case is never reached.
constexpr int kShotMask = (1 << kFallingProps) | (1 << kMissionObjects) | (1 << kPlayerBody) |
                          (1 << kProps) | (1 << kLeanCollider) | (1 << kHostages) |
                          (1 << kProtectedTarget);

constexpr int   kExtraBurstShots = 5;     // every burst of burstShots 2 or more has 5 more
constexpr float kMinAccuracy     = 1;     // % an accuracy of 0 or less counts as
constexpr float kAlarmAfter      = 3.5f;  // s of hits on the player before a soldier's alarm
constexpr int   kFlickerFrames   = 5;     // the flash shows on every fifth frame
constexpr float kTracerHold      = 1.5f;  // s a tracer stays borrowed
constexpr float kSlowFps         = 40;    // below this the tracer's trail follows the frame rate

// The stealth missions whose alarm a rifle raises after hitting the player for a while.
enum class Alarm { Soldiers, AllHostages };
// soundEffect is handed unchanged to the controller's alarm call, and firstWaveOnly limits the
// alarm to wave index 0. For a mission without a row StealthAlarm returns at once.
struct StealthAlarmRow {
    M     mission;
    Alarm alarm;
    int   soundEffect;
    bool  firstWaveOnly;
};
constexpr std::array kStealthAlarms = {
    StealthAlarmRow{M::k_TunnelHostages_Legendary, Alarm::AllHostages, -1, false},
    StealthAlarmRow{M::k_JungleNightStealth_Legendary, Alarm::Soldiers, 1, false},
    StealthAlarmRow{M::k_CompoundNight_StealthHostage, Alarm::AllHostages, -1, false},
    StealthAlarmRow{M::k_PathwayRescue_Hostage, Alarm::AllHostages, -1, true},
};

const StealthAlarmRow* StealthAlarmOf(M mission) {
    for (const auto& row : kStealthAlarms)
        if (row.mission == mission) return &row;
    return nullptr;
}

// The HUD's frame-rate meter; no meter or no reading yet counts as a fast frame rate.
float MeteredFps() {
    const HUDFPS* meter = HUDFPS::instance.get();
    // Infinity picks the fast branch of both comparisons in FlashAndTracer, so a missing reading
    // gives the 0.025 s trail and the factor 5, and 1 / fps is never taken of 0.
    return meter && meter->fps > 0 ? meter->fps : std::numeric_limits<float>::infinity();
}

}  // namespace

NPCAttack::NPCAttack()                 = default;
NPCAttack::NPCAttack(const NPCAttack&) = default;
NPCAttack::~NPCAttack()                = default;

// --- Set-up

void NPCAttack::Start() {
    myTransform = transform();
    AIComponent = GetComponent<EnemyAI>();
    // The cover brain is sought only when there is no EnemyAI, so Start finds at most one brain.
    // The rest of the class tests AIComponent first and falls back to AIComponentNew.
    if (!AIComponent) AIComponentNew = GetComponent<EnemyAINew>();
    hitParticles = GetComponentInChildren<ParticleSystem>(true);
    if (hitParticles) hitParticles->enableEmission = false;
    bulletsLeft    = bulletsPerClip;
    shootStartTime = -2 * fireRate;  // the first shot is not delayed
}

// --- Frame step: the burst

void NPCAttack::Update() {
    if (alarmTimerStarted) alarmTimer += Time::deltaTime();
    // The elapsed time is taken before this frame's shot and not refreshed after it, so LateUpdate
    // still sees the old value. Clearing `shooting` ahead of Fire lets a due shot leave in this
    // very frame. At 60 frames a second a fireRate of 0.097 s becomes six frames, 0.1 s.
    shootElapsedTime = Time::time() - shootStartTime;
    if (shootElapsedTime >= fireRate) shooting = false;

    // With burstShots 3 the message fires shot 1, the next Update finds 1 < 0 + 3 and raises
    // randShotsAmt to 5, and the burst runs to 8 shots. randShotsAmt is not reset at the end, so
    // later bursts start with the limit of 8. With burstShots 1 the first check, 1 < 1, fails and
    // the burst is that single shot.
    if (!doneShooting && shotsFired < randShotsAmt + burstShots) {
        Fire();
        if (!randBurstState) {
            randShotsAmt   = kExtraBurstShots;
            randBurstState = true;
        }
    } else {
        shotsFired     = 0;
        doneShooting   = true;
        randBurstState = false;
    }
}

void NPCAttack::Fire() {
    if (bulletsLeft == 0) return;
    // Update calls Fire on every frame of a burst; this flag is what spaces the shots. A call that
    // finds it set ends without a shot.
    if (shooting) {
        if (shootElapsedTime >= fireRate) shooting = false;
        return;
    }
    FireOneShot();
    shootStartTime = Time::time();
    shooting       = true;
    // Keeps the burst open: Update goes on firing until the limit is reached or DisableShootBurst
    // sets the flag again.
    doneShooting   = false;
    AlertOthers();
}

void NPCAttack::DisableShootBurst() {
    doneShooting = true;
}

// The first shot of the rifle's life puts the calm soldiers within the action range into attack.
void NPCAttack::AlertOthers() {
    if (alertOthers) return;
    alertOthers           = true;
    const auto controller = GameController::instance;
    if (!controller) return;
    const float   range = controller->actionRange;
    const Vector3 here  = transform()->position();
    const auto    near  = [&](const Component& other) {
        return Vec3::Distance(other.transform()->position(), here) < range;
    };
    // Both rosters are walked whichever brain this soldier has. Its own brain is left out, and
    // GoToAttack is not called again on soldiers already in Attack.
    for (const Ref<EnemyAI>& soldier : EnemyAI::Roster())
        if (soldier != AIComponent && soldier->enemyState != EnemyAI::EnemyState::Attack &&
            near(*soldier))
            soldier->GoToAttack();
    for (const Ref<EnemyAINew>& soldier : EnemyAINew::Roster())
        if (soldier != AIComponentNew && soldier->enemyState != EnemyAINew::EnemyState::Attack &&
            near(*soldier))
            soldier->GoToAttack();
}

// --- The shot

void NPCAttack::FireOneShot() {
    Ref<Transform> point = shootPointObject;
    if (!point) {
        if (!missingPointLogged_)
            Log::Warning("NPCAttack on '{}': no shoot point; shots leave from the soldier", name());
        missingPointLogged_ = true;
        point               = transform();
    }
    const float r = Spread();
    inAccuracy    = Vector3(r, 0, 0);

    Vector3 aim(0, 0, 0);
    AimPoint(aim);
    // The direction is measured with the shoot point centred; then the point moves r along its
    // local x and the ray starts there. The ray so runs parallel to the line of aim, and the miss
    // does not grow with distance: an r of 0.5 passes about 0.5 m beside the aim point at 5 m as
    // at 50 m. Taking targetDir after the second move would turn each shot back onto the target
    // and cancel the spread.
    if (point != transform()) point->SetLocalPosition(Vector3(0, point->localPosition().y, 0));
    targetDir = aim - point->position();
    if (point != transform()) point->SetLocalPosition(Vector3(r, point->localPosition().y, 0));
    rayOrigin = point->position();
    // When the soldier stands in for the shoot point, rewriting the local position would move the
    // soldier itself, so only the ray's origin is shifted.
    if (point == transform()) rayOrigin += point->right() * r;

    RaycastHit hit;
    if (Physics::Raycast(rayOrigin, targetDir, hit, range, kShotMask)) Hit(hit);
    PlayShotSound();
    mFlashState = true;
    ++shotsFired;
    // The burst continues in Update and its flash is shown in LateUpdate, so the component has to
    // be enabled after a shot.
    SetEnabled(true);
}

// The sideways offset of this shot: only at the player, within 50 x width / accuracy.
float NPCAttack::Spread() {
    if (!AimsAtPlayer()) return 0;
    // AimsAtPlayer has proved that one of the brains exists, so AIComponentNew can be used
    // unchecked when AIComponent is empty.
    const Ref<Transform> target = AIComponent ? AIComponent->target : AIComponentNew->target;
    // The width the spread is measured against is the body a shot can hit: the box when the
    // target has one, else the player's capsule; without either the last width stays.
    if (auto box = target ? target->GetComponent<BoxCollider>() : Ref<BoxCollider>())
        targetWidth = box->size.x;
    else if (auto capsule =
                 target ? target->GetComponent<CapsuleCollider>() : Ref<CapsuleCollider>())
        targetWidth = 2 * capsule->radius;
    const float w        = targetWidth;
    const float a        = std::max(accuracy, kMinAccuracy) / 100;
    // This equals w / (2a). For a width of 0.7 m, accuracy 100 gives 0.35 m, the body's own
    // half-width; 50 gives 0.7 m, so about half the draws fall outside the body; 0 counts as 1 %
    // and gives 35 m.
    inAccuracyFactor     = w * 0.5f + (w / a - w) * 0.5f;
    inAccuracyFactorRand = Random::Range(-inAccuracyFactor, inAccuracyFactor);
    return inAccuracyFactorRand;
}

// Full bonus at point blank, none at the brain's shooting range, less beyond it but never below
// nothing; a shooting range of 0 gives no bonus.
float NPCAttack::ShotDamage() const {
    const float s = BrainShootRange();
    if (s <= 0) return damage;
    // With damage 10, damageX 15 and a shooting range of 20 m, a shot does 11.5 at 0 m, 10.75 at
    // 10 m, 10 at 20 m and 8.5 at 40 m. The distance is the one LateUpdate last measured to the
    // aim point, so a prop hit on the way takes damage for the target's distance, not its own.
    return std::max(damage * ((1 - distanceFromPlayer / s) * (damageX / 100) + 1), 0.0f);
}

void NPCAttack::Hit(const RaycastHit& hit) {
    // targetDir is not normalised, so the push grows with the distance to the aim point. At a
    // fixed step of 0.02 s the divisor is 2, and force 20 gives 100 for a target 10 m away.
    if (hit.rigidbody)
        hit.rigidbody->AddForceAtPosition(force * targetDir / (Time::fixedDeltaTime() * 100),
                                          hit.point);
    const Ref<GameObject> hitObj = hit.collider->gameObject();
    const int             layer  = hitObj->layer;
    // One impact effect is moved from hit to hit, its up axis turned to the surface normal. Hits
    // on the player leave it where it was.
    if (hitParticles && layer != kPlayerBody && layer != kLeanCollider) {
        hitParticles->transform()->SetPosition(hit.point);
        hitParticles->transform()->SetRotation(Quat::FromToRotation(Vec3::up, hit.normal));
        hitParticles->enableEmission = true;
    }
    // HitPlayer reads the damage from this field, so it must be set before the switch.
    damageAmt = ShotDamage();

    switch (layer) {
        case kFallingProps:
            if (auto prop = hitObj->GetComponent<AppleFall>()) prop->ApplyDamage(damageAmt);
            break;
        case kMissionObjects: {
            // The tag sits on the hit piece and the script on its parent, so both must match.
            // Other objects on this layer stop the ray but take no damage.
            const Ref<Transform> parent = hitObj->transform()->parent();
            auto bomb = parent ? parent->GetComponent<BombScript>() : Ref<BombScript>();
            if (hitObj->CompareTag("C4") && bomb) {
                bomb->activated  = true;
                bomb->timerValue = -1;
            }
            break;
        }
        case kPlayerBody:
            // The body and the lean collider both pass damage on, but only a body hit counts
            // toward the stealth alarm.
            HitPlayer(hitObj, true);
            break;
        case kProps:
            // The chain stops at the first component found, so a prop carrying several of these
            // takes the damage once.
            if (auto barrel = hitObj->GetComponent<BreakableObject>())
                barrel->ApplyDamage(damageAmt);
            else if (auto explosive = hitObj->GetComponent<ExplosiveObject>())
                explosive->ApplyDamage(damageAmt);
            else if (auto mine = hitObj->GetComponent<MineExplosion>())
                mine->ApplyDamage(damageAmt);
            break;
        case kLeanCollider:
            HitPlayer(hitObj, false);
            break;
        case kHostages:
            // Hostages and cars take the plain `damage`, without the distance scaling.
            if (auto hostage = hitObj->GetComponent<HostageScript>();
                hostage && hostage->CanBeHitByEnemies())
                hostage->ApplyDamage(damage, Vec3::zero, transform()->position(), false, false);
            break;
        case kProtectedTarget:
            if (auto target = hitObj->GetComponent<TargetScript>())
                target->ApplyDamage();
            else if (auto car = hitObj->GetComponent<CarDamage>())
                car->Hit(damage);
            break;
        default:
            break;
    }
}

void NPCAttack::HitPlayer(const Ref<GameObject>& hitObj, bool alarms) {
    if (auto vitals = hitObj->GetComponent<FPSPlayer>()) {
        vitals->ApplyDamage(damageAmt, false);
        if (alarms) StealthAlarm();
    }
    if (auto lean = hitObj->GetComponent<LeanColliderDamage>()) lean->ApplyDamage(damageAmt);
}

// The first hit on the player starts the rifle's timer; a hit more than 3.5 s later raises the
// mission's alarm, unless one is raised already.
void NPCAttack::StealthAlarm() {
    const StealthAlarmRow* row        = StealthAlarmOf(mission::CurrentMission());
    const auto             controller = GameController::instance;
    if (!row || !controller || controller->alarmRaised) return;
    if (row->firstWaveOnly && controller->currentWaveIndex != 0) return;
    // Once started, the timer runs on in Update whether or not more hits follow. With hits at 0 s,
    // 2 s and 3.6 s, the first starts it, the second is too early and the third raises the alarm.
    // The timer belongs to one rifle, so hits by two soldiers do not add up.
    if (!alarmTimerStarted) {
        alarmTimerStarted = true;
        return;
    }
    if (alarmTimer <= kAlarmAfter) return;
    if (row->alarm == Alarm::Soldiers)
        controller->RaiseAlarm(row->soundEffect);
    else
        controller->RaiseAlarmAllHostages(row->soundEffect);
}

// One report at a time: a shot while the last one still sounds is silent.
void NPCAttack::PlayShotSound() {
    auto source = GetComponent<AudioSource>();
    if (!source) return;
    const Ref<AudioClip> clip = AudioClip::Load(firesnd);
    source->SetClip(clip);
    source->pitch = Random::Range(fireSndRandPitch, 1.0f);
    // The division cancels the source's own volume: at 0.5 the scale is 1.8, and 1.8 x 0.5 is 0.9
    // again. The floor of 0.01 prevents a division by zero.
    if (clip && player::SoundFxOn() && !source->isPlaying())
        source->PlayOneShot(clip, 0.9f / std::max(source->volume, 0.01f));
}

// --- After the frame: the muzzle flash and the tracer

void NPCAttack::LateUpdate() {
    Vector3 aim;
    // Past this line a brain and its target are known to exist. Flicker, FlashAndTracer and
    // TracerGoal use them unchecked, so they must be called only after it.
    if (!AimPoint(aim)) return;
    const Ref<Transform> point = shootPointObject ? shootPointObject : transform();
    distanceFromPlayer         = Vec3::Distance(point->position(), aim);
    if (!muzzleFlash) return;
    if (!Attacking()) {
        muzzleFlash->gameObject()->SetActive(false);
        return;
    }
    Flicker();
    FlashAndTracer();
}

// Switches the flash's object, while FlashAndTracer switches its renderer; the flash is seen only
// while both are on.
void NPCAttack::Flicker() {
    const bool          inShoot = AIComponent ? AIComponent->inShoot : AIComponentNew->inShoot;
    const Ref<Animator> anims =
        AIComponent ? AIComponent->objectWithAnims : AIComponentNew->objectWithAnims;
    bool aiming = true;  // without an animator the soldier counts as aiming
    if (anims) {
        const auto state = anims->GetCurrentAnimatorStateInfo(0);
        aiming           = !state.IsName("idle") && !state.IsName("idle1");
    }
    muzzleFlash->gameObject()->SetActive(Time::frameCount() % kFlickerFrames == 0 && inShoot &&
                                         aiming);
}

void NPCAttack::FlashAndTracer() {
    const Ref<Animator> anims =
        AIComponent ? AIComponent->objectWithAnims : AIComponentNew->objectWithAnims;
    if (shootElapsedTime >= fireRate) {
        // A shot fired in this frame's Update arrives here with the elapsed time from before it.
        // Its flash is still due, so nothing is switched off and a later frame starts it.
        if (mFlashState) return;
        muzzleFlash->SetEnabled(false);
        if (anims) anims->SetBool("MuzzleFlashActive", false);
        return;
    }
    if (!mFlashState) return;
    muzzleFlash->SetEnabled(true);
    if (anims) anims->SetBool("MuzzleFlashActive", true);
    // Cleared before the pool is asked, so a shot gets one try at a tracer and goes without if
    // none is free.
    mFlashState = false;

    auto                  pool   = BulletTrailManager::instance;
    const Ref<GameObject> tracer = pool ? pool->GetBulletFromPool() : Ref<GameObject>();
    if (!tracer) return;
    const Vector3 muzzle = muzzleFlash->transform()->position();
    const Vector3 goal   = TracerGoal();
    tracer->transform()->SetPosition(muzzle);
    tracer->transform()->SetRotation(Quat::identity());
    tracer->transform()->LookAt(goal);
    const float fps = MeteredFps();
    if (auto trail = tracer->GetComponent<TrailRenderer>()) {
        trail->time = std::abs(trail->time);
        // 1 / 40 is 0.025, so the branches meet at 40 frames a second. At 25 the trail lasts 0.04
        // s, one whole frame.
        trail->time = fps < kSlowFps ? 1 / fps : 0.025f;
    }
    if (auto body = tracer->GetComponent<Rigidbody>()) {
        // A kinematic body ignores velocity, so this must come before SetVelocity.
        body->isKinematic = false;
        // The velocity is k times the way to the goal, so the flight takes 1 / k seconds at any
        // distance: 0.2 s at factor 5. Below 40 frames a second k falls with the rate, which keeps
        // the step at an eighth of the way per frame.
        const float   k   = fps > kSlowFps ? 5 : fps * 0.125f;
        const Vector3 lift(Random::Range(-0.25f, 0.25f), Random::Range(0.7f, 0.8f), 0);
        body->SetVelocity(k * (goal - muzzle + lift));
    }
    pool->ReturnBulletToPool(tracer, kTracerHold);
}

// --- The brain's view

bool NPCAttack::AimPoint(Vector3& out) const {
    // `out` is written only when the result is true. EnemyAI aims at its target's position; the
    // cover brain supplies its own aimTarget but still needs a target.
    if (AIComponent) {
        if (!AIComponent->target) return false;
        out = AIComponent->target->position();
        return true;
    }
    if (AIComponentNew) {
        if (!AIComponentNew->target) return false;
        out = AIComponentNew->aimTarget;
        return true;
    }
    return false;
}

bool NPCAttack::Attacking() const {
    using New = EnemyAINew::EnemyState;
    if (AIComponent) return AIComponent->enemyState == EnemyAI::EnemyState::Attack;
    return AIComponentNew && (AIComponentNew->enemyState == New::Shoot ||
                              AIComponentNew->enemyState == New::CoverShoot);
}

bool NPCAttack::AimsAtPlayer() const {
    if (AIComponent) return AIComponent->targetPlayer && AIComponent->targetTag == "Player";
    return AIComponentNew && AIComponentNew->targetPlayer && AIComponentNew->targetTag == "Player";
}

float NPCAttack::BrainShootRange() const {
    if (AIComponent) return AIComponent->shootRange;
    if (AIComponentNew) return AIComponentNew->shootRange;
    // Not 0, which ShotDamage would take as a range without bonus.
    return 1;
}

Vector3 NPCAttack::TracerGoal() const {
    if (AIComponent) return AIComponent->target->position();
    return AIComponentNew->target->position();
}

REGISTER_COMPONENT(NPCAttack) {
    using N = NPCAttack;
    // The strings are the names by which fields and methods are found, so the brains' message
    // "Fire" depends on the one registered below.
    type.Field("shootPointObject", &N::shootPointObject)
        .Field("range", &N::range)
        .Field("burstShots", &N::burstShots)
        .Field("damage", &N::damage)
        .Field("damageX", &N::damageX)
        .Field("fireRate", &N::fireRate)
        .Field("accuracy", &N::accuracy)
        .Field("force", &N::force)
        .Field("bulletsPerClip", &N::bulletsPerClip)
        .Field("muzzleFlash", &N::muzzleFlash)
        .Field("firesnd", &N::firesnd)
        .Field("fireSndRandPitch", &N::fireSndRandPitch)
        .Method("Fire", &N::Fire)
        .Method("FireOneShot", &N::FireOneShot)
        .Method("DisableShootBurst", &N::DisableShootBurst);
}
