// WeaponBehavior: the fire gates, the shot with its rays or knife casts, the stealth alarms, the
// spray, the camera kick and view climb, the muzzle flash and the ejected shells.

#include <array>
#include <cmath>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/GameController.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponBehavior.h"

namespace {

using M = GameState::AllMissions;

// The stealth missions whose alarm a loud shot raises.
enum class Alarm { Soldiers, Hostage, AllHostages };
// RaiseStealthAlarm picks the first row whose mission is the current one, so a second row for the
// same mission would not be reached. The sound number goes unchanged to the controller's alarm
// call.
struct AlarmRow {
    M     mission;
    Alarm alarm;
    int   soundEffect;
    bool  firstWaveOnly;
};
constexpr std::array kAlarmRows = {
    AlarmRow{M::k_JungleNightStealth_Legendary, Alarm::Soldiers, 1, false},
    AlarmRow{M::k_CompoundNight_StealthHostage, Alarm::Hostage, -1, false},
    AlarmRow{M::k_PathwayRescue_Hostage, Alarm::Hostage, -1, true},
    AlarmRow{M::k_TunnelHostages_Legendary, Alarm::AllHostages, -1, false},
};

// The rewind makes a clip that is still running from the previous shot start over instead of
// carrying on from where it was. A missing Animation or clip name is skipped quietly, so a weapon
// without that clip still fires.
void Restart(const Ref<Animation>& clips, const char* clip, float speed, float fade) {
    if (!clips || !clips->FindState(clip)) return;
    clips->Rewind(clip);
    clips->GetState(clip).speed = speed;
    clips->CrossFade(clip, fade);
}

}  // namespace

// --- Fire gates

void WeaponBehavior::Fire() {
    const float now = Time::time();
    if (bulletsLeft < 1 || (semiAuto && semiState) || lastReload) return;
    // fireRate is a gap in seconds, not shots per second: 0.1 allows about ten shots a second.
    if (now - shootStartTime < fireRate) return;

    const auto& walker = FPSWalkerComponent;
    if (walker && walker->holdingBreath &&
        (!fireableUnderwater || (walker->lowerGunForSwim && walker->swimming))) {
        // Clearing cantFireState limits the click to one per trigger pull; EmptyClick sets it
        // again once the trigger is released.
        if (cantFireState) {
            Click(noammoSnd);
            cantFireState  = false;
            waterFireState = true;
        }
        return;
    }
    if (Reloading()) {
        // A shell-by-shell reload may be broken off by a shot, but not before two loading steps'
        // worth of rounds are in and reloadTime has passed since reloadEndTime. With
        // bulletsToReload at 1, that takes at least 2 rounds.
        if (!ShellReload()) return;
        if (bulletsLeft < 2 * bulletsToReload || now - reloadEndTime < reloadTime) return;
    }
    if (!canShoot || Switching()) return;
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    if (ShellReload()) bulletsReloaded = 0;
    // GateSprint stamps recoveryTime when a sprint ends, so the gun stays blocked for 0.2 or 0.4
    // seconds after running while it comes back up.
    if (now - recoveryTime < recoveryTimeAmt || now - startTime < readyTime) return;
    // The first attempt during a sprint fires nothing. It starts ShootAfter, which sets
    // shootInSprint a frame later, and a later call to Fire then gets past this gate.
    if (isSprinting && !shootInSprint) {
        ShootInSprintAfter(0);
        return;
    }

    StartCoroutine("FireOneShot");
    StopCoroutine("Reload");
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    if (otherfx) otherfx->SetClip({});
    // A knife leaves bulletsJustFired alone; that count drives the recoil growth in WeaponKick and
    // the threshold in BarrelSmoke.
    if (!Melee()) {
        MuzzFlash();
        ++bulletsJustFired;
    }
    shooting       = true;
    // The stamp is set back by a twentieth of a frame, so a next shot that falls a hair short of
    // fireRate still passes. With a 0.02 s frame the allowance is 0.001 s.
    shootStartTime = now - Time::deltaTime() / 20;
}

// --- The shot

Routine WeaponBehavior::FireOneShot() {
    if (!canShoot) co_return;
    if (firefx) {
        // The pitch follows the time scale, so slow motion deepens the sound: at 0.5 it lies
        // between 0.48 and 0.5.
        const float scale = Time::timeScale();
        firefx->pitch     = Random::Range(0.96f * scale, scale);
        // Dividing by the source's own volume evens out the loudness: a volume of 0.5 gives a
        // scale of 1.8. The floor of 0.01 prevents a division by zero on a muted source.
        if (player::SoundFxOn() && !fireSnd.empty())
            firefx->PlayOneShot(AudioClip::Load(fireSnd), 0.9f / std::max(firefx->volume, 0.01f));
    }
    // HitObject shows the flesh impact effect when this count reaches 1, so the reset allows one
    // such effect per shot, however many pellets strike flesh.
    hitCount  = 0;
    auto mesh = weaponMesh ? weaponMesh->GetComponent<Animation>() : Ref<Animation>();
    if (Melee()) {
        if (mainCamTransform) {
            auto camera = mainCamTransform->GetComponent<Animation>();
            if (swingSide)
                Restart(camera, "CameraMeleeSwingRight", 1.7f, 0.35f);
            else
                Restart(camera, "CameraMeleeSwingLeft", 1.6f, 0.35f);
        }
        Restart(mesh, swingSide ? "MeleeSwingRight" : "MeleeSwingLeft", fireAnimSpeed, 0.1f);
        swingSide = !swingSide;
        // The casts below wait for the swing to get under way, and they use the camera's position
        // and aim as they are after the delay.
        co_await WaitForSeconds{meleeSwingDelay};
    } else {
        Restart(mesh, "Fire", fireAnimSpeed, 0.35f);
        WeaponKick();
        --bulletsLeft;
        if (burstFire && !semiAuto) ++burstShotsFired;
        // The M1911S does not raise the alarm, and neither does a knife, which never enters this
        // branch.
        if (weaponNumber != static_cast<int>(GameState::AllGuns::M1911S)) RaiseStealthAlarm();
        if (shellPrefabRB || shellPrefabMesh) StartCoroutine("SpawnShell");
    }

    // This arms CountHit for the whole shot. Eight pellets that all strike count as one shot fired
    // and one hit, which keeps hits from outnumbering shots.
    onceHit = true;
    if (auto stats = GameStatisticsManager::instance) ++stats->shotsFiredCurrentLevel;
    for (int i = 0; i < projectileCount; ++i) {
        direction = SprayDirection();
        if (Melee())
            CastMelee();
        else
            CastGun();
    }
}

void WeaponBehavior::RaiseStealthAlarm() {
    auto controller = GameController::instance;
    // Once the alarm is up, further shots must not trigger it again.
    if (!controller || controller->alarmRaised) return;
    const M mission = GameState::GetInstance().currentMission;
    for (const AlarmRow& row : kAlarmRows) {
        if (row.mission != mission) continue;
        // With this flag set, a shot in a later wave raises no alarm at all.
        if (row.firstWaveOnly && controller->currentWaveIndex != 0) return;
        switch (row.alarm) {
            case Alarm::Soldiers:
                controller->RaiseAlarm(row.soundEffect);
                break;
            case Alarm::Hostage:
                controller->RaiseAlarmHostage(row.soundEffect);
                break;
            case Alarm::AllHostages:
                controller->RaiseAlarmAllHostages(row.soundEffect);
                break;
        }
        return;
    }
}

// Three sphere casts (camera, left and right limits) and a ray: up to four hits per swing.
void WeaponBehavior::CastMelee() {
    if (!mainCamTransform) return;
    // The sphere is a third as wide as the player's capsule; without a capsule the radius is 0.5 /
    // 3, about 0.17.
    const float radius = (capsule ? capsule->radius : 0.5f) / 3;
    RaycastHit  hit;
    const std::array<std::pair<Vector3, Vector3>, 3> sweeps = {{
        {mainCamTransform->position(), direction},
        {knifeLeftLimit ? knifeLeftLimit->position() : mainCamTransform->position(),
         knifeLeftLimit ? knifeLeftLimit->forward() : direction},
        {knifeRightLimit ? knifeRightLimit->position() : mainCamTransform->position(),
         knifeRightLimit ? knifeRightLimit->forward() : direction},
    }};
    // The sweeps are independent, so a target reached by several of them goes through HitObject
    // several times. The push and damage follow the aim direction even for the side sweeps.
    for (const auto& [origin, along] : sweeps)
        if (Physics::SphereCast(origin, radius, along, hit, range, bulletMask))
            HitObject(hit, direction);
    if (Physics::Raycast(mainCamTransform->position(), direction, hit, range, bulletMask))
        HitObject(hit, direction);
}

void WeaponBehavior::CastGun() {
    if (!mainCamTransform) return;
    // Sideways and forward offsets of the camera are cleared before the ray origin is read, so the
    // shot starts on the view axis. The height is kept, since it may differ with the stance.
    const auto recentre = [this] {
        const Vector3 local = mainCamTransform->localPosition();
        mainCamTransform->SetLocalPosition(Vector3(0, local.y, 0));
    };
    recentre();
    rayOrigin = mainCamTransform->position();
    RaycastHit hit;
    if (Physics::Raycast(rayOrigin, direction, hit, range, bulletMask)) {
        HitObject(hit, direction);
        // A shot that meets water is handled twice: first for the surface, then for whatever a
        // second ray from that point finds with liquidMask. That second ray gets the full range
        // again.
        RaycastHit below;
        if (hit.collider && hit.collider->CompareTag("Water") &&
            Physics::Raycast(hit.point, direction, below, range, liquidMask))
            HitObject(below, direction);
    }
    recentre();
}

// --- Spray

// The shot vector toward a point around the one under the crosshair, not normalized. A weapon
// with no accuracy or no range, and an aim point straight above or below the camera (no sideways
// axis), shoot at the point itself; before the aim ray has found anything, that point lies at the
// end of the ray.
Vector3 WeaponBehavior::SprayDirection() {
    if (!mainCamTransform) return direction;
    const Vector3 camera = mainCamTransform->position();
    const Vector3 aim    = aimPointSet_ ? hitPoint : camera + mainCamTransform->forward() * range;
    float         f      = 0;
    float         side   = inAccuracyFactorRand;
    if (accuracy <= 0 || range <= 0) {
        side = 0;
    } else if (accuracy < 100) {
        // f is the half-width of the spread in world units, and it grows with the aim distance and
        // falls with accuracy. With aimDistance 50, targetWidth 2, accuracy 50 and range 100 it is
        // 50 * 2 * 2 / 2 / 100 = 1, so the point shifts by up to 1 either way.
        f                    = aimDistance * targetWidth * (100 / accuracy) / 2 / range;
        inAccuracyFactor     = f;
        inAccuracyFactorRand = Random::Range(-f, f);
        side                 = inAccuracyFactorRand;
    }
    const float   up    = Random::Range(-f, f);
    // The cross product with the up axis gives a horizontal direction at right angles to the line
    // of sight. It shrinks to zero as that line turns vertical, and normalizing it then would be
    // meaningless.
    const Vector3 cross = Vec3::Cross(camera - aim, Vec3::up);
    if (Vec3::SqrMagnitude(cross) < 1e-10f) return aim - camera;
    const Vector3 sideways = Vec3::Normalize(cross);
    return aim + sideways * side + Vec3::up * up - camera;
}

// --- Kick and flash

void WeaponBehavior::WeaponKick() {
    const bool  zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const auto& walker = FPSWalkerComponent;
    const bool  prone  = walker && walker->prone;
    if ((!zoomed && !prone) || Melee()) {
        const bool  crouchMove = walker && walker->crouched && (horizontal != 0 || vertical != 0);
        // Firing from the hip kicks 1.75 times as hard, or 2.75 times when moving in a crouch;
        // zoomed or prone, the plain values apply.
        const float m          = crouchMove ? 2.75f : 1.75f;
        kickUpAmt              = kickUp * m;
        kickSideAmt            = kickSide * m;
    } else {
        kickUpAmt   = kickUp;
        kickSideAmt = kickSide;
    }
    const float side = Random::Range(-2 * kickSideAmt, 2 * kickSideAmt);
    const float up   = Random::Range(1.5f * kickUpAmt, 2 * kickUpAmt);
    if (mainCamTransform) {
        const Vector3 angles = mainCamTransform->localEulerAngles();
        // The camera turns a tenth of the way to this target at once. With kickUp 2 from the hip,
        // kickUpAmt is 3.5, up lies between 5.25 and 7 degrees, and the view jumps by roughly 0.5
        // to 0.7.
        kickRotation         = Quat::Euler(angles.x - up, angles.y - side, angles.z);
        mainCamTransform->SetLocalRotation(
            Quat::Slerp(mainCamTransform->localRotation(), kickRotation, 0.1f));
    }
    if (!useViewClimb || !MouseLookComponent) return;
    // k scales the climb with the length of the burst. With shotsBeforeRecoil 4 and
    // viewKickIncrease 1.2 the exponent is 1, so a count of 4 gives 1.2, 5 gives 2 and 7 gives 4.
    // The vertical climb takes k / 6, the sideways one k / 2.
    float k = 1;
    if (useRecoilIncrease) {
        if (prone)
            k = 0.5f;
        else if (bulletsJustFired <= shotsBeforeRecoil)
            k = 1.2f;
        else
            k = std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1),
                         1.2f / viewKickIncrease);
    }
    if (viewClimbUp > 0)
        MouseLookComponent->recoilY += up * 0.125f * viewClimbUp * (useRecoilIncrease ? k / 6 : 1);
    if (viewClimbSide > 0 || viewClimbRight > 0)
        MouseLookComponent->recoilX +=
            (side * 0.25f * viewClimbSide + viewClimbRight) * (useRecoilIncrease ? k * 0.5f : 1);
}

void WeaponBehavior::MuzzFlash() {
    if (!muzzleFlash) return;
    // Under water the light and smoke are left out, but the flash itself still shows, in the water
    // tint.
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    if (!underWater) {
        if (muzzleLightObj)
            if (auto light = muzzleLightObj->GetComponent<Light>()) {
                light->SetEnabled(true);
                light->intensity = 8;
            }
        if (muzzleSmokeParticles) {
            muzzleSmokeColor.a = muzzleSmokeAlpha;
            muzzleSmokeParticles->transform()->SetPosition(muzzleFlash->position());
            muzzleSmokeParticles->enableEmission = true;
        }
    }
    Color colour = Color::white;
    if (underWater && PlayerWeaponsComponent)
        colour = PlayerWeaponsComponent->waterMuzzleFlashColor;
    colour.a         = Random::Range(0.4f, 0.5f);
    muzzleFlashColor = colour;
    // A random roll about the barrel axis keeps successive flashes from looking alike.
    muzzleFlash->Rotate(Vec3::forward, Random::Range(0.0f, 360.0f));
    if (auto flash = muzzleFlash->GetComponent<Renderer>()) flash->SetEnabled(true);
}

// --- Shooting while sprinting

void WeaponBehavior::ShootInSprintAfter(float seconds) {
    // The flag lets one wait run at a time, so a held trigger does not start a new coroutine on
    // every call.
    if (!isSprinting || sprintingAndShooting) return;
    sprintingAndShooting = true;
    StartCoroutine(ShootAfter(seconds));
}

Routine WeaponBehavior::ShootAfter(float seconds) {
    if (seconds > 0)
        co_await WaitForSeconds{seconds};
    else
        co_await NextFrame{};
    // If ResetSprintShootVariables ran during the wait, the flag is down and the permission must
    // not be granted late.
    if (sprintingAndShooting) shootInSprint = true;
}

// Both flags have to fall together: a leftover sprintingAndShooting would block the next
// ShootInSprintAfter, and a leftover shootInSprint would let the next sprint fire without the
// wait.
void WeaponBehavior::ResetSprintShootVariables() {
    sprintingAndShooting = false;
    shootInSprint        = false;
}

// --- Shells

Routine WeaponBehavior::SpawnShell() {
    if (shellEjectDelay > 0) co_await WaitForSeconds{shellEjectDelay};
    if (!shellPrefabRB || !shellPrefabMesh) co_return;
    // The ejection point is read after the delay, so the shell leaves from where the weapon is
    // now, not from where it was when the shot went off.
    auto          at       = shellEjectPosition ? shellEjectPosition : transform();
    const Vector3 position = at->position();
    const auto    rotation = at->rotation();
    auto          physical = Instantiate(shellPrefabRB, position, rotation);
    auto          visible  = Instantiate(shellPrefabMesh, position, rotation);
    visible->transform()->SetLocalScale(shellScale);
    // Random factors scatter the shells: a shellSide of 1 gives 0.7 to 1.1. The vector is in the
    // weapon's local space and is turned to world space for the impulse.
    shellEjectDirection = Vector3(shellSide * (0.7f + 0.4f * Random::value()),
                                  shellUp * (0.6f + 0.5f * Random::value()),
                                  shellForward * (0.4f + 0.2f * Random::value()));
    if (auto body = physical->GetComponent<Rigidbody>())
        body->AddForce(transform()->TransformDirection(shellEjectDirection) * shellForce,
                       ForceMode::Impulse);
    if (auto shell = physical->GetComponent<ShellEjection>()) {
        // The physical shell carries the rigid body and receives the visible one as lerpShell, so
        // the two must be spawned as a pair.
        shell->playerObj          = playerObj;
        shell->FPSPlayerComponent = FPSPlayerComponent;
        shell->lerpShell          = visible;
        shell->gunObj             = gameObject();
    }
    physical->transform()->SetParent(transform());
    visible->transform()->SetParent(transform());
}
