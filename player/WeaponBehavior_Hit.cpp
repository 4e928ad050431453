// WeaponBehavior: the resolution of one hit of a shot. The hit pushes loose bodies, takes its
// damage with the bonus of the crosshair's distance, goes to the receiver its layer names, counts
// at most one hit per shot for the statistics, starts the tracer and the impact effects, and a
// miss near soldiers makes them look round.

#include <string_view>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "core/WeaponProperties.h"
#include "enemies/BossAI.h"
#include "enemies/CarDamage.h"
#include "enemies/CharacterDamage.h"
#include "enemies/CharacterDamageHead.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "mission/AppleFall.h"
#include "mission/BombScript.h"
#include "mission/BreakableObject.h"
#include "mission/DestructableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/HostageScript.h"
#include "mission/MineExplosion.h"
#include "mission/MineScript.h"
#include "mission/TargetDamage.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"

namespace {

using Gun = GameState::AllGuns;

constexpr std::string_view kManagersRoot = "CanvasAllPrefabs&ManagersGAME";

// Layers with receivers.
constexpr int kFallingProps    = 9;
constexpr int kMissionObjects  = 10;
constexpr int kCars            = 12;
constexpr int kCharacters      = 13;
constexpr int kProps           = 19;
constexpr int kHeadsAndHostage = 26;
constexpr int kTrainingTargets = 29;

constexpr float kMissAlertDivisor = 1.75f;  // soldiers within deathRange / 1.75 hear a miss

// The component on the object, else on its root.
template <class T>
Ref<T> OnObjectOrRoot(const GameObject& obj, const Transform& root) {
    if (auto own = obj.GetComponent<T>()) return own;
    return root.GetComponent<T>();
}

// The component on the object, else anywhere under its root.
template <class T>
Ref<T> OnObjectOrUnderRoot(const GameObject& obj, const Transform& root) {
    if (auto own = obj.GetComponent<T>()) return own;
    return root.GetComponentInChildren<T>();
}

template <class T>
Ref<T> OnParent(const GameObject& obj) {
    const Ref<Transform> parent = obj.transform()->parent();
    return parent ? parent->GetComponent<T>() : Ref<T>();
}

}  // namespace

void WeaponBehavior::HitObject(const RaycastHit& hit, Vector3 shotDirection) {
    if (!hit.collider) return;
    const Ref<Transform> root = hit.collider->transform()->root();
    if (root->name() == kManagersRoot) return;
    if (hit.rigidbody && hit.rigidbody->useGravity)
        hit.rigidbody->AddForceAtPosition(
            shotDirection * static_cast<float>(force) / (Time::fixedDeltaTime() * 100), hit.point);

    DeliverHit(hit, *root, shotDirection, HitDamage());

    if (!Melee() && WeaponEffectsComponent)
        WeaponEffectsComponent->BulletTracers(
            shotDirection, muzzleFlash, FPSWalkerComponent && FPSWalkerComponent->holdingBreath);
    if (hit.collider->CompareTag("Flesh")) {
        if (++hitCount == 1 && WeaponEffectsComponent) WeaponEffectsComponent->ImpactEffects(hit);
        return;
    }
    AlertNearMiss(hit.point);
    if (WeaponEffectsComponent) {
        WeaponEffectsComponent->ImpactEffects(hit);
        WeaponEffectsComponent->BulletMarks(hit);
    }
}

// The bonus runs from damageX percent with the crosshair on something at point blank to none at
// the weapon's range; it is the distance under the crosshair, not this hit's. A weapon without
// range gets no bonus. The silenced pistol hits twice as hard in the stealth-hostage missions;
// melee weapons deal their damage as it is.
float WeaponBehavior::HitDamage() const {
    if (Melee()) return static_cast<float>(damage);
    const float bonus = range > 0 ? (1 - aimDistance / range) * damageX / 100 : 0;
    float       dmg   = (bonus + 1) * static_cast<float>(damage);
    const auto& game  = GameState::GetInstance();
    if (game.IsHostageStealthMission() && game.currentWeapon == Gun::M1911S)
        dmg *= WeaponProperties::GetInstance().stealthPistolDamageMultiplier;
    return dmg;
}

// The receiver the hit collider's layer and components name. A knife leaves bombs, mines,
// destructibles and props alone.
void WeaponBehavior::DeliverHit(const RaycastHit& hit, const Transform& root, Vector3 shotDirection,
                                float dmg) {
    const GameObject& obj   = *hit.collider->gameObject();
    const bool        melee = Melee();
    const Vector3     camera =
        mainCamTransform ? mainCamTransform->position() : transform()->position();
    const float raw = static_cast<float>(damage);

    switch (obj.layer) {
        case kFallingProps:
            if (auto prop = obj.GetComponent<AppleFall>()) prop->ApplyDamage(raw);
            break;
        case kMissionObjects:
            if (melee) break;
            if (obj.CompareTag("C4"))
                if (auto bomb = OnParent<BombScript>(obj)) bomb->ForceExplode();
            if (obj.CompareTag("Mine"))
                if (auto mine = OnParent<MineScript>(obj)) {
                    mine->ForceExplode();
                    CountHit();
                }
            if (obj.CompareTag("destructible"))
                if (auto target = OnParent<DestructableObject>(obj)) target->Destruct();
            break;
        case kCars:
            if (auto car = obj.GetComponent<CarDamage>()) {
                Log::Info("CarDamage");
                car->Hit(raw);
            }
            break;
        case kCharacters:
            if (auto body = OnObjectOrRoot<CharacterDamage>(obj, root)) {
                body->ApplyDamage(dmg, shotDirection, camera, false);
            } else if (auto gunner = OnObjectOrUnderRoot<EnemyGunnerAI>(obj, root)) {
                gunner->ApplyDamage(dmg, shotDirection, camera, false);
            } else if (root.GetComponentInChildren<BossAI>()) {
                auto boss = root.GetComponentInChildren<CharacterDamage>();
                if (!boss) break;
                boss->ApplyDamage(dmg, shotDirection, camera, false);
            } else if (auto sniper = OnObjectOrUnderRoot<EnemySniperAI>(obj, root)) {
                sniper->ApplyDamage(dmg, shotDirection, camera, false);
            } else {
                break;
            }
            CountHit();
            break;
        case kProps:
            if (melee) break;
            if (auto barrel = obj.GetComponent<BreakableObject>()) {
                barrel->ApplyDamage(raw);
                CountHit();
            } else if (auto explosive = obj.GetComponent<ExplosiveObject>()) {
                explosive->ApplyDamage(raw);
            } else if (auto mine = obj.GetComponent<MineExplosion>()) {
                mine->ApplyDamage(raw);
            }
            break;
        case kHeadsAndHostage:
            if (auto head = obj.GetComponent<CharacterDamageHead>()) {
                head->ApplyDamage(dmg, Vec3::zero, transform()->position());
                CountHit();
            } else if (auto hostage = obj.GetComponent<HostageScript>()) {
                hostage->ApplyDamage(dmg, shotDirection, camera, false, true);
            }
            break;
        case kTrainingTargets:
            if (auto target = obj.GetComponent<TargetDamage>()) {
                target->ApplyDamage();
                CountHit();
            }
            break;
        default:
            break;
    }
}

// At most one counted hit per shot.
void WeaponBehavior::CountHit() {
    if (!onceHit) return;
    onceHit = false;
    if (auto stats = GameStatisticsManager::instance) ++stats->shotsHitEnemyCurrentLevel;
}

// Soldiers not attacking look round at a miss within their death range / 1.75, stealth soldiers
// also within their stop distance / 1.75.
void WeaponBehavior::AlertNearMiss(Vector3 point) const {
    for (const Ref<EnemyAI>& soldier : EnemyAI::Roster()) {
        if (soldier->enemyState == EnemyAI::EnemyState::Attack) continue;
        const float d = Vec3::Distance(point, soldier->transform()->position());
        if (d < soldier->deathRange / kMissAlertDivisor ||
            (soldier->isStealthMode && d < soldier->dontComeCloserRange / kMissAlertDivisor))
            soldier->LookingAround();
    }
}
