// WeaponBehavior: first frame, activation, the frame step (aim ray, muzzle fade, fire input by
// mode, bursts, gun angles) and the physics step (HUD numbers, the low-ammo offer, gating).

#include "player/WeaponBehavior.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "hud/GUIManagerInGame.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponEffects.h"
#include "services/AdButtonScheduling.h"

// Drives one weapon slot through a frame step and a physics step that share its fields. Activation
// looks the references up again and, on a switch, stamps startTime; the first frame also brings
// magazine, masks and clip speeds into range. Each frame casts the aim ray before reading the
// trigger, so Fire runs with this frame's aim, and a burst begun by ReadFireInput is carried on by
// ContinueBurst. Each physics step publishes the ammo counts, then runs the sprint, reload and
// fire mode steps. A zero time scale stops nearly all of both, and the no-weapon slot skips firing
// and gating.
WeaponBehavior::WeaponBehavior()                      = default;
WeaponBehavior::WeaponBehavior(const WeaponBehavior&) = default;
WeaponBehavior::~WeaponBehavior()                     = default;

namespace {

constexpr int   kWaterLayer     = 18;
constexpr int   kCharacterLayer = 13;
constexpr int   kHeadLayer      = 26;
// AimRay compares this with the name of the hit object's root, so it must match the scene object
// exactly; after a rename, colliders under that root would count as aim hits.
constexpr char  kManagersRoot[] = "CanvasAllPrefabs&ManagersGAME";
constexpr float kShootingFor    = 0.4f;   // s a shot counts as shooting
// In normalized clip time: 0 is the start of the sprint clip and 1 its end, so a burst is dropped
// once the clip is a little over a third in.
constexpr float kSprintClipOut  = 0.35f;  // sprint clip time past which the gun is lowered

// A missing Animation or clip is passed over quietly, so weapons that lack some of the clips can
// share the same setup.
void SetClipSpeed(const Ref<Animation>& clips, const char* clip, float speed) {
    if (!clips) return;
    if (auto* state = clips->FindState(clip)) state->speed = speed;
}

}  // namespace

// --- First frame and activation

void WeaponBehavior::Start() {
    // Must come first: PrepareWeapon and the knife limit fallbacks below use what it finds,
    // mainCamTransform among them.
    FindReferences();
    PrepareWeapon();
    auto left       = player::FindNamed("KnifeLeftLimit");
    auto right      = player::FindNamed("KnifeRightLimit");
    // Without a marker object in the scene the limit falls back to the camera's own transform, so
    // with both missing the two limits coincide.
    knifeLeftLimit  = left ? left->transform() : mainCamTransform;
    knifeRightLimit = right ? right->transform() : mainCamTransform;
}

void WeaponBehavior::OnEnable() {
    // Repeated on every activation, and needed before ReadyAfterSwitch, whose Switching() test
    // reads false while PlayerWeaponsComponent is unset.
    FindReferences();
    ReadyAfterSwitch();
}

void WeaponBehavior::FindReferences() {
    myTransform = transform();
    // The slot is a direct child of the weapon holder; the holder supplies PlayerWeapons and the
    // audio sources below, so the nesting matters.
    if (auto parent = transform()->parent()) weaponObj = parent->gameObject();
    if (auto camera = Camera::main()) mainCamTransform = camera->transform();
    if (weaponObj) PlayerWeaponsComponent = weaponObj->GetComponent<PlayerWeapons>();
    // A playerObj already set is kept; otherwise the holder's is taken, and the tag search is the
    // last resort.
    if (!playerObj && PlayerWeaponsComponent) playerObj = PlayerWeaponsComponent->playerObj;
    if (!playerObj) playerObj = player::FindTagged("Player");
    if (playerObj) {
        FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
        capsule            = playerObj->GetComponent<CapsuleCollider>();
        if (!MouseLookComponent)
            MouseLookComponent = playerObj->GetComponentInChildren<SmoothMouseLook>(true);
    }
    // FPSPlayer's own references take precedence and overwrite earlier ones, even with null if it
    // has none yet. The block after this fills such gaps from the player object, except for
    // WeaponEffectsComponent, which has no second source.
    if (FPSPlayerComponent) {
        FPSWalkerComponent     = FPSPlayerComponent->FPSWalkerComponent;
        IronsightsComponent    = FPSPlayerComponent->IronsightsComponent;
        InputComponent         = FPSPlayerComponent->InputComponent;
        WeaponEffectsComponent = FPSPlayerComponent->WeaponEffectsComponent;
    }
    if (playerObj) {
        if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
        if (!InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
        if (!IronsightsComponent)
            IronsightsComponent = playerObj->GetComponentInChildren<Ironsights>(true);
    }
    if (PlayerWeaponsComponent) ammoGuiObj = PlayerWeaponsComponent->ammoGuiObjInstance;
    // The sources sit on the holder, not on this slot, so the weapons under one holder share them.
    aSources =
        weaponObj ? weaponObj->GetComponents<AudioSource>() : std::vector<Ref<AudioSource>>{};
    // The first source is for shots and the second for other sounds. With a single source both
    // names refer to it, and with none both stay null, which is why users test them first.
    firefx  = aSources.empty() ? Ref<AudioSource>() : aSources[0];
    otherfx = aSources.size() > 1 ? aSources[1] : firefx;
    // Since the source is shared, another weapon may have left its own clip on it; setting the
    // clip at each activation gives this weapon its own shot sound back.
    if (firefx && !fireSnd.empty()) firefx->SetClip(AudioClip::Load(fireSnd));
}

// Brings the configured values into a consistent starting state. It runs once from Start, not at
// each switch, so rounds spent are not given back when the weapon is taken out again.
void WeaponBehavior::PrepareWeapon() {
    if (unarmed) {
        canZoom = false;
        return;
    }
    if (Melee()) {
        // A melee weapon has no use for a partly filled magazine, so it starts full whatever
        // bulletsLeft was set to.
        bulletsLeft = bulletsPerClip;
    } else {
        if (muzzleFlash) {
            // The flash starts spent and hidden; FadeMuzzle leaves a disabled renderer alone, so
            // nothing fades until something enables it.
            muzzleFlashColor.a = 0;
            if (auto flash = muzzleFlash->GetComponent<Renderer>()) flash->SetEnabled(false);
        }
        if (muzzleLightObj)
            if (auto light = muzzleLightObj->GetComponent<Light>()) light->SetEnabled(false);
        // The inner max keeps the upper bound from going below 0, since std::clamp is undefined
        // when its bounds are reversed. With a magazine of 30, a bulletsLeft of 45 becomes 30 and
        // -2 becomes 0.
        bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
    }
    // A faster fade means a shorter flash: from an alpha of 1 it lasts 0.5 s at 2, about 0.29 s at
    // 3.5 and about 0.15 s at 6.5. Several projectiles take precedence over the semi-automatic
    // case.
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
    // Clears just the water bit and keeps the other layers, so it has to be derived again if
    // bulletMask changes later.
    liquidMask           = bulletMask.value & ~(1 << kWaterLayer);
    // Puts the last shot a second before game time zero, beyond the 0.4 s shooting window and the
    // 0.75 s run window, so a fresh weapon does not count as having just fired.
    shootStartTime       = -1;
    shotSpreadAmt        = shotSpread;
    // Starts at the target pose, so TurnGun has no swing to make on the first frame.
    gunAngles            = gunAnglesTarget;
    transform()->SetLocalRotation(Quat::Euler(gunAngles));

    auto own = GetComponent<Animation>();
    // A negative speed runs the clip backwards, which takes SprintClipTime down toward 0 and so
    // below the lowered-gun limit.
    SetClipSpeed(own, "RifleSprinting", -1.5f);
    if (PistolSprintAnim) SetClipSpeed(own, "PistolSprinting", -1.5f);
    if (auto mesh = weaponMesh ? weaponMesh->GetComponent<Animation>() : Ref<Animation>()) {
        SetClipSpeed(mesh, "Fire", fireAnimSpeed);
        SetClipSpeed(mesh, "Reload", reloadAnimSpeed);
        SetClipSpeed(mesh, "Ready", readyAnimSpeed);
        if (ShellReload()) SetClipSpeed(mesh, "Neutral", 1.5f);
    }
    // The reserve starts at its cap and replaces whatever ammo held before: with maxAmmo at 999 it
    // becomes 999, and a cap above 9999 is cut to 9999.
    ammo            = std::min(maxAmmo, 9999);
    // A step larger than the magazine is cut to the magazine size: 50 with 30 per clip becomes 30,
    // which makes ShellReload() false from then on, a whole-magazine reload. A step of 1 stays 1
    // and loads one by one.
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
    if (Melee()) canZoom = false;
}

// The switch by the player: the weapon comes up and is ready readyTime later.
void WeaponBehavior::ReadyAfterSwitch() {
    // Acts only on a real switch. Activations in the first two seconds of the level pass without
    // sound, clip or a new readiness delay.
    if (unarmed || Time::timeSinceLevelLoad() <= 2 || !Switching()) return;
    // A reload under way must not carry on into the switch, and the flag on the sights has to be
    // cleared with it, or Reloading() would keep reporting a reload that no longer runs.
    StopCoroutine("Reload");
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    if (otherfx && player::SoundFxOn() && !readySnd.empty()) {
        otherfx->pitch = Time::timeScale();
        // The volume scale is the inverse of the source's volume: 0.5 gives 2. The floor of 0.01
        // avoids dividing by zero and limits the scale to 100.
        otherfx->PlayOneShot(AudioClip::Load(readySnd), 1 / std::max(otherfx->volume, 0.01f));
    }
    // Counts readiness from the previous frame. With a frame of 0.02 s and a readyTime of 0.6, the
    // weapon is ready 0.58 s from now.
    startTime = Time::time() - Time::deltaTime();
    gunAngles = gunAnglesTarget;
    if (auto mesh = weaponMesh ? weaponMesh->GetComponent<Animation>() : Ref<Animation>()) {
        SetClipSpeed(mesh, "Ready", readyAnimSpeed);
        mesh->CrossFade("Ready", 0.35f);
    }
}

// --- Every frame

void WeaponBehavior::Update() {
    // Placed ahead of the pause test, so the key combination works while time is stopped.
    DeveloperSprayRay();
    if (Time::timeScale() <= 0) return;
    // Must precede ReadFireInput and ContinueBurst, which call Fire, so that hitPoint and
    // targetlock belong to this frame.
    AimRay();
    // Slow motion lowers the sounds too: a time scale of 0.5 gives half pitch. This also
    // overwrites the pitch of 1 set by Click.
    for (const auto& source : aSources)
        if (source) source->pitch = Time::timeScale();
    if (!unarmed && (!FPSPlayerComponent || FPSPlayerComponent->hitPoints > 0)) {
        FadeMuzzle();
        // Comes before ContinueBurst, so a burst started by this press gets its first Fire call in
        // the same frame.
        ReadFireInput();
        ContinueBurst();
        ReloadKey();
        if (Time::time() - shootStartTime >= kShootingFor) shooting = false;
    }
    // Outside the health test, so the gun still settles toward its target angles after the player
    // dies.
    if (!unarmed) TurnGun();
}

void WeaponBehavior::AimRay() {
    if (!mainCamTransform) return;
    RaycastHit hit;
    const bool found = Physics::Raycast(mainCamTransform->position(), mainCamTransform->forward(),
                                        hit, range, bulletMask);
    // Objects under the managers root count as nothing aimed at, and the ray does not look past
    // them. aimDistance and hitPoint keep their last values, so hitObject has to be read before
    // trusting them as current.
    if (!found || !hit.collider || hit.collider->transform()->root()->name() == kManagersRoot) {
        targetlock = false;
        hitObject  = false;
        return;
    }
    const int layer = hit.collider->gameObject()->layer;
    // Head and body layers both raise the lock, but a collider tagged Hostage does not turn it on.
    if (layer == kHeadLayer || layer == kCharacterLayer) {
        if (!hit.collider->CompareTag("Hostage")) targetlock = true;
    } else {
        targetlock = false;
    }
    // Rounded down to whole metres: 12.8 becomes 12, and anything nearer than 1 m becomes 0.
    aimDistance  = std::floor(Vec3::Distance(mainCamTransform->position(), hit.point));
    hitPoint     = hit.point;
    hitObject    = true;
    // Set on the first valid hit and not cleared on a miss, unlike hitObject, so it tells whether
    // hitPoint has ever been filled.
    aimPointSet_ = true;
}

void WeaponBehavior::FadeMuzzle() {
    if (muzzleFlash) {
        auto flash = muzzleFlash->GetComponent<Renderer>();
        // The enabled renderer marks a live flash; the alpha serves as its countdown and the
        // renderer goes off when it reaches 0.
        if (flash && flash->enabled()) {
            muzzleFlashColor.a -= muzzleFlashReduction * Time::deltaTime();
            if (muzzleFlashColor.a <= 0) flash->SetEnabled(false);
        }
    }
    if (muzzleLightObj)
        if (auto light = muzzleLightObj->GetComponent<Light>();
            light && light->enabled() && light->intensity > 0 &&
            Time::time() - shootStartTime >= muzzleLightDelay) {
            // The light holds its full strength for muzzleLightDelay after the shot and only then
            // dims. At 100 per second an intensity of 5 is gone in 0.05 s.
            light->intensity -= muzzleLightReduction * Time::deltaTime();
            if (light->intensity <= 0) light->SetEnabled(false);
        }
}

void WeaponBehavior::ReadFireInput() {
    // Letting go of the trigger rearms both one-per-press latches. A press already answered by the
    // under-water click is treated as released, so it cannot fire until waterFireState is cleared.
    if (!FireHeld() || waterFireState) {
        semiState = false;
        burstHold = false;
        return;
    }
    // The order of the tests decides the mode: semi-automatic wins if burstFire is set as well,
    // and automatic is what remains when neither is.
    if (semiAuto) {
        if (!semiState) {
            Fire();
            // The press is used up whether or not Fire let a shot go, so a refused shot needs a
            // new press.
            semiState = true;
        }
    } else if (burstFire) {
        if (!burstState && !burstHold) {
            // Only starts the burst; ContinueBurst does the firing. burstHold then keeps a trigger
            // held down from starting a second burst.
            burstState = true;
            if (burstShotsFired < burstShots) burstHold = true;
        }
    } else {
        Fire();
    }
}

void WeaponBehavior::ContinueBurst() {
    if (!burstState) return;
    // With startTime at 10 and readyTime at 0.6 the weapon counts as not ready until 10.6.
    const bool notReady = Time::time() < startTime + readyTime;
    if (!canShoot || Reloading() || Switching() || SprintClipTime() > kSprintClipOut || notReady) {
        burstState      = false;
        burstShotsFired = 0;
    }
    if (burstShotsFired < burstShots) {
        // Called on every frame while shots are owed, whether or not the trigger is still held, so
        // the spacing between shots depends on Fire's own fire rate gate.
        Fire();
    } else if (!FireHeld()) {
        // A finished burst stays latched until the trigger is released: with 3 of 3 fired and fire
        // still held, neither Fire nor a new burst follows.
        burstState      = false;
        burstShotsFired = 0;
    }
}

void WeaponBehavior::TurnGun() {
    const float dt = Time::smoothDeltaTime();
    if (dt <= 0) return;
    // Each axis is damped on its own and takes the short way round: from 350 to 10 degrees it
    // turns 20, not 340. gunAngleVel carries the speed from frame to frame, so it must persist
    // between calls.
    for (int axis = 0; axis < 3; ++axis)
        gunAngles[axis] = Mathf::SmoothDampAngle(gunAngles[axis], gunAnglesTarget[axis],
                                                 gunAngleVel[axis], 0.14f, Mathf::Infinity, dt);
    transform()->SetLocalRotation(Quat::Euler(gunAngles));
}

// Left Shift with Z computes the spray as a shot would (drawing it is the console's).
void WeaponBehavior::DeveloperSprayRay() {
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::Z) && mainCamTransform) {
        const Vector3 from = mainCamTransform->position(), along = SprayDirection();
        Log::Info("spray ray from ({}, {}, {}) along ({}, {}, {})", from.x, from.y, from.z, along.x,
                  along.y, along.z);
    }
}

// --- Every physics step

void WeaponBehavior::FixedUpdate() {
    // Done before the time and unarmed tests, so releasing fire ends shooting in a sprint for
    // every slot.
    if (!FireHeld()) {
        sprintingAndShooting = false;
        shootInSprint        = false;
    }
    if (Time::timeScale() <= 0 || Time::deltaTime() <= 0) return;
    if (FPSWalkerComponent) {
        horizontal = FPSWalkerComponent->inputX;
        vertical   = FPSWalkerComponent->inputY;
    }
    ShowAmmo();
    OfferAmmo();
    // The no-weapon slot still updates the HUD and the ammo offer above, but has nothing to gate.
    if (unarmed) return;
    if (Alive()) {
        // Worked out before the gates, so they see this step's value. With a last cartridge
        // started at 20 and reloadLastTime at 1.2, it holds until 21.2.
        lastReload = Time::time() < reloadLastStartTime + reloadLastTime;
        // Cancels a shell that is still waiting to be ejected once the walker can run.
        if (FPSWalkerComponent && FPSWalkerComponent->canRun) StopCoroutine("SpawnShell");
        GateSprint();
        EmptyClick();
        AutoReload();
        SwitchFireMode();
        BarrelSmoke();
        // A pause of 0.75 s ends the run of shots. The count is cleared after BarrelSmoke, so that
        // step runs with the count still intact.
        if (Time::time() - shootStartTime >= 0.75f) bulletsJustFired = 0;
    }
    // Also runs for a dead player, so the sprint clip is not left without its step.
    SprintClip();
}

void WeaponBehavior::ShowAmmo() {
    // These are statics shared by all slots, so the weapon that steps last sets the display; it is
    // correct as long as only the weapon in hand is active.
    GUIManagerInGame::magazinebullets         = bulletsLeft;
    GUIManagerInGame::totalbullets            = ammo;
    GUIManagerInGame::totalbulletsPerMagazine = bulletsPerClip;
}

void WeaponBehavior::OfferAmmo() {
    auto offers = AdButtonScheduling::instance;
    if (!offers) return;
    // Counts the magazine with the reserve. With maxAmmo at 999 the limit is 99.9, so 99 rounds
    // raise the offer and 100 withdraw it. A maxAmmo of 0 never raises it, because 0 is not below
    // 0.
    const int rounds = ammo + bulletsLeft;
    if (rounds >= 0 && static_cast<float>(rounds) < 0.1f * static_cast<float>(maxAmmo))
        offers->TriggerLowAmmo();
    else
        offers->UnTriggerLowAmmo();
}

// --- Shared

bool WeaponBehavior::Reloading() const {
    // The flag lives on the sights, not on the weapon, so a player without Ironsights never counts
    // as reloading.
    return IronsightsComponent && IronsightsComponent->reloading;
}

bool WeaponBehavior::Switching() const {
    return PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
}

bool WeaponBehavior::FireHeld() const {
    return InputComponent && InputComponent->fireHold;
}

bool WeaponBehavior::Alive() const {
    // A missing FPSPlayer counts as alive, so the weapon still works without one.
    return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= 1;
}

float WeaponBehavior::SprintClipTime() const {
    auto  clips = GetComponent<Animation>();
    auto* state =
        clips ? clips->FindState(PistolSprintAnim ? "PistolSprinting" : "RifleSprinting") : nullptr;
    // A missing Animation or clip reads as 0, the raised position, so a weapon without a sprint
    // clip is not held back by the lowered-gun test.
    return state ? state->normalizedTime() : 0;
}

void WeaponBehavior::Click(const std::string& clip) {
    if (!otherfx || clip.empty() || !player::SoundFxOn()) return;
    // Sets normal pitch for the click even in slow motion; the next frame step puts the time scale
    // back.
    otherfx->pitch = 1;
    otherfx->PlayOneShot(AudioClip::Load(clip), 1);
}

// The method names have to stay in step with the strings used to start and stop routines, such as
// "Reload" and "SpawnShell" above. Running state like burstState and semiState is not registered.
REGISTER_COMPONENT(WeaponBehavior) {
    using W = WeaponBehavior;
    type.Field("playerObj", &W::playerObj)
        .Field("weaponObj", &W::weaponObj)
        .Field("ammoGuiObj", &W::ammoGuiObj)
        .Field("AmmoText1", &W::AmmoText1)
        .Field("AmmoText2", &W::AmmoText2)
        .Field("myTransform", &W::myTransform)
        .Field("mainCamTransform", &W::mainCamTransform)
        .Field("FPSWalkerComponent", &W::FPSWalkerComponent)
        .Field("PlayerWeaponsComponent", &W::PlayerWeaponsComponent)
        .Field("IronsightsComponent", &W::IronsightsComponent)
        .Field("FPSPlayerComponent", &W::FPSPlayerComponent)
        .Field("InputComponent", &W::InputComponent)
        .Field("MouseLookComponent", &W::MouseLookComponent)
        .Field("WeaponEffectsComponent", &W::WeaponEffectsComponent)
        .Field("aSources", &W::aSources)
        .Field("firefx", &W::firefx)
        .Field("otherfx", &W::otherfx)
        .Field("capsule", &W::capsule)
        .Field("knifeLeftLimit", &W::knifeLeftLimit)
        .Field("knifeRightLimit", &W::knifeRightLimit)
        .Field("weaponDropObj", &W::weaponDropObj)
        .Field("cameraObj", &W::cameraObj)
        .Field("isGrenade", &W::isGrenade)
        .Field("weaponMesh", &W::weaponMesh)
        .Field("haveWeapon", &W::haveWeapon)
        .Field("weaponNumber", &W::weaponNumber)
        .Field("ammo", &W::ammo)
        .Field("bulletsPerClip", &W::bulletsPerClip)
        .Field("bulletsToReload", &W::bulletsToReload)
        .Field("maxAmmo", &W::maxAmmo)
        .Field("damage", &W::damage)
        .Field("damageX", &W::damageX)
        .Field("force", &W::force)
        .Field("range", &W::range)
        .Field("fireRate", &W::fireRate)
        .Field("projectileCount", &W::projectileCount)
        .Field("fireModeSelectable", &W::fireModeSelectable)
        .Field("semiAuto", &W::semiAuto)
        .Field("burstFire", &W::burstFire)
        .Field("burstAndAuto", &W::burstAndAuto)
        .Field("burstShots", &W::burstShots)
        .Field("silentShots", &W::silentShots)
        .Field("fireableUnderwater", &W::fireableUnderwater)
        .Field("unarmed", &W::unarmed)
        .Field("meleeSwingDelay", &W::meleeSwingDelay)
        .Field("showAimingCrosshair", &W::showAimingCrosshair)
        .Field("droppable", &W::droppable)
        .Field("addsToTotalWeaps", &W::addsToTotalWeaps)
        .Field("dropWillDupe", &W::dropWillDupe)
        .Field("weaponUnzoomXPosition", &W::weaponUnzoomXPosition)
        .Field("weaponUnzoomYPosition", &W::weaponUnzoomYPosition)
        .Field("weaponUnzoomZPosition", &W::weaponUnzoomZPosition)
        .Field("weaponZoomXPosition", &W::weaponZoomXPosition)
        .Field("weaponZoomYPosition", &W::weaponZoomYPosition)
        .Field("weaponZoomZPosition", &W::weaponZoomZPosition)
        .Field("weaponSprintXPosition", &W::weaponSprintXPosition)
        .Field("weaponSprintYPosition", &W::weaponSprintYPosition)
        .Field("weaponSprintZPosition", &W::weaponSprintZPosition)
        .Field("canZoom", &W::canZoom)
        .Field("zoomFOV", &W::zoomFOV)
        .Field("swayAmountUnzoomed", &W::swayAmountUnzoomed)
        .Field("swayAmountZoomed", &W::swayAmountZoomed)
        .Field("PistolSprintAnim", &W::PistolSprintAnim)
        .Field("sprintBobAmountX", &W::sprintBobAmountX)
        .Field("sprintBobAmountY", &W::sprintBobAmountY)
        .Field("walkBobAmountX", &W::walkBobAmountX)
        .Field("walkBobAmountY", &W::walkBobAmountY)
        .Field("proneBobAmountX", &W::proneBobAmountX)
        .Field("proneBobAmountY", &W::proneBobAmountY)
        .Field("gunAnglesTarget", &W::gunAnglesTarget)
        .Field("fireAnimSpeed", &W::fireAnimSpeed)
        .Field("bulletMask", &W::bulletMask)
        .Field("bulletsLeft", &W::bulletsLeft)
        .Field("reloadTime", &W::reloadTime)
        .Field("reloadAnimSpeed", &W::reloadAnimSpeed)
        .Field("shellRldAnimSpeed", &W::shellRldAnimSpeed)
        .Field("readyAnimSpeed", &W::readyAnimSpeed)
        .Field("readyTime", &W::readyTime)
        .Field("reloadLastTime", &W::reloadLastTime)
        .Field("muzzleFlash", &W::muzzleFlash)
        .Field("muzzleFlashColor", &W::muzzleFlashColor)
        .Field("muzzleLightObj", &W::muzzleLightObj)
        .Field("muzzleLightDelay", &W::muzzleLightDelay)
        .Field("muzzleLightReduction", &W::muzzleLightReduction)
        .Field("useBarrelSmoke", &W::useBarrelSmoke)
        .Field("barrelSmokeShots", &W::barrelSmokeShots)
        .Field("barrelSmokeParticles", &W::barrelSmokeParticles)
        .Field("barrelSmokePos", &W::barrelSmokePos)
        .Field("muzzleSmokeParticles", &W::muzzleSmokeParticles)
        .Field("muzzleSmokeColor", &W::muzzleSmokeColor)
        .Field("muzzleSmokeAlpha", &W::muzzleSmokeAlpha)
        .Field("shotSpread", &W::shotSpread)
        .Field("kickUp", &W::kickUp)
        .Field("kickSide", &W::kickSide)
        .Field("kickBackAmtUnzoom", &W::kickBackAmtUnzoom)
        .Field("kickBackAmtZoom", &W::kickBackAmtZoom)
        .Field("useViewClimb", &W::useViewClimb)
        .Field("viewClimbUp", &W::viewClimbUp)
        .Field("viewClimbSide", &W::viewClimbSide)
        .Field("viewClimbRight", &W::viewClimbRight)
        .Field("useRecoilIncrease", &W::useRecoilIncrease)
        .Field("shotsBeforeRecoil", &W::shotsBeforeRecoil)
        .Field("viewKickIncrease", &W::viewKickIncrease)
        .Field("aimDirRecoilIncrease", &W::aimDirRecoilIncrease)
        .Field("shellPrefabRB", &W::shellPrefabRB)
        .Field("shellPrefabMesh", &W::shellPrefabMesh)
        .Field("shellEjectPosition", &W::shellEjectPosition)
        .Field("shellScale", &W::shellScale)
        .Field("shellEjectDelay", &W::shellEjectDelay)
        .Field("shellForce", &W::shellForce)
        .Field("shellUp", &W::shellUp)
        .Field("shellSide", &W::shellSide)
        .Field("shellForward", &W::shellForward)
        .Field("shellRotateUp", &W::shellRotateUp)
        .Field("shellRotateSide", &W::shellRotateSide)
        .Field("shellDuration", &W::shellDuration)
        .Field("fireSnd", &W::fireSnd)
        .Field("reloadSnd", &W::reloadSnd)
        .Field("reloadLastSnd", &W::reloadLastSnd)
        .Field("noammoSnd", &W::noammoSnd)
        .Field("readySnd", &W::readySnd)
        .Field("accuracy", &W::accuracy)
        .Field("targetWidth", &W::targetWidth)
        .Field("aimDistance", &W::aimDistance)
        .Field("targetlock", &W::targetlock)
        .Method("Fire", &W::Fire)
        .Method("FireOneShot", &W::FireOneShot)
        .Method("Reload", &W::Reload)
        .Method("SpawnShell", &W::SpawnShell)
        .Method("ShootInSprintAfter", &W::ShootInSprintAfter)
        .Method("ShootAfter", &W::ShootAfter)
        .Method("ResetSprintShootVariables", &W::ResetSprintShootVariables)
        .Method("WeaponKick", &W::WeaponKick)
        .Method("MuzzFlash", &W::MuzzFlash);
}
