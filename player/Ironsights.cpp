// Ironsights: the first frame, the frame step in its order (field of view, the gun's smoothed
// position, kick-back, pose, bob weights, jump, the aimed or hip pose, bob amounts), the field of
// view and the two poses that decide the gun's target position.

#include "player/Ironsights.h"

#include "core/GameState.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "hud/GUIManagerInGame.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/VerticalBob.h"
#include "player/WeaponBehavior.h"

Ironsights::Ironsights()                  = default;
Ironsights::Ironsights(const Ironsights&) = default;
Ironsights::~Ironsights()                 = default;

namespace {

constexpr float kKickBackFor   = 0.1f;   // s after a shot the gun sits back
constexpr float kSprintClipOut = 0.35f;  // sprint clip time past which the sights stay down
constexpr float kBobGain       = 0.12f;  // k x frame time of the gun's bob

bool SniperInHand() {
    using G     = GameState::AllGuns;
    const G gun = GameState::GetInstance().currentWeapon;
    return gun == G::Sniper || gun == G::Sniper_1 || gun == G::Sniper_2;
}

// Plays nothing when the clip name is empty, the camera is missing or sound effects are off. Aimed
// and Hip flip zoomSfxState either way, so a skipped sound is not made up for later.
void PlayAtCamera(const std::string& clip, const Ref<Transform>& camera) {
    if (clip.empty() || !camera || !player::SoundFxOn()) return;
    AudioSource::PlayClipAtPoint(AudioClip::Load(clip), camera->position());
}

}  // namespace

// --- First frame

void Ironsights::Start() {
    if (auto camera = Camera::main()) mainCamTransform = camera->transform();
    FindParts();
}

// The rig's parts, found once from the player; the weapon in hand is the selection's.
bool Ironsights::FindParts() {
    // Update comes here every frame, so each lookup runs just while its reference is empty: a part
    // set beforehand is kept, and a missing one is tried again next frame.
    if (!FPSPlayerComponent) {
        Ref<GameObject> owner = playerObj ? playerObj : player::FindTagged("Player");
        if (owner) FPSPlayerComponent = owner->GetComponent<FPSPlayer>();
    }
    if (FPSPlayerComponent) {
        const auto owner = FPSPlayerComponent->gameObject();
        if (!FPSWalker) FPSWalker = owner->GetComponent<FPSRigidBodyWalker>();
        if (!InputComponent) InputComponent = owner->GetComponent<InputControl>();
        // The leading :: reaches the class, since the member of the same name hides it inside
        // Ironsights; the two bobs below need it too.
        if (!SmoothMouseLook)
            SmoothMouseLook = owner->GetComponentInChildren<::SmoothMouseLook>(true);
        if (!VerticalBob) VerticalBob = owner->GetComponentInChildren<::VerticalBob>(true);
        if (!HorizontalBob) HorizontalBob = owner->GetComponentInChildren<::HorizontalBob>(true);
        if (!PlayerWeaponsComponent)
            PlayerWeaponsComponent = owner->GetComponentInChildren<PlayerWeapons>(true);
    }
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = GetComponent<PlayerWeapons>();
    if (!mainCamTransform)
        if (auto camera = Camera::main()) mainCamTransform = camera->transform();
    if (!WeapCameraObj && PlayerWeaponsComponent && PlayerWeaponsComponent->weaponCamera)
        WeapCameraObj = PlayerWeaponsComponent->weaponCamera->GetComponent<Camera>();
    // WeaponBehaviorComponent and gun are not looked up here, so frames are skipped until a
    // selection has set both. SmoothMouseLook, InputComponent and WeapCameraObj are not required:
    // Aimed, Hip, SprintingForward and FieldOfView check them for null.
    return FPSPlayerComponent && FPSWalker && VerticalBob && HorizontalBob &&
           PlayerWeaponsComponent && WeaponBehaviorComponent && gun && mainCamTransform;
}

// --- Every frame: nothing before the mission begins or while the clock stands, so the frame-time
// divisions below never see 0; missing parts keep the last placement.

void Ironsights::Update() {
    dt_ = Time::deltaTime();
    if (!player::MissionBegun() || Time::timeScale() <= 0 || dt_ <= 0 || !FindParts()) return;
    // Smoothing comes first and works on the targets left by the previous frame; later steps set
    // new ones. A change of pose therefore reaches the camera and the gun one frame later.
    FieldOfView();
    MoveGun();
    KickBack();
    if (FPSWalker->moving)
        Moving();
    else
        StandingStill();
    BobWeights();
    Jump();
    SprintClipTime();
    const bool aimed = AimedPose();
    if (aimed)
        Aimed();
    else
        Hip();
    // Has to follow Aimed and Hip: both write nextPosZ, and BobAmounts replaces that depth while
    // sprinting or prone.
    BobAmounts(aimed);
}

// The weapon camera takes the main camera's value before this frame's change.
void Ironsights::FieldOfView() {
    auto main = mainCamTransform->GetComponent<Camera>();
    if (!main) return;
    const float before = main->fieldOfView;
    newFov = Mathf::SmoothDamp(before, nextFov, dampFOV, FovSmoothSpeed, Mathf::Infinity, dt_);
    if (WeapCameraObj) {
        // With the main camera at 75 degrees and the default difference, an ordinary weapon is
        // drawn at 75 - 20 = 55 and an unzoomed sniper rifle at 65. Once zoomed, the sniper's
        // weapon camera goes straight to 1, without smoothing.
        if (SniperInHand())
            WeapCameraObj->fieldOfView = Zoomed() ? 1 : before - 10;
        else
            WeapCameraObj->fieldOfView = before - weaponCamFovDiff;
    }
    main->fieldOfView = newFov;
}

void Ironsights::MoveGun() {
    const float inf = Mathf::Infinity;
    // dampVel and recZDamp carry the speed of each motion between frames; clearing them midway
    // would make the gun jerk. The kick is smoothed on its own and then added to the depth, so a
    // shot does not disturb the pose's motion.
    newPosX         = Mathf::SmoothDamp(newPosX, nextPosX, dampVel.x, yDampSpeed, inf, dt_);
    newPosY         = Mathf::SmoothDamp(newPosY, nextPosY, dampVel.y, yDampSpeed, inf, dt_);
    newPosZ         = Mathf::SmoothDamp(newPosZ, nextPosZ, dampVel.z, zDampSpeed, inf, dt_);
    zPosRec         = Mathf::SmoothDamp(zPosRec, zPosRecNext, recZDamp, 0.25f, inf, dt_);
    tempGunPos      = Vector3(newPosX, newPosY, newPosZ + zPosRec);
    gun->SetLocalPosition(tempGunPos);
}

void Ironsights::KickBack() {
    const auto& weapon = WeaponBehaviorComponent;
    // This 0.1 s window is shorter than the kick's 0.25 s smoothing, so a single shot turns back
    // before reaching the full amount, while shots less than 0.1 s apart hold the target and push
    // the gun further.
    if (Time::time() - weapon->shootStartTime < kKickBackFor)
        zPosRecNext = Zoomed() ? weapon->kickBackAmtZoom : weapon->kickBackAmtUnzoom;
    else
        zPosRecNext = 0;
}

// --- Aimed or at the hip

bool Ironsights::AimedPose() const {
    const auto& weapon = WeaponBehaviorComponent;
    const float now    = Time::time();
    // The zoomed flag alone does not give the pose: during a reload, just after a switch or with a
    // melee weapon the gun still goes to Hip. A weapon switched to at 20 s with a readyTime of 0.5
    // can be aimed only after 20.5 s. FieldOfView, KickBack and SprintingForward test the flag
    // itself, so they can act as zoomed while the gun is at the hip.
    return Zoomed() && FPSPlayerComponent->hitPoints > 1 &&
           now > PlayerWeaponsComponent->switchTime + weapon->readyTime && !reloading &&
           gunAnimTime < kSprintClipOut && Gun() && PlayerWeaponsComponent->currentWeapon != 0 &&
           weapon->reloadLastStartTime + weapon->reloadLastTime < now;
}

void Ironsights::Aimed() {
    const auto& weapon = *WeaponBehaviorComponent;
    nextFov            = weapon.zoomFOV;
    if (GameState::GetInstance().CurrentWeaponIsSniper()) {
        if (!scopeShown_) ShowScope(true);
        auto screens = GUIManagerInGame::instance;
        // The slider runs backwards: with minZoom 10 and maxZoom 40, a value of 10 gives 40
        // degrees and a value of 40 gives 10, so a higher value magnifies more. Without a slider
        // the weapon's zoomFOV stands.
        if (screens && screens->sniperZoomSlider)
            nextFov = screens->maxZoom + screens->minZoom - screens->sniperZoomSlider->value();
    }
    FovSmoothSpeed = 0.09f;
    yDampSpeed     = 0.09f;
    zDampSpeed     = 0.15f;

    // Dividing by the frame time offsets the frame time that HandToBobs multiplies into the bob
    // amounts: k is 6 at 0.02 s and 3 at 0.04 s. A zero divisor below means no bob instead of a
    // division by zero.
    const float k    = kBobGain / dt_;
    const float bobX = sprintBobAmtX != 0 ? HorizontalBob->translateChange / sprintBobAmtX : 0;
    const float bobY = sprintBobAmtY != 0 ? VerticalBob->translateChange / sprintBobAmtY : 0;
    // Sway from side and raise is cut to two thirds while aiming; the lean, the sideways base
    // position and the crawling weights that Hip applies are left out.
    nextPosX = idleX + weapon.weaponZoomXPosition + side / 1.5f + bobDir * gunRunSide * k * bobX;
    nextPosY = jumpmove + jumpAmt + climbMove + switchMove + bobMove + idleY +
               weapon.weaponZoomYPosition + raise / 1.5f + bobDir * gunRunUp * k * bobY;
    nextPosZ = weapon.weaponZoomZPosition;

    FPSWalker->zoomSpeed = true;
    // Aimed runs every frame, so the flag lets the sound play once per raise; Hip sets it again
    // when the gun comes down.
    if (zoomSfxState) {
        PlayAtCamera(sightsUpSnd, mainCamTransform);
        zoomSfxState = false;
    }
    // Worked out from the base sensitivity each time, never from the last result, so the factor
    // does not compound: 4 stays at 2 with a factor of 0.5.
    if (SmoothMouseLook)
        SmoothMouseLook->sensitivityAmt = SmoothMouseLook->sensitivity * zoomSensitivity;
}

void Ironsights::Hip() {
    const auto& weapon = *WeaponBehaviorComponent;
    if (scopeShown_) ShowScope(false);
    // Coming down takes twice as long as the 0.09 s of aiming. Unlike Aimed, this pose leaves
    // nextFov alone, so a value set earlier stands.
    FovSmoothSpeed = 0.18f;
    yDampSpeed     = PlayerWeaponsComponent->switching ? 0.2f : 0.18f;
    zDampSpeed     = 0.1f;

    const float k    = kBobGain / dt_;
    const float bobX = sprintBobAmtX != 0 ? HorizontalBob->translateChange / sprintBobAmtX : 0;
    const float bobY = sprintBobAmtY != 0 ? VerticalBob->translateChange / sprintBobAmtY : 0;
    nextPosX         = side + idleX + sideMove + horizontalGunPosAmt + FPSWalker->leanAmt / 60 +
               bobDir * gunRunSide * k * bobX * proneSwayX;
    nextPosY = raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove +
               weapon.weaponUnzoomYPosition + bobDir * gunRunUp * k * bobY * proneSwayY;
    nextPosZ = weapon.weaponUnzoomZPosition;

    FPSWalker->zoomSpeed = false;
    // With a melee weapon in hand the flag stays false, so the sound waits until a gun is at the
    // hip.
    if (!zoomSfxState && Gun()) {
        PlayAtCamera(sightsDownSnd, mainCamTransform);
        zoomSfxState = true;
    }
    if (SmoothMouseLook) SmoothMouseLook->sensitivityAmt = SmoothMouseLook->sensitivity;
}

// The scope: the slider and the scope image, with the weapon camera and the HUD objects that the
// scope hides. The weapon camera's own component is switched: the holder sits below its object.
void Ironsights::ShowScope(bool shown) {
    scopeShown_ = shown;
    if (auto screens = GUIManagerInGame::instance) {
        if (screens->sniperZoomSlider)
            player::SetActive(screens->sniperZoomSlider->gameObject(), shown);
        player::SetActive(screens->sniperZoomScope, shown);
        for (const auto& obj : screens->offOnSniperZoom) player::SetActive(obj, !shown);
    }
    Ref<Camera> weaponCamera = WeapCameraObj;
    // The holder's camera is preferred to WeapCameraObj, which FindParts leaves untouched once it
    // is set.
    if (PlayerWeaponsComponent && PlayerWeaponsComponent->weaponCamera)
        weaponCamera = PlayerWeaponsComponent->weaponCamera->GetComponent<Camera>();
    if (weaponCamera) weaponCamera->SetEnabled(!shown);
}

// --- Shared

bool Ironsights::Gun() const {
    return WeaponBehaviorComponent && !WeaponBehaviorComponent->Melee();
}

bool Ironsights::Zoomed() const {
    return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

bool Ironsights::FullHeight() const {
    return FPSWalker->midPos >= FPSWalker->standingCamHeight;
}

bool Ironsights::Low() const {
    // Low and FullHeight leave a gap for the change of stance: with a standing height of 1, a
    // midPos of 0.9 without crouching is neither.
    return FPSWalker->crouched || FPSWalker->midPos < 0.85f * FPSWalker->standingCamHeight;
}

REGISTER_COMPONENT(Ironsights) {
    using I = Ironsights;
    // Of the pose state just gunup is registered; targets, smoothing speeds and current bob
    // amounts start from their defaults in the class.
    type.Field("SmoothMouseLook", &I::SmoothMouseLook)
        .Field("PlayerWeaponsComponent", &I::PlayerWeaponsComponent)
        .Field("FPSWalker", &I::FPSWalker)
        .Field("VerticalBob", &I::VerticalBob)
        .Field("HorizontalBob", &I::HorizontalBob)
        .Field("FPSPlayerComponent", &I::FPSPlayerComponent)
        .Field("InputComponent", &I::InputComponent)
        .Field("WeaponBehaviorComponent", &I::WeaponBehaviorComponent)
        .Field("playerObj", &I::playerObj)
        .Field("weaponObj", &I::weaponObj)
        .Field("CameraObj", &I::CameraObj)
        .Field("WeapCameraObj", &I::WeapCameraObj)
        .Field("gunObj", &I::gunObj)
        .Field("gun", &I::gun)
        .Field("defaultFov", &I::defaultFov)
        .Field("sprintFov", &I::sprintFov)
        .Field("weaponCamFovDiff", &I::weaponCamFovDiff)
        .Field("FovSmoothSpeed", &I::FovSmoothSpeed)
        .Field("zoomMode", &I::zoomMode)
        .Field("zoomSensitivity", &I::zoomSensitivity)
        .Field("sightsUpSnd", &I::sightsUpSnd)
        .Field("sightsDownSnd", &I::sightsDownSnd)
        .Field("sprintStrafeRoll", &I::sprintStrafeRoll)
        .Field("walkStrafeRoll", &I::walkStrafeRoll)
        .Field("cameraIdleBob", &I::cameraIdleBob)
        .Field("cameraSwimBob", &I::cameraSwimBob)
        .Field("WalkHorizontalBobAmount", &I::WalkHorizontalBobAmount)
        .Field("WalkVerticalBobAmount", &I::WalkVerticalBobAmount)
        .Field("WalkBobPitchAmount", &I::WalkBobPitchAmount)
        .Field("WalkBobRollAmount", &I::WalkBobRollAmount)
        .Field("WalkBobYawAmount", &I::WalkBobYawAmount)
        .Field("WalkBobSpeed", &I::WalkBobSpeed)
        .Field("CrouchHorizontalBobAmount", &I::CrouchHorizontalBobAmount)
        .Field("CrouchVerticalBobAmount", &I::CrouchVerticalBobAmount)
        .Field("CrouchBobPitchAmount", &I::CrouchBobPitchAmount)
        .Field("CrouchBobRollAmount", &I::CrouchBobRollAmount)
        .Field("CrouchBobYawAmount", &I::CrouchBobYawAmount)
        .Field("CrouchBobSpeed", &I::CrouchBobSpeed)
        .Field("ProneHorizontalBobAmount", &I::ProneHorizontalBobAmount)
        .Field("ProneVerticalBobAmount", &I::ProneVerticalBobAmount)
        .Field("ProneBobPitchAmount", &I::ProneBobPitchAmount)
        .Field("ProneBobRollAmount", &I::ProneBobRollAmount)
        .Field("ProneBobYawAmount", &I::ProneBobYawAmount)
        .Field("ProneBobSpeed", &I::ProneBobSpeed)
        .Field("ZoomHorizontalBobAmount", &I::ZoomHorizontalBobAmount)
        .Field("ZoomVerticalBobAmount", &I::ZoomVerticalBobAmount)
        .Field("ZoomBobPitchAmount", &I::ZoomBobPitchAmount)
        .Field("ZoomBobRollAmount", &I::ZoomBobRollAmount)
        .Field("ZoomBobYawAmount", &I::ZoomBobYawAmount)
        .Field("ZoomBobSpeed", &I::ZoomBobSpeed)
        .Field("SprintHorizontalBobAmount", &I::SprintHorizontalBobAmount)
        .Field("SprintVerticalBobAmount", &I::SprintVerticalBobAmount)
        .Field("SprintBobPitchAmount", &I::SprintBobPitchAmount)
        .Field("SprintBobRollAmount", &I::SprintBobRollAmount)
        .Field("SprintBobYawAmount", &I::SprintBobYawAmount)
        .Field("SprintBobSpeed", &I::SprintBobSpeed)
        .Field("gunup", &I::gunup);
}
