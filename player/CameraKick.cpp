/*
 * Moves the main camera with the player and layers the view effects on top of that. While the
 * player lives, each frame runs four steps in a fixed order: position, decay of the previous
 * rotation, this frame's added angles, then the landing dip. The added angles are never removed
 * directly; the decay of later frames pulls them back. Other components feed it through public
 * fields such as bobAngles and dampOriginY, and it passes the dip on to Ironsights. Once dead is
 * set, only the move to the death viewpoint runs.
 */
#include "player/CameraKick.h"

#include <algorithm>

#include "core/GameState.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Ironsights.h"
#include "player/WorldRecenter.h"

CameraKick::CameraKick()                  = default;
CameraKick::CameraKick(const CameraKick&) = default;
CameraKick::~CameraKick()                 = default;

void CameraKick::Start() {
    if (playerObj) {
        FPSWalkerComponent     = playerObj->GetComponent<FPSRigidBodyWalker>();
        FPSPlayerComponent     = playerObj->GetComponent<FPSPlayer>();
        WorldRecenterComponent = playerObj->GetComponent<WorldRecenter>();
        IronsightsComponent    = playerObj->GetComponentInChildren<Ironsights>(true);
    }
    // The weapon holder is searched only if the player object has no Ironsights below it.
    if (!IronsightsComponent && weaponObj)
        IronsightsComponent = weaponObj->GetComponentInChildren<Ironsights>(true);
    // The tutorial uses the first viewpoint and other missions draw one at random. With an empty
    // list index stays 0 and DeathCamera's range check stops there.
    if (!deathTransform.empty())
        index = GameState::GetInstance().currentMission == GameState::AllMissions::k_Tutorial
                    ? 0
                    : Random::Range(0, static_cast<int>(deathTransform.size()));
    auto camera = GetComponent<Camera>();
    Log::Info("this.gameObject.tag {}", tag());
    Log::Info("this.GetComponent<Camera>() {}", camera ? name() + " (Camera)" : "null");
    if (camera && CompareTag("MainCamera")) camera->farClipPlane = 250;
    // Smoothing starts at the player, so the camera does not sweep in from its place in the scene.
    tempLerpPos = playerObj ? playerObj->transform()->position() : transform()->position();
}

void CameraKick::Update() {
    // Besides freezing the view during a pause, this keeps Place from dividing by a zero time
    // scale.
    if (Time::timeScale() <= 0) return;
    if (dead) {
        DeathCamera();
        return;
    }
    // Between the loss of the last hit point and dead being set, the camera holds still.
    if (FPSPlayerComponent && FPSPlayerComponent->hitPoints < 1) return;
    Place();
    DecayKick();
    ApplyAngles();
    LandingDip();
}

Ref<Transform> CameraKick::Rig() const {
    return transform()->parent();
}

void CameraKick::Place() {
    if (!playerObj) return;
    auto        player = playerObj->transform();
    const float now    = Time::time();
    const float lean   = FPSWalkerComponent ? FPSWalkerComponent->leanPos : 0;
    targetPos          = player->position() + player->right() * lean;
    // The window is 0.3 s of game time at normal speed and 0.6 s at half speed.
    const bool recentred =
        WorldRecenterComponent &&
        now - WorldRecenterComponent->worldRecenterTime < 0.3f / Time::timeScale();
    // During the window the camera is put straight on the player, without the lean, and the
    // smoothing velocity is cleared so that an old speed does not carry over afterwards.
    if (recentred) {
        tempLerpPos = player->position();
        dampVel     = Vec3::zero;
    } else {
        // Firm ground: no parent (or the rig's own); on a platform the camera keeps up faster.
        const auto parent = player->parent();
        const bool firm =
            !parent || (WorldRecenterComponent && !WorldRecenterComponent->removePrefabRoot &&
                        parent->gameObject() == player->root()->gameObject());
        const float wanted = firm ? camSmoothSpeed : 0.025f;
        // lerpSpeedAmt is a smoothing time, so smaller means a tighter follow. It changes by at
        // most one unit per second: going from 0.075 to 0.025 takes 0.05 s, which avoids a jolt on
        // stepping onto a platform.
        lerpSpeedAmt       = Mathf::MoveTowards(lerpSpeedAmt, wanted, Time::deltaTime());
        tempLerpPos        = Vec3::SmoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt);
    }
    // The bob offsets are added after the smoothing, which would otherwise flatten them.
    const Vector3 placed = tempLerpPos + player->right() * dampOriginX + Vec3::up * dampOriginY;
    // The rig goes first because moving a parent carries the camera along; the camera's own
    // position is then set on top.
    if (auto rig = Rig()) rig->SetPosition(placed);
    transform()->SetPosition(placed);
}

// The weapons kick the camera's own rotation; it settles back toward the rig's.
void CameraKick::DecayKick() {
    returnSpeed = Time::timeSinceLevelLoad() < 1 ? 32.f : 4.f;
    auto t      = transform();
    // Each frame removes a share of the remaining angle: at 60 frames per second about 7% with a
    // speed of 4, and about 53% with 32.
    t->SetLocalRotation(
        Quat::Slerp(t->localRotation(), Quat::identity(), Time::deltaTime() * returnSpeed));
}

void CameraKick::ApplyAngles() {
    const float dt = Time::deltaTime();
    // With no clip playing the amounts are zeroed, so the last value a clip left behind does not
    // keep turning the camera.
    if (auto clips = GetComponent<Animation>(); !clips || !clips->isPlaying())
        CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0;
    const float sideways = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0;
    const float leanAmt  = FPSWalkerComponent ? FPSWalkerComponent->leanAmt : 0;
    if (IronsightsComponent)
        strafeRollAmt = FPSWalkerComponent && FPSWalkerComponent->sprintActive
                            ? IronsightsComponent->sprintStrafeRoll
                            : IronsightsComponent->walkStrafeRoll;
    Vector3 e = transform()->localEulerAngles();
    // The bob angles are added whole each frame, while the clip amounts are rates: a
    // CameraPitchAmt of 1 turns the view 75 degrees per second.
    e.x += -bobAngles.x + CameraPitchAmt * dt * 75;
    e.y += bobAngles.y + CameraYawAmt * dt * 75;
    // Lean and strafe are scaled by the same returnSpeed that DecayKick has just used, so gain and
    // decay balance: a steady leanAmt of 1 settles near 3 degrees of roll at either speed.
    e.z += -bobAngles.z + CameraRollAmt * dt * 75 - 3 * leanAmt * dt * returnSpeed -
           sideways * strafeRollAmt * dt * returnSpeed;
    transform()->SetLocalEulerAngles(e);
}

// A short dip of the view when the player lands: down for the first half of landTime, back up
// for the second; half as deep while aiming.
void CameraKick::LandingDip() {
    const float now    = Time::time();
    landElapsedTime    = now - landStartTime;
    const bool settled = FPSWalkerComponent && FPSWalkerComponent->fallingDistance < 1.25f &&
                         !FPSWalkerComponent->jumping;
    // The first settled frame starts the clock, and landState keeps it from restarting while the
    // player stays down. It is cleared only in the air and after landTime, so a quick hop within
    // 0.35 s starts no new dip.
    if (settled) {
        if (!landState) {
            landStartTime   = now;
            landElapsedTime = 0;
            landState       = true;
        }
    } else if (landElapsedTime > landTime) {
        landState = false;
    }
    const float dt = Time::deltaTime();
    // With the defaults the value falls to about -3.5 at 0.175 s and climbs back. The final reset
    // to 0 drops whatever uneven frame times left over.
    if (landElapsedTime < landTime * 0.5f)
        landValue -= landAmt * dt;
    else if (landElapsedTime < landTime)
        landValue += landAmt * dt;
    else
        landValue = 0;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // The lowest point gives about -0.036, or -0.018 while zoomed.
    gunDown           = landValue / (zoomed ? 192.f : 96.f);
    if (IronsightsComponent) IronsightsComponent->jumpAmt = gunDown;
}

void CameraKick::DeathCamera() {
    if (index < 0 || index >= static_cast<int>(deathTransform.size())) return;
    const auto& view = deathTransform[static_cast<size_t>(index)];
    if (!view) return;
    const float dt = Time::deltaTime();
    // Both rotation and position cover a share of what is left each frame, about a sixth at 60
    // frames per second with deadTimer1 at 10, so the move starts fast and eases in. The
    // position's share is capped at 1, which a frame longer than 0.1 s would exceed.
    transform()->SetRotation(
        Quat::Slerp(transform()->rotation(), view->rotation(), dt * deadTimer1));
    transform()->SetPosition(
        Vec3::Lerp(transform()->position(), view->position(), std::min(1.0f, dt * deadTimer1)));
}

REGISTER_COMPONENT(CameraKick) {
    using K = CameraKick;
    // Working state such as tempLerpPos, landValue and dead is not registered.
    type.Field("gun", &K::gun)
        .Field("FPSWalkerComponent", &K::FPSWalkerComponent)
        .Field("IronsightsComponent", &K::IronsightsComponent)
        .Field("FPSPlayerComponent", &K::FPSPlayerComponent)
        .Field("WorldRecenterComponent", &K::WorldRecenterComponent)
        .Field("playerObj", &K::playerObj)
        .Field("weaponObj", &K::weaponObj)
        .Field("CameraYawAmt", &K::CameraYawAmt)
        .Field("CameraPitchAmt", &K::CameraPitchAmt)
        .Field("CameraRollAmt", &K::CameraRollAmt)
        .Field("landTime", &K::landTime)
        .Field("landAmt", &K::landAmt)
        .Field("camSmoothSpeed", &K::camSmoothSpeed)
        .Field("deadTimer1", &K::deadTimer1)
        .Field("deathTransform", &K::deathTransform);
}
