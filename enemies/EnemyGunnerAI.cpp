// EnemyGunnerAI: set-up, the frame step (aim, turn, attack and idle), the shot cycle, the hits,
// the kill's statistics and the death.

#include "enemies/EnemyGunnerAI.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/EnemyAI.h"
#include "enemies/FadeOut.h"
#include "enemies/MarksmanShared.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/PlayerShared.h"

namespace {

using M = GameState::AllMissions;

constexpr float kDieDelay = 0.25f;  // s from the killing hit to the death

// The missions whose soldiers a gunner's shot cycle sends to attack: at its first cycle only, or
// at every one.
struct AlertRow {
    M    mission;
    bool firstCycleOnly;
};
constexpr AlertRow kAlertRows[] = {
    {M::k_PathwayToTunnel_Part1, true},
    {M::k_PathwayToTunnel_Part2, false},
};

}  // namespace

EnemyGunnerAI::EnemyGunnerAI()                     = default;
EnemyGunnerAI::EnemyGunnerAI(const EnemyGunnerAI&) = default;
EnemyGunnerAI::~EnemyGunnerAI()                    = default;

// --- Set-up

void EnemyGunnerAI::Start() {
    upLimit                = viewAngle / 2;
    downLimit              = -viewAngle / 2;
    scripts                = marksman::CaptureScripts(*this);
    Ref<GameObject> camera = GameObject::FindWithTag("MainCamera");
    Ref<CameraKick> kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (kick && kick->playerObj)
        target = kick->playerObj->transform();
    else
        Log::Warning("EnemyGunnerAI on '{}': no player named by the main camera; it stays idle",
                     name());
    searchMask = marksman::kSightMask;
    enemyState = EnemyState::Idle;
    HideMuzzle();
}

// --- Frame step

void EnemyGunnerAI::Update() {
    if (!PlayerAlive()) {
        enemyState = EnemyState::Idle;
        return IdleStep();
    }
    switch (enemyState) {
        case EnemyState::Dead:
            StopSound();
            HideMuzzle();
            break;
        case EnemyState::Attack:
            AttackStep();
            break;
        case EnemyState::Idle:
            IdleStep();
            break;
    }
}

bool EnemyGunnerAI::PlayerAlive() const {
    if (!target) return false;
    auto vitals = target->GetComponent<FPSPlayer>();
    return !vitals || vitals->hitPoints >= 1;
}

void EnemyGunnerAI::AttackStep() {
    const Vector3 player = target->position();
    if (Vec3::Distance(transform()->position(), player) >= shootRange || !CanSeeTarget()) {
        SetAimState(marksman::kAimIdle);
        enemyState = EnemyState::Idle;
        return HideMuzzle();
    }
    const Vector3 point = shootPointObject ? shootPointObject->position() : transform()->position();
    distanceFromPlayer  = Vec3::Distance(point, player);
    Aim(distanceFromPlayer);
    Turn();
    if (isShooting) return;
    StartCoroutine(StartShooting());
    AlertSoldiers();
}

void EnemyGunnerAI::Aim(float d) {
    const Vector3 point = shootPointObject ? shootPointObject->position() : transform()->position();
    const int     write = marksman::AimToWrite(
            AimState(), marksman::WantedAim(d, marksman::Pitch(point, target->position())));
    if (write >= 0) SetAimState(write);
}

void EnemyGunnerAI::Turn() {
    const float yaw = marksman::ClampedYaw(transform()->position(), target->position(), viewAngle);
    transform()->SetRotation(
        marksman::TurnToward(transform()->rotation(), yaw, rotationSpeed, Time::deltaTime()));
}

// Every calm soldier within the action range attacks.
void EnemyGunnerAI::AlertSoldiers() {
    const M current = mission::CurrentMission();
    for (const AlertRow& row : kAlertRows) {
        if (row.mission != current || (row.firstCycleOnly && alertOthers)) continue;
        alertOthers         = true;
        const auto    game  = GameController::instance;
        const float   range = game ? game->actionRange : 0;
        const Vector3 here  = transform()->position();
        for (const Ref<EnemyAI>& soldier : EnemyAI::Roster())
            if (soldier->enemyState != EnemyAI::EnemyState::Attack &&
                Vec3::Distance(soldier->transform()->position(), here) < range)
                soldier->GoToAttack();
    }
}

void EnemyGunnerAI::IdleStep() {
    StopSound();
    if (!target) return;
    const Vector3 player = target->position();
    auto          vitals = target->GetComponent<FPSPlayer>();
    if (Vec3::Distance(transform()->position(), player) < shootRange && CanSeeTarget() &&
        (!vitals || vitals->hitPoints > 1)) {
        SetAimState(marksman::kStartAimLeft);
        enemyState = EnemyState::Attack;
        if (muzzle) muzzle->SetActive(true);
    }
}

bool EnemyGunnerAI::CanSeeTarget() {
    if (!target) return false;
    const Vector3 eye = shootPointObject ? shootPointObject->position() : transform()->position();
    return marksman::CanSee(*transform(), eye, target->position(), viewAngle, searchMask);
}

bool EnemyGunnerAI::PlayerInLineOfFire() {
    return target && marksman::InLineOfFire(*transform(), target->position(), viewAngle);
}

void EnemyGunnerAI::HideMuzzle() {
    if (muzzle) muzzle->SetActive(false);
}

void EnemyGunnerAI::StopSound() {
    if (auto source = GetComponent<AudioSource>()) source->Stop();
}

void EnemyGunnerAI::SetAimState(int value) {
    if (animator) animator->SetInteger("state", value);
}

int EnemyGunnerAI::AimState() const {
    return animator ? animator->GetInteger("state") : marksman::kAimIdle;
}

// --- The shot cycle

Routine EnemyGunnerAI::StartShooting() {
    isShooting = true;
    FireShot();
    co_await WaitForSeconds{fireRate};
    isShooting = false;
    if (target) marksman::LightDamageRing(*target, transform()->position());
}

// The ray runs parallel to the true line of fire, shifted sideways by the spread.
void EnemyGunnerAI::FireShot() {
    if (!target) return;
    if (auto box = target->GetComponent<BoxCollider>()) targetWidth = box->size.x;
    inAccuracyFactor     = marksman::SpreadHalfWidth(targetWidth, accuracy);
    inAccuracyFactorRand = Random::Range(-inAccuracyFactor, inAccuracyFactor);
    inAccuracy           = Vector3(inAccuracyFactorRand, 0, 0);

    const Vector3 player = target->position();
    if (shootPointObject) {
        const float y = shootPointObject->localPosition().y;
        shootPointObject->SetLocalPosition({0, y, 0});
        targetDir = player - shootPointObject->position();
        shootPointObject->SetLocalPosition({inAccuracyFactorRand, y, 0});
        rayOrigin = shootPointObject->position();
    } else {
        targetDir = player - transform()->position();
        rayOrigin = transform()->position() + transform()->right() * inAccuracyFactorRand;
    }

    RaycastHit hit;
    if (Physics::Raycast(rayOrigin, targetDir, hit, shootRange, marksman::kShotMask))
        marksman::DeliverHit(hit,
                             marksman::ShotDamage(damage, damageX, distanceFromPlayer, shootRange),
                             targetDir, force);
    PlayShotSound();
    const Vector3 from = shootPointObject ? shootPointObject->position() : rayOrigin;
    marksman::LaunchTracer(from, player);
}

void EnemyGunnerAI::PlayShotSound() {
    auto source = GetComponent<AudioSource>();
    if (!source) return;
    source->SetClip(AudioClip::Load(firesnd));
    if (player::SoundFxOn() && !source->isPlaying()) source->Play();
}

// --- Hits

void EnemyGunnerAI::ApplyDamage(float damageIn, Vector3, Vector3, bool isHeadShot) {
    if (healthBar) healthBar->SetActive(true);
    if (hitPoints <= 0 || dead) return;
    hitPoints = std::max(hitPoints - damageIn, 0.0f);
    marksman::ShowHealth(healthBarImage, hitPoints, maxHealth);
    if (marksman::CountsAsHeadHit(isHeadShot))
        ++hitHeadShotCount;
    else
        ++hitBodyShotCount;
    if (startTime < 0) startTime = Time::time();
    if (hitPoints > 0) return;

    timeTakenToKillFromFirstHit = Time::time() - startTime;
    dead                        = true;
    DieStats();
    Invoke("Die", kDieDelay);
    if (!mission::IsMission({M::k_CompoundDay_Gunners})) return;
    auto objectives = ObjectivesManager::instance;
    if (!objectives) {
        Log::Warning("EnemyGunnerAI on '{}': no ObjectivesManager; the dead gunner is not counted",
                     name());
        return;
    }
    const int died = ++objectives->gunnersDied;
    objectives->ShowNotificiationAlert(
        "Dead Gunners", " " + std::to_string(died) + "/" + std::to_string(objectives->gunners), 0);
    if (died == objectives->gunners) objectives->ObjectiveCompleted(0);
}

void EnemyGunnerAI::DieStats() {
    const float d = target ? Vec3::Distance(transform()->position(), target->position()) : 0;
    marksman::ScoreKill(hitHeadShotCount, hitBodyShotCount, timeTakenToKillFromFirstHit, d, true);
}

// --- The death

void EnemyGunnerAI::Die() {
    if (died_) return;
    died_            = true;
    const Vector3 at = transform()->position();
    marksman::PlayDeathSound(dieSound, at);
    marksman::AlertSoldiersOfDeath(at);
    marksman::CountForMission();

    if (animator) animator->SetEnabled(false);
    marksman::MakeRagdoll(*gameObject());
    for (const Ref<Behaviour>& script : scripts) {
        if (!script) continue;
        const Ref<GameObject> obj = script->gameObject();
        if (obj->CompareTag("EnemyGunner")) continue;
        auto fade = dynamic_cast<FadeOut*>(script.get());
        if (fade && obj->GetComponentInChildren<SkinnedMeshRenderer>(true))
            fade->EnableFading();
        else
            script->SetEnabled(false);
    }

    if (gunnerBody) gunnerBody->SetParent(marksman::DeadBodies(*this));
    if (gunBody) gunBody->SetParent({});
    if (gunStandBody) gunStandBody->SetParent({});
    HideMuzzle();
    enemyState                = EnemyState::Dead;
    const Ref<Transform> root = transform()->parent();
    Destroy(root ? root->gameObject() : gameObject());
}

REGISTER_COMPONENT(EnemyGunnerAI) {
    using G = EnemyGunnerAI;
    type.Field("shootRange", &G::shootRange)
        .Field("rotationSpeed", &G::rotationSpeed)
        .Field("target", &G::target)
        .Field("shootPointObject", &G::shootPointObject)
        .Field("animator", &G::animator)
        .Field("viewAngle", &G::viewAngle)
        .Field("searchMask", &G::searchMask)
        .Field("muzzle", &G::muzzle)
        .Field("fireRate", &G::fireRate)
        .Field("damage", &G::damage)
        .Field("force", &G::force)
        .Field("firesnd", &G::firesnd)
        .Field("fireSndRandPitch", &G::fireSndRandPitch)
        .Field("hitPoints", &G::hitPoints)
        .Field("dieSound", &G::dieSound)
        .Field("bodyStayTime", &G::bodyStayTime)
        .Field("healthBar", &G::healthBar)
        .Field("healthBarImage", &G::healthBarImage)
        .Field("maxHealth", &G::maxHealth)
        .Field("gunnerBody", &G::gunnerBody)
        .Field("gunStandBody", &G::gunStandBody)
        .Field("gunBody", &G::gunBody)
        .Field("accuracy", &G::accuracy)
        .Field("damageX", &G::damageX)
        .Field("targetWidth", &G::targetWidth)
        .Field("enemyState", &G::enemyState)
        .Field("alertOthers", &G::alertOthers)
        .Field("dead", &G::dead)
        .Method("Die", &G::Die)
        .Method("DieStats", &G::DieStats)
        .Method("StartShooting", &G::StartShooting);
}
