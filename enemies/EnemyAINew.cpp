// EnemyAINew: set-up, the frame step (reachability, the failed mission, the state's logic), sight,
// hearing and grenade detection, targets, and the turning and stopping moves.

#include "enemies/EnemyAINew.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/BazookaFire.h"
#include "enemies/CarDamage.h"
#include "enemies/CoverParent.h"
#include "enemies/NPCAttack.h"
#include "enemies/SoldierSenses.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "hud/GUIManagerInGame.h"
#include "mission/TargetScript.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/GrenadeThrow.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kRaisedAim        = 0.5f;   // m above the player, the second sight line
constexpr float kTurnRadius       = 0.1f;   // m: nearer offsets do not turn the soldier
constexpr float kHoldAcceleration = 60;     // m/s^2 of the brake that stops the soldier
constexpr float kOtherTargetRange = 12;     // m of shooting and stopping at a non-player target
constexpr float kAimLowering      = 0.25f;  // m the chase point sits below the target
constexpr float kUnseenStopping   = 1;      // m, the agent's stopping distance while unseen

engine::detail::LiveList<EnemyAINew>& Enabled() {
    static engine::detail::LiveList<EnemyAINew> enabled;
    return enabled;
}

const int resetHook = EngineHooks::reset().Add([] { Enabled().Clear(); });

}  // namespace

EnemyAINew::EnemyAINew()                  = default;
EnemyAINew::EnemyAINew(const EnemyAINew&) = default;
EnemyAINew::~EnemyAINew()                 = default;

// --- Set-up

void EnemyAINew::Start() {
    lastGrenadeTime = 0;
    searchMask      = soldier::kSightBlockers;
    if (!objectWithAnims) objectWithAnims = GetComponent<Animator>();
    FindPlayer();
    agent = GetComponent<NavMeshAgent>();
    if (agent) {
        agent->stoppingDistance = dontComeCloserRange;
        agent->speed            = runSpeed;
    } else {
        Log::Warning("EnemyAINew on '{}': no NavMeshAgent; it fights where it stands", name());
    }
    if (!Weapon())
        Log::Warning("EnemyAINew on '{}': no NPCAttack; it sees from its own position", name());
    if (bazookaEnemy && !Launcher())
        Log::Warning("EnemyAINew on '{}': a bazooka soldier without BazookaFire fires nothing",
                     name());

    if (!target && playerObj && targetPlayer) {
        target = playerObj->transform();
    } else if (Ref<GameObject> found = GameObject::FindWithTag(targetTag)) {
        target = found->transform();
    }
    if (targetTag != "Player") {
        dontComeCloserRange = kOtherTargetRange;
        shootRange          = kOtherTargetRange;
    }
    aimTarget  = TargetPos();
    path       = {};
    updatePath = {};
    TargetPosition(lastValidPostion);
    grenadeThrowScript = GetComponent<GrenadeThrow>();
}

// The player through the main camera: its rig and the weapon holder under CameraKick.weaponObj.
void EnemyAINew::FindPlayer() {
    soldier::FindPlayer(playerObj, PlayerWeaponsComponent);
}

void EnemyAINew::OnEnable() {
    Enabled().Add(this);
}

void EnemyAINew::OnDisable() {
    agent = nullptr;
    Enabled().Remove(this);
}

std::vector<Ref<EnemyAINew>> EnemyAINew::Roster() {
    return Enabled().Items();
}

// --- Frame step

void EnemyAINew::Update() {
    if (dead) return;
    TrackReachability();
    HoldIfMissionFailed();
    RunLogic();
}

void EnemyAINew::TrackReachability() {
    Vector3 goal;
    if (!agent || !agent->IsActiveAndEnabled() || !TargetPosition(goal)) return;
    if (agent->CalculatePathStatus(goal) == NavMeshPathStatus::PathComplete)
        lastValidPostion = goal;
}

// The state's logic still runs after this.
void EnemyAINew::HoldIfMissionFailed() {
    if (!MissionFailed() || !agent) return;
    agent->speed        = 0;
    agent->acceleration = kHoldAcceleration;
}

void EnemyAINew::RunLogic() {
    switch (enemyState) {
        case EnemyState::Idle:
            return IdleLogic();
        case EnemyState::Attack:
            return AttackLogic();
        case EnemyState::CoverMove:
            return CoverMoveLogic();
        case EnemyState::Cover:
            return CoverLogic();
        case EnemyState::Shoot:
            return ShootLogic();
        case EnemyState::CoverShoot:
            return CoverShootLogic();
    }
}

// --- Perception

bool EnemyAINew::CanSeeTarget(bool lowerPos) {
    const float range = attackRange;  // before this test's hearing
    Vector3     goal;
    bool        seen = TargetPosition(goal);
    if (seen) {
        const Vector3 position = transform()->position();
        targetDistance         = Vec3::Distance(position, goal);
        Listen();
        seen = targetDistance <= range;
    }
    if (seen) {
        const Vector3 origin = lowerPos ? coverPosition : ShootPoint();
        const Vector3 raised = goal + Vector3(0, kRaisedAim, 0);
        if (!Physics::Linecast(origin, goal, searchMask.value))
            aimTarget = goal;
        else if (targetTag == "Player" && !Physics::Linecast(origin, raised, searchMask.value))
            aimTarget = raised;
        else
            seen = false;
    }
    if (seen) {
        // The angle of the soldier's facing to the line from the target: 180 straight ahead.
        targetAngle = Vec3::Angle(transform()->forward(), transform()->position() - goal);
        seen        = targetAngle > (360 - viewAngle) / 2;
    }
    if (agent) agent->stoppingDistance = seen ? dontComeCloserRange : kUnseenStopping;
    return seen;
}

// The player's unsilenced shot within listenRange. There is no once-only flag: every test made
// while the player keeps firing multiplies the range again, and nothing reduces it.
void EnemyAINew::Listen() {
    if (targetTag != "Player" || targetDistance >= listenRange) return;
    if (!playerObj) FindPlayer();
    if (!soldier::PlayerShotHeard(PlayerWeaponsComponent, WeaponBehaviorComponent)) return;
    attackRange *= soldier::kHearingFactor;
}

bool EnemyAINew::GrenadeDetected() {
    return soldier::GrenadeNear(transform()->position(), dontComeCloserRange);
}

Vector3 EnemyAINew::ShootPoint() {
    return soldier::MuzzleOr(Weapon(), transform()->position());
}

// --- Targets

void EnemyAINew::SetTarget(const std::string& tag, bool enableAttack) {
    Ref<GameObject> found = GameObject::FindWithTag(tag);
    if (!found) return;
    targetTag = tag;
    target    = found->transform();
    aimTarget = target->position();
    if (tag == "Target1") {
        if ((targetScript = found->GetComponent<TargetScript>())) {
            carDamageScript = nullptr;
        } else {
            carDamageScript = found->GetComponent<CarDamage>();
            targetScript    = nullptr;
        }
    }
    if (enableAttack) GoToAttack();
}

bool EnemyAINew::TargetPosition(Vector3& out) const {
    if (!target) return false;
    out = target->position();
    return true;
}

Vector3 EnemyAINew::TargetPos() const {
    Vector3 goal = transform()->position();
    TargetPosition(goal);
    return goal;
}

float EnemyAINew::DistanceToTarget() const {
    return Vec3::Distance(transform()->position(), TargetPos());
}

float EnemyAINew::CoverSeekRange() const {
    return shootRange * minCoverPercentage / 100;
}

// A target other than the player has no health of this kind to read.
Ref<FPSPlayer> EnemyAINew::TargetHealth() const {
    return soldier::PlayerHealth(targetTag, target);
}

bool EnemyAINew::TargetPlayerDead() const {
    return soldier::PlayerDead(targetTag, target);
}

// A target that has gone counts as gone; a "Target1" without TargetScript or CarDamage never
// does, and neither missing component is touched.
bool EnemyAINew::TargetGone() const {
    if (!target) return true;
    if (targetTag == "Player") return TargetPlayerDead();
    if (targetTag != "Target1") return false;
    if (targetScript) return targetScript->health < 1 || !targetScript->enabled();
    if (carDamageScript) return carDamageScript->Health <= 0;
    return false;
}

bool EnemyAINew::MissionFailed() const {
    return soldier::MissionFailed();
}

// --- Moves

void EnemyAINew::RotateTowards(Vector3 position) {
    Vector3 offset = position - transform()->position();
    offset.y       = 0;
    if (Vec3::Magnitude(offset) < kTurnRadius) return;
    const Quaternion turned = Quat::Slerp(transform()->rotation(), Quat::LookRotation(offset),
                                          rotationSpeed * Time::deltaTime() * 10);
    transform()->SetEulerAngles(Vector3(0, Quat::EulerAngles(turned).y, 0));
}

void EnemyAINew::Stop() {
    if (!agent) return;
    agent->acceleration = kHoldAcceleration;
    agent->speed        = 0;
}

void EnemyAINew::SetChasePoint(Vector3 point) {
    lastVisiblePlayerPosition = point;
    chaseFloor_               = point.y - kAimLowering;
}

// The chase point sits a little below the point it was taken from, lowered once per point taken:
// a point kept from frame to frame while no path reaches it would otherwise sink off the mesh.
void EnemyAINew::LowerChasePoint() {
    lastVisiblePlayerPosition.y = std::max(lastVisiblePlayerPosition.y - kAimLowering, chaseFloor_);
}

// --- Own components and the animator

Ref<NPCAttack> EnemyAINew::Weapon() {
    if (!weapon_) weapon_ = GetComponent<NPCAttack>();
    return weapon_;
}

Ref<BazookaFire> EnemyAINew::Launcher() {
    if (!launcher_) launcher_ = GetComponent<BazookaFire>();
    return launcher_;
}

void EnemyAINew::SetAnimState(int value) {
    if (objectWithAnims) objectWithAnims->SetInteger("state", value);
}

int EnemyAINew::AnimState() const {
    return objectWithAnims ? objectWithAnims->GetInteger("state") : -1;
}

REGISTER_COMPONENT(EnemyAINew) {
    using E = EnemyAINew;
    type.Field("bazookaEnemy", &E::bazookaEnemy)
        .Field("target", &E::target)
        .Field("targetTag", &E::targetTag)
        .Field("targetPlayer", &E::targetPlayer)
        .Field("objectWithAnims", &E::objectWithAnims)
        .Field("runSpeed", &E::runSpeed)
        .Field("rotationSpeed", &E::rotationSpeed)
        .Field("attackRange", &E::attackRange)
        .Field("listenRange", &E::listenRange)
        .Field("shootRange", &E::shootRange)
        .Field("dontComeCloserRange", &E::dontComeCloserRange)
        .Field("deathRange", &E::deathRange)
        .Field("viewAngle", &E::viewAngle)
        .Field("shootAngle", &E::shootAngle)
        .Field("shootDurationMin", &E::shootDurationMin)
        .Field("shootDurationMax", &E::shootDurationMax)
        .Field("minBurstsInCover", &E::minBurstsInCover)
        .Field("maxBurstsInCover", &E::maxBurstsInCover)
        .Field("coverTime", &E::coverTime)
        .Field("minCoverPercentage", &E::minCoverPercentage)
        .Field("canTakeCover", &E::canTakeCover)
        .Field("coverPoint", &E::coverPoint)
        .Field("delayShootTime", &E::delayShootTime)
        .Field("grenadeConfig", &E::grenadeConfig)
        .Field("bazookaTip", &E::bazookaTip)
        .Field("enemyMarker", &E::enemyMarker)
        .Method("GoToIdle", &E::GoToIdle)
        .Method("GoToAttack", &E::GoToAttack)
        .Method("GoToCoverMove", &E::GoToCoverMove)
        .Method("GoToCover", &E::GoToCover)
        .Method("GoToShoot", &E::GoToShoot)
        .Method("GoToCoverShoot", &E::GoToCoverShoot)
        .Method("DieStats", &E::DieStats);
}
