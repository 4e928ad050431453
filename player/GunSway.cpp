/*
 * Turns the weapon holder each frame from the followed camera's angles, the bob and the player's
 * lean. Start finds the components and seeds the smoothed angles; Update then picks the gains for
 * the pose, measures how far the smoothed angles lag behind the camera, and writes the holder's
 * rotation. The three steps share their results through fields, so they must run in that order.
 * The sideways and vertical offsets leave through Ironsights, the rest through the transform.
 */
#include "player/GunSway.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "player/WeaponBehavior.h"

GunSway::GunSway()               = default;
GunSway::GunSway(const GunSway&) = default;
GunSway::~GunSway()              = default;

namespace {
constexpr float kBobTurnRate = 60;  // degrees/s of the bob yaw and roll
}

void GunSway::Start() {
    myTransform = transform();
    if (!playerObj) playerObj = player::FindTagged("Player");
    if (playerObj) {
        FPSPlayerComponent  = playerObj->GetComponent<FPSPlayer>();
        FPSWalkerComponent  = playerObj->GetComponent<FPSRigidBodyWalker>();
        HorizontalBob       = playerObj->GetComponentInChildren<::HorizontalBob>(true);
        IronsightsComponent = playerObj->GetComponentInChildren<Ironsights>(true);
    }
    // Fallback for sights that sit on this object instead of below the player.
    if (!IronsightsComponent) IronsightsComponent = GetComponent<Ironsights>();
    if (!cameraObj)
        if (auto main = Camera::main()) cameraObj = main->gameObject();
    walkBobYawAmount    = Mathf::Clamp01(walkBobYawAmount);
    walkBobRollAmount   = Mathf::Clamp01(walkBobRollAmount);
    sprintBobYawAmount  = Mathf::Clamp01(sprintBobYawAmount);
    sprintBobRollAmount = Mathf::Clamp01(sprintBobRollAmount);
    if (cameraObj) {
        // Starting from the camera's present angles makes the first lag zero; from 0 the gun would
        // swing in as if the player had just spun round.
        const Vector3 angles = cameraObj->transform()->eulerAngles();
        targetRotation2      = angles;
        targetRotationRoll   = angles.y;
    }
}

// Like the sights, nothing while the clock stands: the gains are divided by the frame time.
void GunSway::Update() {
    dt_ = Time::deltaTime();
    if (!player::MissionBegun() || Time::timeScale() <= 0 || dt_ <= 0) return;
    // Fetched every frame because the current weapon can change; its sway factors feed the gains
    // below.
    if (FPSPlayerComponent) WeaponBehaviorComponent = FPSPlayerComponent->WeaponBehaviorComponent;
    if (!WeaponBehaviorComponent || !FPSWalkerComponent || !IronsightsComponent || !cameraObj)
        return;
    PoseGains();
    Sway();
    Turn();
}

void GunSway::PoseGains() {
    const auto& weapon = *WeaponBehaviorComponent;
    // This branch tests canRun alone, so it also overrides aiming. Roll sway is off here, and
    // localRoll fades out through the lerp in Sway.
    if (FPSWalkerComponent->canRun) {
        const float gain = swayAmount * weapon.swayAmountUnzoomed;
        swingAmt         = 0.02f * gain;
        swingSpeed       = 0.000025f * gain;
        rollSpeed        = 0;
        // Rises at 60 degrees/s and stops exactly at the limit: from -16 to 12 takes 28 / 60,
        // about 0.47 s.
        gunBobYaw        = std::min(gunBobYaw + kBobTurnRate * dt_, 12 * sprintBobYawAmount);
        gunBobRoll       = std::min(gunBobRoll + kBobTurnRate * dt_, 15 * sprintBobRollAmount);
        return;
    }
    // Both values only fall here, and without a clamp they can pass the limit by up to one step,
    // 1.2 degrees at 0.02 s. With both roll amounts at 1, sprinting ends at 15 and the walking
    // limit is 15 too, so the roll stays put.
    if (gunBobYaw > -16 * walkBobYawAmount) gunBobYaw -= kBobTurnRate * dt_;
    if (gunBobRoll > 15 * walkBobRollAmount) gunBobRoll -= kBobTurnRate * dt_;
    // Melee weapons and a reload in progress use the unzoomed gains even while the player is
    // zoomed.
    const bool aiming = FPSPlayerComponent && FPSPlayerComponent->zoomed && !weapon.Melee() &&
                        !IronsightsComponent->reloading;
    if (aiming) {
        const float gain = swayAmount * weapon.swayAmountZoomed;
        swingAmt         = 0.025f * gain;
        swingSpeed       = 0.0001f * gain;
        rollSpeed        = rollSwayAmount * 0.075f * weapon.swayAmountZoomed;
    } else {
        const float gain = swayAmount * weapon.swayAmountUnzoomed;
        swingAmt         = 0.035f * gain;
        swingSpeed       = 0.00015f * gain;
        rollSpeed        = rollSwayAmount * 0.025f * weapon.swayAmountUnzoomed;
    }
}

void GunSway::Sway() {
    targetRotation             = cameraObj->transform()->eulerAngles();
    const float pitch          = targetRotation.x;
    const float yaw            = targetRotation.y;
    // Dividing by the frame time turns the lag of one frame into a turning rate. Unzoomed with
    // factors of 1 at 0.02 s, the gain is 0.0075: a lag of 2 degrees gives 0.015, while 6 degrees
    // gives 0.045 and is cut to 0.035.
    const float gain           = swingSpeed / dt_;
    // DeltaAngle takes the short way round, so turning from 359 to 1 degree counts as 2, not -358.
    // The minus sign makes the gun trail the turn.
    localSide                  = -gain * Mathf::DeltaAngle(targetRotation2.y, yaw);
    localRaise                 = gain * Mathf::DeltaAngle(targetRotation2.x, pitch);
    // The clamp needs swingAmt to be zero or more, so the sway factors must not be negative.
    IronsightsComponent->side  = std::clamp(localSide, -swingAmt, swingAmt);
    IronsightsComponent->raise = std::clamp(localRaise, -swingAmt, swingAmt);
    localRoll = Mathf::Lerp(localRoll, -3 * rollSpeed * Mathf::DeltaAngle(targetRotationRoll, yaw),
                            std::min(1.0f, 5 * dt_));
    // The smoothed angles move only after the offsets have read them; with a dampSpeed this short,
    // updating them first would leave almost no lag to measure.
    targetRotation2.x  = Mathf::SmoothDampAngle(targetRotation2.x, pitch, dampVelocity1, dampSpeed,
                                                Mathf::Infinity, dt_);
    targetRotation2.y  = Mathf::SmoothDampAngle(targetRotation2.y, yaw, dampVelocity2, dampSpeed,
                                                Mathf::Infinity, dt_);
    targetRotationRoll = Mathf::SmoothDampAngle(targetRotationRoll, yaw, dampVelocity6, 0.075f,
                                                Mathf::Infinity, dt_);
    auto main          = Camera::main();
    // Without a main camera both rolls are the followed camera's, and the easing has nothing to
    // do.
    zAxis1             = main ? main->transform()->eulerAngles().z : targetRotation.z;
    zAxis2             = targetRotation.z;
    easedRoll_         = Mathf::MoveTowardsAngle(zAxis1, zAxis2, 0.0625f * dt_);
}

// The holder sits below the cameras, so its turn is given in the world: the followed camera's
// pitch and yaw with the bob's yaw, and the eased roll with the sway and bob roll and the lean.
void GunSway::Turn() {
    // dampOrg swings around zero, so the bob degrees act as a multiplier: 0.02 times 12 yaws the
    // gun by 0.24 degrees. A leanPos of 1 rolls it by -10.
    const float bob  = HorizontalBob ? HorizontalBob->dampOrg : 0;
    const float lean = FPSWalkerComponent->leanPos;
    myTransform->SetRotation(Quat::Euler(targetRotation.x, targetRotation.y + bob * gunBobYaw,
                                         easedRoll_ + localRoll - bob * gunBobRoll - 10 * lean));
}

REGISTER_COMPONENT(GunSway) {
    using S = GunSway;
    // When the player is found, Start replaces the four component references registered here; the
    // weapon reference is not registered because Update fetches it.
    type.Field("FPSWalkerComponent", &S::FPSWalkerComponent)
        .Field("IronsightsComponent", &S::IronsightsComponent)
        .Field("HorizontalBob", &S::HorizontalBob)
        .Field("FPSPlayerComponent", &S::FPSPlayerComponent)
        .Field("cameraObj", &S::cameraObj)
        .Field("playerObj", &S::playerObj)
        .Field("weaponObj", &S::weaponObj)
        .Field("dampSpeed", &S::dampSpeed)
        .Field("swayAmount", &S::swayAmount)
        .Field("rollSwayAmount", &S::rollSwayAmount)
        .Field("walkBobYawAmount", &S::walkBobYawAmount)
        .Field("walkBobRollAmount", &S::walkBobRollAmount)
        .Field("sprintBobYawAmount", &S::sprintBobYawAmount)
        .Field("sprintBobRollAmount", &S::sprintBobRollAmount);
}
