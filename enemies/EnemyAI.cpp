// EnemyAI: set-up, the frame step (attack range, reachability, the bomber's HUD warning), sight,
// hearing and grenade detection, the alerts, and the turning and walking moves.

#include "enemies/EnemyAI.h"

#include <fmt/format.h>

#include <cmath>

#include "core/GameState.h"
#include "enemies/AutoWayPoint.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NPCAttack.h"
#include "enemies/SoldierSenses.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/GrenadeThrow.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr int   kPlayerLayer     = 11;
constexpr float kRangeTimesMax   = 10;    // attackRange never exceeds ten times its start
constexpr float kBomberWarnRange = 17;    // m: a bomber this near shows the range warning
constexpr float kTurnRadius      = 0.1f;  // m: nearer offsets do not turn the soldier
constexpr float kArrivedRadius   = 0.5f;  // m: MoveTowards is there

}  // namespace

EnemyAI::EnemyAI()               = default;
EnemyAI::EnemyAI(const EnemyAI&) = default;
EnemyAI::~EnemyAI()              = default;

void EnemyAI::GrenadeConfig::SetGrenadeConfig(bool enabled, float throwT, float throwDActivate,
                                              float throwDDeActivate, float damageR, float dMG) {
    grenadeEnabled          = enabled;
    throwTime               = throwT;
    throwDistanceActivate   = throwDActivate;
    throwDistanceDeActivate = throwDDeActivate;
    damageRadius            = damageR;
    DMG                     = dMG;
}

void EnemyAI::GrenadeConfig::DescribeFields(RecordBuilder<GrenadeConfig>& r) {
    r.Field("grenadeEnabled", &GrenadeConfig::grenadeEnabled)
        .Field("throwTime", &GrenadeConfig::throwTime)
        .Field("throwDistanceActivate", &GrenadeConfig::throwDistanceActivate)
        .Field("throwDistanceDeActivate", &GrenadeConfig::throwDistanceDeActivate)
        .Field("damageRadius", &GrenadeConfig::damageRadius)
        .Field("DMG", &GrenadeConfig::DMG);
}

// --- Set-up

void EnemyAI::Start() {
    lastGrenadeTime = 0;
    // The group is the parent object of the first waypoint; a waypoint without a parent leaves no
    // group, and DestroyWaypoint then does nothing.
    if (firstWayPoint) {
        Ref<Transform> group = firstWayPoint->transform()->parent();
        waypointgroup        = group ? group->gameObject() : Ref<GameObject>();
    }
    timeout = 3;
    // With a chance of 0.25, a draw of 0.6 removes the soldier and a draw of 0.1 keeps it. The
    // draw comes before the coroutines start and before the player is looked up.
    if (Random::value() > randomSpawnChance) {
        Destroy(gameObject());
        SetEnabled(false);  // no frame step before it goes
        return;
    }

    searchMask = soldier::kSightBlockers;
    if (!objectWithAnims) objectWithAnims = GetComponent<Animator>();
    enemyState = EnemyState::Idle;

    FindPlayer();
    controller = GetComponent<CharacterController>();
    agent      = GetComponent<NavMeshAgent>();
    if (agent) {
        // Only a first value: CanSeeTarget sets the stopping distance anew at every check.
        agent->stoppingDistance = dontComeCloserRange;
        agent->speed            = runSpeed;
    }
    if (!Weapon())
        Log::Warning("EnemyAI on '{}': no NPCAttack; it sees from its own position", name());
    if (!Damage()) Log::Warning("EnemyAI on '{}': no CharacterDamage; it cannot die", name());

    attackRangeAmt = attackRange;
    // The whole metres become the floor: a start of 15.7 gives a minimum of 15 and a maximum of
    // 150, so the range settles at 15, not at 15.7.
    minAttackRange = static_cast<int>(attackRange);
    maxAttackRange = static_cast<int>(kRangeTimesMax) * minAttackRange;

    // A target set beforehand wins; the player's rig is only the default, and only for soldiers
    // with targetPlayer.
    if (!target && playerObj && targetPlayer) target = playerObj->transform();

    if (!doPatrol || isStaticEnemy) {
        enemyState = EnemyState::Idle;
        StartCoroutine(StandWatch());
        SetAnimState(-1);
    } else {
        // Waypoint, walk and state are in place before Patrol starts, so the coroutine begins with
        // them.
        curWayPoint = firstWayPoint;
        SetRandomWalk();
        enemyState = EnemyState::Patrol;
        StartCoroutine(Patrol());
    }

    // Against other targets these 12 m replace the preset's ranges. The agent was given the old
    // distance above and takes the new one at the first check that sees the target.
    // GrenadeDetected uses dontComeCloserRange as its radius, so it changes as well.
    if (targetTag != "Player") {
        dontComeCloserRange = 12;
        shootRange          = 12;
    }
    if (objectWithAnims) objectWithAnims->SetBool("isStatic", isStaticEnemy);

    path       = {};
    updatePath = {};
    // Seeds the fallback position before a path has been tested; without a target the field keeps
    // its value.
    TargetPosition(lastValidPostion);
    grenadeThrowScript = GetComponent<GrenadeThrow>();
}

// The player through the main camera: its rig and the weapon holder under CameraKick.weaponObj.
void EnemyAI::FindPlayer() {
    soldier::FindPlayer(playerObj, PlayerWeaponsComponent);
}

void EnemyAI::OnDisable() {
    // With the handle dropped, TrackReachability and CanSeeTarget skip their agent steps.
    agent = nullptr;
    LeaveRoster();
}

// --- Frame step

void EnemyAI::Update() {
    // None of the three steps writes a value that another one reads, so their order is free.
    DecayAttackRange();
    TrackReachability();
    WarnOfBomber();
}

// Every enlargement (hearing, hits, looking around, alarms) drains back to the starting range at
// 2 m/s while calm and 1 m/s otherwise, within [start, 10 x start].
void EnemyAI::DecayAttackRange() {
    // A range raised from 20 to 30 is back at 20 after 5 s of calm, or after 10 s of attacking.
    if (attackRange > static_cast<float>(minAttackRange)) {
        const bool calm = enemyState == EnemyState::Idle || enemyState == EnemyState::LookAround ||
                          enemyState == EnemyState::Patrol;
        attackRange -= (calm ? 2 : 1) * Time::deltaTime();
    }
    // Catches the last step, which can undershoot the minimum (20.01 less 0.03 becomes 20 again),
    // and cuts enlargements above the maximum, which other methods add without checking.
    attackRange = Mathf::Clamp(attackRange, static_cast<float>(minAttackRange),
                               static_cast<float>(maxAttackRange));
}

void EnemyAI::TrackReachability() {
    Vector3 goal;
    if (!agent || !agent->IsActiveAndEnabled() || !TargetPosition(goal)) return;
    // A partial or invalid path leaves the previous position standing, so lastValidPostion stays a
    // place that could be reached when it was tested. The path is computed anew each frame.
    if (agent->CalculatePathStatus(goal) == NavMeshPathStatus::PathComplete)
        lastValidPostion = goal;
}

void EnemyAI::WarnOfBomber() {
    Vector3 goal;
    if (!isSuicideBomber || !TargetPosition(goal)) return;
    Ref<GUIManagerInGame> screens = GUIManagerInGame::instance;
    if (!screens) return;
    const float distance = Vec3::Distance(transform()->position(), goal);
    // A charging bomber warns at any distance, with the metres shown; at 10.5 m the text reads
    // 8.50m. The other states warn only inside kBomberWarnRange.
    if (enemyState == EnemyState::SuicideAttack) {
        screens->SetSuicideWarningTypeAttack(true);
        if (screens->suicideDistance)
            screens->suicideDistance->text = fmt::format("{:.2f}m", distance - 2);
    } else if (distance < kBomberWarnRange) {
        screens->SetSuicideWarningTypeAttack(false);
    } else {
        // A distant bomber leaves the HUD untouched, so it does not disturb the warning of another
        // one that is close.
        return;
    }
    screens->EnableSuicideWarning(true);
    // Nothing in this method hides the warning once the bomber is out of range; the delayed
    // switch-off, requested again in each warning frame, does that.
    screens->DisableWarningAfterDelay(1);
}

// --- Alerts and presets

void EnemyAI::GoToAttack() {
    // A bomber's charge outranks the alert; without this test, Attack would overwrite
    // SuicideAttack.
    if (enemyState == EnemyState::SuicideAttack) return;
    enemyState = EnemyState::Attack;
    StartCoroutine(AttackPlayer());
}

void EnemyAI::LookingAround() {
    // Soldiers already fighting or charging are not distracted. Unlike GoToAttack, this method
    // leaves enemyState alone and only starts the coroutine.
    if (enemyState == EnemyState::Attack || enemyState == EnemyState::SuicideAttack) return;
    StartCoroutine(LookAround());
}

void EnemyAI::SetTarget(const std::string& tag, bool enableAttack) {
    Ref<GameObject> found = GameObject::FindWithTag(tag);
    // An unknown tag changes nothing: the old target and its tag stay together, as TargetHealth
    // and TargetPlayerDead read them as a pair.
    if (!found) return;
    targetTag = tag;
    target    = found->transform();
    if (!enableAttack) return;
    enemyState = EnemyState::Attack;
    StartCoroutine(AttackPlayer());
}

// The group is found at start only when a first waypoint was set.
void EnemyAI::DestroyWaypoint() {
    // The whole group object goes, with all the waypoints below it, so soldiers that share a group
    // lose it together.
    if (waypointgroup) Destroy(waypointgroup);
}

void EnemyAI::StateNone() {
    SetAnimState(-1);
    // Cancels under the name registered below, so calls still pending under that name do not reset
    // the animation again.
    CancelInvoke("StateNone");
}

// --- Perception

bool EnemyAI::CanSeeTarget() {
    attackRangeAmt = attackRange;
    Vector3 goal;
    bool    seen = TargetPosition(goal);
    if (seen) {
        const Vector3 position = transform()->position();
        // Updated whenever there is a target, seen or not. targetAngle further down changes only
        // when the target is in range with a clear line, so after a failed check it can be older
        // than the distance.
        targetDistance         = Vec3::Distance(position, goal);
        Listen();
        // The range test comes first and spares the cast for distant targets. The line starts at
        // the muzzle, while distance and angle are measured from the soldier's own position.
        seen =
            targetDistance <= attackRangeAmt && !Physics::Linecast(ShootPoint(), goal, searchMask);
        if (seen) {
            // The angle of the soldier's facing to the line from the target: 180 straight ahead.
            targetAngle = Vec3::Angle(transform()->forward(), position - goal);
            // A viewAngle of 120 gives a limit of 120: a target 50 degrees off the facing measures
            // 130 and is seen, one 70 degrees off measures 110 and is not. The field thus spans 60
            // degrees to each side.
            seen        = targetAngle > (360 - viewAngle) / 2;
        }
    }
    // In sight, the agent keeps its fighting distance; otherwise, also without a target, it may
    // close in to 1 m.
    if (agent) agent->stoppingDistance = seen ? dontComeCloserRange : 1;
    return seen;
}

// The player's unsilenced shot, once per life; the larger range counts from the next check.
void EnemyAI::Listen() {
    if (heardPlayer || targetTag != "Player" || targetDistance >= listenRange) return;
    // Looks again when Start found no player, since the shot test needs the weapon holder.
    if (!playerObj) FindPlayer();
    if (!soldier::PlayerShotHeard(PlayerWeaponsComponent, WeaponBehaviorComponent)) return;
    // Without this flag each later check that hears a shot would multiply the range again, up to
    // the tenfold limit.
    heardPlayer = true;
    attackRange *= soldier::kHearingFactor;
}

bool EnemyAI::GrenadeDetected() {
    return soldier::GrenadeNear(transform()->position(), dontComeCloserRange);
}

Vector3 EnemyAI::ShootPoint() {
    return soldier::MuzzleOr(Weapon(), transform()->position());
}

bool EnemyAI::TargetPosition(Vector3& out) const {
    // out stays untouched on failure; Start relies on this when it passes lastValidPostion.
    if (!target) return false;
    out = target->position();
    return true;
}

// A target other than the player (a hostage, a protected object) has no health to read here.
Ref<FPSPlayer> EnemyAI::TargetHealth() const {
    return soldier::PlayerHealth(targetTag, target);
}

bool EnemyAI::TargetPlayerDead() const {
    return soldier::PlayerDead(targetTag, target);
}

bool EnemyAI::MissionFailed() const {
    return soldier::MissionFailed();
}

// --- Moves

void EnemyAI::FaceYaw(Vector3 offset, float t) {
    // The offset must have a direction. Both callers flatten it and return early when it is short,
    // so LookRotation gets no zero vector.
    const Quaternion turned = Quat::Slerp(transform()->rotation(), Quat::LookRotation(offset), t);
    // Only the yaw is kept, so the soldier stays upright whatever tilt the blend contains.
    transform()->SetEulerAngles(Vector3(0, Quat::EulerAngles(turned).y, 0));
}

void EnemyAI::RotateTowards(Vector3 position) {
    SetSpeed(0);
    Vector3 offset = position - transform()->position();
    offset.y       = 0;
    if (Vec3::Magnitude(offset) < kTurnRadius) return;
    // Ten times the turning rate of MoveTowards: with rotationSpeed 5 and a 0.02 s frame, t is 1
    // and the turn is complete at once, where walking gives 0.1, a tenth of the remaining angle.
    FaceYaw(offset, rotationSpeed * Time::deltaTime() * 10);
}

bool EnemyAI::MoveTowards(Vector3 position) {
    Vector3 offset = position - transform()->position();
    offset.y       = 0;
    // Height is ignored, so a point on another floor directly above or below counts as reached.
    // The caller repeats the call until it returns true.
    if (Vec3::Magnitude(offset) < kArrivedRadius) {
        SetSpeed(0);
        return true;
    }
    FaceYaw(offset, rotationSpeed * Time::deltaTime());
    const Vector3 forward = transform()->forward();
    // Speed follows the facing: full when looking at the goal, half at 60 degrees off, none from
    // 90 degrees on, where the soldier turns on the spot first.
    const float   s       = Mathf::Clamp01(Vec3::Dot(forward, Vec3::Normalize(offset)));
    // The argument is a velocity, without the frame time that scales the turn above.
    if (controller) controller->SimpleMove(forward * speedAmt * s);
    SetSpeed(s * speedAmt);
    return false;
}

void EnemyAI::SetSpeed(float speed) {
    // With walkSpeed 2, a speed of 2.5 switches to state 4, while 1.5 leaves the current animation
    // running. A charging bomber's animation is left alone.
    if (enemyState != EnemyState::SuicideAttack && speed > walkSpeed) SetAnimState(4);
}

// Loose bodies in the way are pushed aside; the player's never.
void EnemyAI::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // The missing body is tested first, as the next test reads it. A clearly downward move means
    // the soldier stands on the body, which is then not pushed.
    if (!hit.rigidbody || hit.rigidbody->isKinematic || !hit.gameObject ||
        hit.gameObject->layer == kPlayerLayer || hit.moveDirection.y < -0.3f)
        return;
    // The velocity is set, not added, so repeated contacts do not speed the body up; its vertical
    // motion is zeroed.
    hit.rigidbody->SetVelocity(
        Vector3(hit.moveDirection.x * pushPower, 0, hit.moveDirection.z * pushPower));
}

// --- Own components and the animator

Ref<CharacterDamage> EnemyAI::Damage() {
    // Looked up at first use and again whenever the handle tests false, so callers need not wait
    // for Start.
    if (!damage_) damage_ = GetComponent<CharacterDamage>();
    return damage_;
}

Ref<NPCAttack> EnemyAI::Weapon() {
    if (!weapon_) weapon_ = GetComponent<NPCAttack>();
    return weapon_;
}

// Without a damage component the soldier counts as alive.
bool EnemyAI::Alive() {
    Ref<CharacterDamage> damage = Damage();
    // Health below 1 counts as dead: 0.4 points left is not alive.
    return !damage || damage->hitPoints >= 1;
}

void EnemyAI::SetAnimState(int value) {
    if (objectWithAnims) objectWithAnims->SetInteger("state", value);
}

int EnemyAI::AnimState() const {
    // Without an animator this reports -1, the value that Start sets for a soldier on watch.
    return objectWithAnims ? objectWithAnims->GetInteger("state") : -1;
}

void EnemyAI::SetRandomWalk() {
    // The upper bound is exclusive, so this picks state 1 or 2.
    SetAnimState(Random::Range(1, 3));
}

REGISTER_COMPONENT(EnemyAI) {
    // The strings are the names under which fields and methods are looked up, so renaming a member
    // must leave its string alone; StateNone cancels itself by such a name.
    type.Field("target", &EnemyAI::target)
        .Field("targetTag", &EnemyAI::targetTag)
        .Field("targetPlayer", &EnemyAI::targetPlayer)
        .Field("objectWithAnims", &EnemyAI::objectWithAnims)
        .Field("randomSpawnChance", &EnemyAI::randomSpawnChance)
        .Field("walkSpeed", &EnemyAI::walkSpeed)
        .Field("runSpeed", &EnemyAI::runSpeed)
        .Field("rotationSpeed", &EnemyAI::rotationSpeed)
        .Field("pushPower", &EnemyAI::pushPower)
        .Field("shootAngle", &EnemyAI::shootAngle)
        .Field("delayShootTime", &EnemyAI::delayShootTime)
        .Field("pickNextWaypointDistance", &EnemyAI::pickNextWaypointDistance)
        .Field("attackRange", &EnemyAI::attackRange)
        .Field("listenRange", &EnemyAI::listenRange)
        .Field("shootRange", &EnemyAI::shootRange)
        .Field("dontComeCloserRange", &EnemyAI::dontComeCloserRange)
        .Field("deathRange", &EnemyAI::deathRange)
        .Field("viewAngle", &EnemyAI::viewAngle)
        .Field("shootDurationMin", &EnemyAI::shootDurationMin)
        .Field("shootDurationMax", &EnemyAI::shootDurationMax)
        .Field("doPatrol", &EnemyAI::doPatrol)
        .Field("walkOnPatrol", &EnemyAI::walkOnPatrol)
        .Field("patrolOnce", &EnemyAI::patrolOnce)
        .Field("firstWayPoint", &EnemyAI::firstWayPoint)
        .Field("isStaticEnemy", &EnemyAI::isStaticEnemy)
        .Field("isStealthMode", &EnemyAI::isStealthMode)
        .Field("isSuicideBomber", &EnemyAI::isSuicideBomber)
        .Field("suicideTimer", &EnemyAI::suicideTimer)
        .Field("grenadeConfig", &EnemyAI::grenadeConfig)
        .Field("enemyDifficulty", &EnemyAI::enemyDifficulty)
        .Field("enemyMarker", &EnemyAI::enemyMarker)
        .Method("GoToAttack", &EnemyAI::GoToAttack)
        .Method("LookingAround", &EnemyAI::LookingAround)
        .Method("DestroyWaypoint", &EnemyAI::DestroyWaypoint)
        .Method("StateNone", &EnemyAI::StateNone)
        .Method("StandWatch", &EnemyAI::StandWatch)
        .Method("Patrol", &EnemyAI::Patrol)
        .Method("LookAround", &EnemyAI::LookAround)
        .Method("AttackPlayer", &EnemyAI::AttackPlayer)
        .Method("Shoot", &EnemyAI::Shoot)
        .Method("SuicideAttack", &EnemyAI::SuicideAttack);
}
