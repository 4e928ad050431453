// EnemySniperAI: set-up, the frame step, the shot cycle, the hits, the kill's statistics and the
// death. Where it differs from the gunner: the aim is kept while a shot animation plays, no
// soldiers are alerted, the shot waits a random share of fireRate and flashes for 0.1 s with a
// randomly pitched report, the longest shot advances no achievement, and at death the gun is
// hidden and the head's hit box removed.

#include "enemies/EnemySniperAI.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/CharacterDamageHead.h"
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
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/PlayerShared.h"

namespace {

using M = GameState::AllMissions;

constexpr float kDieDelay     = 0.25f;  // s from the killing hit to the death
constexpr float kFlashTime    = 0.1f;   // s the muzzle shows after a shot
constexpr float kShotVolume   = 0.9f;   // of the report, whatever the source's volume
constexpr float kMinVolume    = 0.01f;  // a silent source still plays the report at kShotVolume
const char*     kShotStates[] = {"OneShotNormal", "OneShotDown"};

}  // namespace

EnemySniperAI::EnemySniperAI()                     = default;
EnemySniperAI::EnemySniperAI(const EnemySniperAI&) = default;
EnemySniperAI::~EnemySniperAI()                    = default;

// --- Set-up

void EnemySniperAI::Start() {
    upLimit                = viewAngle / 2;
    downLimit              = -viewAngle / 2;
    scripts                = marksman::CaptureScripts(*this);
    Ref<GameObject> camera = GameObject::FindWithTag("MainCamera");
    Ref<CameraKick> kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (kick && kick->playerObj)
        target = kick->playerObj->transform();
    else
        Log::Warning("EnemySniperAI on '{}': no player named by the main camera; it stays idle",
                     name());
    searchMask = marksman::kSightMask;
    enemyState = EnemyState::Idle;
    HideMuzzle();
}

// --- Frame step

void EnemySniperAI::Update() {
    if (!PlayerAlive()) {
        enemyState = EnemyState::Idle;
        return IdleStep();
    }
    switch (enemyState) {
        case EnemyState::Dead:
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

bool EnemySniperAI::PlayerAlive() const {
    if (!target) return false;
    auto vitals = target->GetComponent<FPSPlayer>();
    return !vitals || vitals->hitPoints >= 1;
}

// Out of range or sight the aim value stays as it is.
void EnemySniperAI::AttackStep() {
    const Vector3 player = target->position();
    if (Vec3::Distance(transform()->position(), player) >= shootRange || !CanSeeTarget()) {
        enemyState = EnemyState::Idle;
        return HideMuzzle();
    }
    const Vector3 point = shootPointObject ? shootPointObject->position() : transform()->position();
    distanceFromPlayer  = Vec3::Distance(point, player);
    if (!ShotPlaying()) Aim(distanceFromPlayer);
    Turn();
    if (!isShooting) StartCoroutine(StartShooting());
}

bool EnemySniperAI::ShotPlaying() const {
    if (!animator) return false;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    return std::any_of(std::begin(kShotStates), std::end(kShotStates),
                       [&](const char* name) { return state.IsName(name); });
}

void EnemySniperAI::Aim(float d) {
    const Vector3 point = shootPointObject ? shootPointObject->position() : transform()->position();
    const int     write = marksman::AimToWrite(
            AimState(), marksman::WantedAim(d, marksman::Pitch(point, target->position())));
    if (write >= 0) SetAimState(write);
}

void EnemySniperAI::Turn() {
    const float yaw = marksman::ClampedYaw(transform()->position(), target->position(), viewAngle);
    transform()->SetRotation(
        marksman::TurnToward(transform()->rotation(), yaw, rotationSpeed, Time::deltaTime()));
}

// The report is left playing; the muzzle stays hidden until a shot.
void EnemySniperAI::IdleStep() {
    if (!target) return;
    const Vector3 player = target->position();
    auto          vitals = target->GetComponent<FPSPlayer>();
    if (Vec3::Distance(transform()->position(), player) < shootRange && CanSeeTarget() &&
        (!vitals || vitals->hitPoints > 1)) {
        SetAimState(marksman::kStartAimLeft);
        enemyState = EnemyState::Attack;
    }
}

bool EnemySniperAI::CanSeeTarget() {
    if (!target) return false;
    const Vector3 eye = shootPointObject ? shootPointObject->position() : transform()->position();
    return marksman::CanSee(*transform(), eye, target->position(), viewAngle, searchMask);
}

bool EnemySniperAI::PlayerInLineOfFire() {
    return target && marksman::InLineOfFire(*transform(), target->position(), viewAngle);
}

void EnemySniperAI::HideMuzzle() {
    if (muzzle) muzzle->SetActive(false);
}

void EnemySniperAI::SetAimState(int value) {
    if (animator) animator->SetInteger("state", value);
}

int EnemySniperAI::AimState() const {
    return animator ? animator->GetInteger("state") : marksman::kAimIdle;
}

// --- The shot cycle: fireRate x (0.5 to 1.5) + 0.1 s

Routine EnemySniperAI::StartShooting() {
    isShooting = true;
    co_await WaitForSeconds{fireRate + Random::Range(-fireRate / 2, fireRate / 2)};
    if (animator) animator->SetTrigger("shoot");
    FireShot();
    if (shootPointObject)
        shootPointObject->SetLocalPosition({0, shootPointObject->localPosition().y, 0});
    if (muzzle) muzzle->SetActive(true);
    co_await WaitForSeconds{kFlashTime};
    HideMuzzle();
    isShooting = false;
    if (target) marksman::LightDamageRing(*target, transform()->position());
}

void EnemySniperAI::FireShot() {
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

void EnemySniperAI::PlayShotSound() {
    auto source = GetComponent<AudioSource>();
    if (!source) return;
    const Ref<AudioClip> clip = AudioClip::Load(firesnd);
    source->SetClip(clip);
    source->pitch = Random::Range(fireSndRandPitch, 1.0f);
    if (clip && player::SoundFxOn())
        source->PlayOneShot(clip, kShotVolume / std::max(source->volume, kMinVolume));
}

// --- Hits

void EnemySniperAI::ApplyDamage(float damageIn, Vector3, Vector3, bool isHeadShot) {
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
    if (!mission::IsMission({M::k_SeaPortEnemySnipers})) return;
    auto objectives = ObjectivesManager::instance;
    if (!objectives) {
        Log::Warning("EnemySniperAI on '{}': no ObjectivesManager; the dead sniper is not counted",
                     name());
        return;
    }
    const int died = ++objectives->snipersDied;
    objectives->ShowNotificiationAlert(
        "Snipers Killed", " " + std::to_string(died) + "/" + std::to_string(objectives->snipers),
        0);
    if (died == objectives->snipers) objectives->ObjectiveCompleted(0);
}

void EnemySniperAI::DieStats() {
    const float d = target ? Vec3::Distance(transform()->position(), target->position()) : 0;
    marksman::ScoreKill(hitHeadShotCount, hitBodyShotCount, timeTakenToKillFromFirstHit, d, false);
}

// --- The death

void EnemySniperAI::Die() {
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
        if (obj->CompareTag("EnemySniper")) continue;
        auto fade = dynamic_cast<FadeOut*>(script.get());
        if (fade && obj->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
            fade->EnableFading();
            continue;
        }
        script->SetEnabled(false);
        if (obj->GetComponent<CharacterDamageHead>()) Destroy(obj);
    }

    if (gunnerBody) gunnerBody->SetParent(marksman::DeadBodies(*this));
    if (gunBody) gunBody->gameObject()->SetActive(false);
    HideMuzzle();
    enemyState                = EnemyState::Dead;
    const Ref<Transform> root = transform()->parent();
    Destroy(root ? root->gameObject() : gameObject());
}

REGISTER_COMPONENT(EnemySniperAI) {
    using S = EnemySniperAI;
    type.Field("shootRange", &S::shootRange)
        .Field("rotationSpeed", &S::rotationSpeed)
        .Field("target", &S::target)
        .Field("shootPointObject", &S::shootPointObject)
        .Field("animator", &S::animator)
        .Field("viewAngle", &S::viewAngle)
        .Field("searchMask", &S::searchMask)
        .Field("muzzle", &S::muzzle)
        .Field("fireRate", &S::fireRate)
        .Field("damage", &S::damage)
        .Field("force", &S::force)
        .Field("firesnd", &S::firesnd)
        .Field("fireSndRandPitch", &S::fireSndRandPitch)
        .Field("hitPoints", &S::hitPoints)
        .Field("dieSound", &S::dieSound)
        .Field("bodyStayTime", &S::bodyStayTime)
        .Field("healthBar", &S::healthBar)
        .Field("healthBarImage", &S::healthBarImage)
        .Field("maxHealth", &S::maxHealth)
        .Field("gunnerBody", &S::gunnerBody)
        .Field("gunStandBody", &S::gunStandBody)
        .Field("gunBody", &S::gunBody)
        .Field("accuracy", &S::accuracy)
        .Field("damageX", &S::damageX)
        .Field("targetWidth", &S::targetWidth)
        .Field("enemyState", &S::enemyState)
        .Field("debugStr", &S::debugStr)
        .Field("dead", &S::dead)
        .Method("Die", &S::Die)
        .Method("DieStats", &S::DieStats)
        .Method("StartShooting", &S::StartShooting);
}
