/*
 * Turns an enemy brain toward the player, works out and delivers its shot, and handles the hits
 * and the kill that follow. No state is kept here: the caller passes in positions, ranges and
 * counts and stores what comes back, while the tracer pool, statistics and HUD are reached through
 * global instances. Pitch feeds WantedAim, whose result goes to AimToWrite; ClampedYaw feeds
 * TurnToward. ShotDamage gives the amount that DeliverHit hands to whatever was struck. A missing
 * pool, damage ring or health bar just skips its step.
 */
#include "enemies/MarksmanShared.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/BulletTrailManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/KillStatistics.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "hud/CanvasBloodEffects.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "hud/HUDFPS.h"
#include "mission/AppleFall.h"
#include "mission/BombScript.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/GameController.h"
#include "mission/MineExplosion.h"
#include "player/FPSPlayer.h"
#include "player/LeanColliderDamage.h"
#include "player/PlayerShared.h"

namespace marksman {

namespace {

constexpr float kPitchFactor   = 57.32484f;  // 180 / 3.14
constexpr float kAimDownPitch  = -22;        // degrees
constexpr float kAimDownReach  = 2;          // m: nearer, the aim stays level
constexpr float kMinAccuracy   = 1;          // %
constexpr float kTracerHold    = 1.5f;       // s a tracer stays borrowed
constexpr float kSlowFps       = 40;
// Layer numbers that DeliverHit tells apart; a hit on another layer can only push a rigid body.
constexpr int   kFallingProps  = 9;
constexpr int   kMissionObject = 10;
constexpr int   kPlayerBody    = 11;
constexpr int   kProps         = 19;
constexpr int   kLeanCollider  = 20;
const Color     kBarRed(1, 0, 0, 1);
const Color     kBarYellow(1, 235.0f / 255, 4.0f / 255, 1);

// The HUD's frame-rate meter; no meter or no reading yet counts as fast.
float MeteredFps() {
    const HUDFPS* meter = HUDFPS::instance.get();
    // Infinity counts as above kSlowFps, so LaunchTracer uses its full-speed values and never
    // divides by a zero rate.
    return meter && meter->fps > 0 ? meter->fps : std::numeric_limits<float>::infinity();
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

// --- Aim and turn

float Pitch(Vector3 from, Vector3 to) {
    const float d = Vec3::Distance(from, to);
    if (d <= 0) return 0;
    // The clamp keeps rounding from pushing the ratio past 1, where asin gives NaN. A player 3 m
    // lower at 5 m distance gives about -36.9 degrees.
    return std::asin(std::clamp((to.y - from.y) / d, -1.0f, 1.0f)) * kPitchFactor;
}

int WantedAim(float distance, float pitch) {
    // Both tests must hold: at 5 m a pitch of -36.9 aims down, at 1.5 m the same pitch stays
    // level.
    return distance > kAimDownReach && pitch < kAimDownPitch ? kAimDown : kAimLevel;
}

int AimToWrite(int current, int wanted) {
    // -1 means nothing to write, because the animator is already in the wanted state or in the one
    // just before it. For wanted 21, a current 20 or 21 gives -1, and 11 gives 20.
    return current == wanted || current == wanted - 1 ? -1 : wanted - 1;
}

// The heading is taken as a signed angle before it is clamped, so a player on the left side of a
// narrow view turns the brain to its left limit, not round to its right one.
float ClampedYaw(Vector3 from, Vector3 to, float viewAngle) {
    const Vector3 dir  = Flat(to - from);
    const float   yaw  = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;  // -180 .. 180
    const float   half = std::abs(viewAngle / 2);
    // The yaw is measured from the world's z axis, not from the brain's forward, so the limits are
    // fixed in the world. A view of 90 degrees turns a heading of -100 into -45.
    return std::clamp(yaw, -half, half);
}

Quaternion TurnToward(Quaternion current, float yaw, float rotationSpeed, float dt) {
    // The lerp covers a share of the remaining turn, 0.06 at speed 3 and 0.02 s. The cap makes a
    // long frame end on the target instead of passing it.
    return Quat::Lerp(current, Quat::Euler(0, yaw, 0), std::min(rotationSpeed * dt, 1.0f));
}

bool CanSee(const Transform& brain, Vector3 eye, Vector3 player, float viewAngle, int sightMask) {
    if (Physics::Linecast(eye, player, sightMask)) return false;
    // The vector runs from the player to the brain, so a player straight ahead gives 180 degrees,
    // not 0. A view of 90 needs more than 135, which is within 45 degrees of forward.
    return Vec3::Angle(brain.forward(), brain.position() - player) > (360 - viewAngle) / 2;
}

bool InLineOfFire(const Transform& brain, Vector3 player, float viewAngle) {
    float a = Vec3::Angle(brain.forward(), brain.position() - player);
    if (a > 360 - viewAngle / 2) a -= 360;
    return -viewAngle / 2 < a && a < viewAngle / 2;
}

// --- The shot

float SpreadHalfWidth(float width, float accuracy) {
    const float a = std::max(accuracy, kMinAccuracy) / 100;
    // This equals width / 2 divided by the accuracy share: a 1.5 m target gives 0.75 m at 100 %
    // and 1.5 m at 50 %. The floor on accuracy prevents a division by zero.
    return width / 2 + (width / a - width) / 2;
}

float ShotDamage(float damage, float damageX, float distance, float shootRange) {
    if (shootRange <= 0) return damage;
    // The bonus shrinks linearly with distance: damage 10 with damageX 15 gives 11.5 at the
    // muzzle, 10.75 at half range and 10 at full range.
    return damage * ((1 - distance / shootRange) * damageX / 100 + 1);
}

void DeliverHit(const RaycastHit& hit, float shotDamage, Vector3 targetDir, float force) {
    // The push scales with the length of targetDir, which is not normalised here. At a 0.02 s
    // physics step the divisor is 2.
    if (hit.rigidbody)
        hit.rigidbody->AddForceAtPosition(force * targetDir / (Time::fixedDeltaTime() * 100),
                                          hit.point);
    const Ref<GameObject> obj = hit.collider->gameObject();
    switch (obj->layer) {
        case kFallingProps:
            if (auto prop = obj->GetComponent<AppleFall>()) prop->ApplyDamage(shotDamage);
            break;
        case kMissionObject: {
            const Ref<Transform> parent = obj->transform()->parent();
            auto bomb = parent ? parent->GetComponent<BombScript>() : Ref<BombScript>();
            if (obj->CompareTag("C4") && bomb) {
                bomb->activated  = true;
                bomb->timerValue = -1;
            }
            break;
        }
        case kPlayerBody:
        case kLeanCollider:
            // The two components are tested independently, so an object carrying both passes the
            // damage to both.
            if (auto vitals = obj->GetComponent<FPSPlayer>())
                vitals->ApplyDamage(shotDamage, false);
            if (auto lean = obj->GetComponent<LeanColliderDamage>()) lean->ApplyDamage(shotDamage);
            break;
        case kProps:
            if (auto barrel = obj->GetComponent<BreakableObject>())
                barrel->ApplyDamage(shotDamage);
            else if (auto explosive = obj->GetComponent<ExplosiveObject>())
                explosive->ApplyDamage(shotDamage);
            else if (auto mine = obj->GetComponent<MineExplosion>())
                mine->ApplyDamage(shotDamage);
            break;
        default:
            break;
    }
}

void LaunchTracer(Vector3 from, Vector3 to) {
    auto                  pool   = BulletTrailManager::instance;
    const Ref<GameObject> tracer = pool ? pool->GetBulletFromPool() : Ref<GameObject>();
    // A missing pool also ends here, so pool can be used below without another test.
    if (!tracer) return;
    tracer->transform()->SetPosition(from);
    tracer->transform()->SetRotation(Quat::identity());
    tracer->transform()->LookAt(to);
    const float fps = MeteredFps();
    if (auto trail = tracer->GetComponent<TrailRenderer>())
        trail->time = fps < kSlowFps ? 1 / fps : 0.025f;
    if (auto body = tracer->GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        // The tracer covers its path in about 1 / k seconds: 0.2 s at full speed, or eight frames
        // at a low rate, such as 0.4 s at 20 fps. Both formulas meet at 40 fps with k = 5.
        const float   k   = fps > kSlowFps ? 5 : fps * 0.125f;
        const Vector3 lift(Random::Range(-0.25f, 0.25f), Random::Range(0.7f, 0.8f), 0);
        body->SetVelocity(k * (to - from + lift));
    }
    pool->ReturnBulletToPool(tracer, kTracerHold);
}

void LightDamageRing(const Transform& player, Vector3 shooter) {
    auto ring = CanvasBloodEffects::instance;
    if (!ring) return;
    // Both directions are flattened so height differences do not alter the angle; 0 is straight
    // ahead and the sign tells the sides apart.
    ring->EnableIndicator(
        Vec3::SignedAngle(Flat(player.forward()), Flat(shooter - player.position()), Vec3::up));
}

// --- Health

void ShowHealth(const Ref<Image>& bar, float hitPoints, float maxHealth) {
    if (!bar) return;
    const float fill = maxHealth > 0 ? hitPoints / maxHealth : 0;
    bar->SetFillAmount(fill);
    // Exactly half is already red: 100 of 200 shows red, 101 yellow.
    bar->color = fill > 0.5f ? kBarYellow : kBarRed;
}

bool CountsAsHeadHit(bool isHeadShot) {
    // A knife hit never counts as a head hit, even when it struck the head.
    return isHeadShot && GameState::GetInstance().currentWeapon != GameState::AllGuns::Knife;
}

// --- The kill

void ScoreKill(int headHits, int bodyHits, float secondsToKill, float distance,
               bool longShotAchievements) {
    auto       stats  = GameStatisticsManager::instance;
    // The record must be compared before the scoring call, which raises it to this distance;
    // afterwards the test could never succeed.
    const bool longer = stats && distance > stats->longestShotDistanceCurrentLevel;
    enemies::ScoreKill(headHits, bodyHits, secondsToKill, distance);
    if (longer && longShotAchievements)
        Achievements::AchievementsManager::GetInstance().UpdateLongestDistanceShot(distance);
}

void AlertSoldiersOfDeath(Vector3 at) {
    // Roster returns its own vector, so soldiers joining or leaving the roster during an alert do
    // not disturb this loop. Each soldier is measured against its own deathRange.
    for (const Ref<EnemyAI>& soldier : EnemyAI::Roster())
        if (soldier->enemyState != EnemyAI::EnemyState::Attack &&
            Vec3::Distance(soldier->transform()->position(), at) < soldier->deathRange)
            soldier->LookingAround();
}

void CountForMission() {
    // Call this once per kill, since every call raises all three counters.
    GUI_Controller::KilledAnimals += 1;
    GUIManagerInGame::KilledAnimals += 1;
    GameController::waveIndexCounter += 1;
}

void PlayDeathSound(const std::string& clip, Vector3 at) {
    if (clip.empty() || !player::SoundFxOn()) return;
    AudioSource::PlayClipAtPoint(AudioClip::Load(clip), at);
}

// The bones' colliders are triggers while the brain lives, so they never push the car it rides
// or stop shots at its hit box; the fallen body is solid.
void MakeRagdoll(GameObject& body) {
    for (const Ref<Rigidbody>& part : body.GetComponentsInChildren<Rigidbody>(true)) {
        part->isKinematic = false;
        // Only colliders on the same object as a rigid body turn solid; others keep their trigger
        // setting.
        for (const Ref<Collider>& bone : part->gameObject()->GetComponents<Collider>())
            bone->isTrigger = false;
    }
}

Ref<Transform> DeadBodies(const Component& owner) {
    if (Ref<GameObject> bodies = GameObject::FindWithTag("DeadBodies")) return bodies->transform();
    Log::Warning("{} on '{}': no object tagged \"DeadBodies\"; the body stays at the scene root",
                 owner.TypeName(), owner.name());
    return {};
}

std::vector<Ref<Behaviour>> CaptureScripts(const Component& owner) {
    std::vector<Ref<Behaviour>> scripts;
    // The search starts at the owner's own object, so the calling brain is in the list too if it
    // is a Behaviour.
    for (const Ref<Behaviour>& b : owner.gameObject()->GetComponentsInChildren<Behaviour>(true))
        if (!dynamic_cast<const Collider*>(b.get()) && !dynamic_cast<const Rigidbody*>(b.get()) &&
            !dynamic_cast<const Renderer*>(b.get()) &&
            !dynamic_cast<const ParticleSystem*>(b.get()))
            scripts.push_back(b);
    return scripts;
}

}  // namespace marksman
