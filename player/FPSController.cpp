#include "player/FPSController.h"

#include <algorithm>
#include <cmath>

#include "core/GameState.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "hud/SensitivityManager.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerShared.h"
#include "player/SmoothMouseLook.h"

FPSController::FPSController()                     = default;
FPSController::FPSController(const FPSController&) = default;
FPSController::~FPSController()                    = default;

namespace {

constexpr float kDefaultSensitivity = 3.21f;  // the settings' own default

bool IsSniper(GameState::AllGuns gun) {
    using G = GameState::AllGuns;
    return gun == G::Sniper || gun == G::Sniper_1 || gun == G::Sniper_2;
}

// Into -360..360, then into the limits.
float WrapClamp(float angle, float lo, float hi) {
    angle = std::fmod(angle, 360.0f);
    return Mathf::Clamp(angle, lo, hi);
}

}  // namespace

void FPSController::Start() {
    motor_ = GetComponent<CharacterMotor>();
    if (!FPSCamera) FPSCamera = GetComponentInChildren<Camera>(true);
    if (!playerObj) playerObj = gameObject();
    if (!InputComponent && playerObj) InputComponent = playerObj->GetComponent<InputControl>();
    originalRotation = transform()->localRotation();
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform()->localPosition();
        localCameraRotationTemp = FPSCamera->transform()->localEulerAngles();
    }
    lastRotation = transform()->rotation();
    lastPosition = transform()->position();
}

void FPSController::Update() {
    if (!player::ScreenInGame() || !player::MissionBegun()) return;
    const float dt = Time::deltaTime();
    if (motor_) motor_->speedFactor = Mathf::MoveTowards(motor_->speedFactor, 1, dt);
    stunY -= stunY / 20;
    const float sensitivity = Sensitivity();
    sensitivityX = sensitivityY = sensitivity;
    Sway();
    Turn();
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
    rotationDif  = Quat::Inverse(lastRotation) * transform()->rotation();
    positionDif  = transform()->position() - lastPosition;
    lastRotation = transform()->rotation();
    lastPosition = transform()->position();
}

// Firing steadies the look; a zoomed sniper rifle slows it with the field of view.
float FPSController::Sensitivity() const {
    // The settings panel wakes only when opened; until then the stored setting holds.
    auto        settings = SensitivityManager::instance;
    const float base     = settings ? settings->sensitivity
                                    : PlayerPrefs::GetFloat("Sensitivity", kDefaultSensitivity);
    if (InputComponent && InputComponent->fireHold) return base / 2.8f;
    float zoom   = 1;
    auto  vitals = playerObj ? playerObj->GetComponent<FPSPlayer>() : Ref<FPSPlayer>();
    if (IsSniper(GameState::GetInstance().currentWeapon) && vitals && vitals->zoomed)
        if (Ref<Camera> main = Camera::main()) zoom = main->fieldOfView / 60;
    return base * zoom;
}

void FPSController::Sway() {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        return;
    }
    const float t = Time::time();
    noisedeltaX +=
        (noiseX * std::cos(t) * static_cast<float>(Random::Range(-10, 10)) / 5 - noisedeltaX) / 100;
    noisedeltaY +=
        (noiseY * std::sin(t) * static_cast<float>(Random::Range(-10, 10)) / 5 - noisedeltaY) / 100;
}

void FPSController::Turn() {
    const float delay = delayMouse > 0 ? delayMouse : 1;  // a scene's 0 means no smoothing
    if (mouseUsed) {
        rotationXtemp += TakeBackSideClimb(mouseDirection.x * sensitivityX * sensitivityXMult) +
                         noisedeltaX * breathHolderVal;
        rotationYtemp +=
            mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
        rotationX += (rotationXtemp - rotationX) / delay;
        rotationY += (rotationYtemp - rotationY) / delay;
    } else {
        const float dt = Time::deltaTime();
        rotationX      = rotationXtemp +
                    TakeBackSideClimb(mouseDirection.x * sensitivityX * sensitivityXMult * dt) +
                    noisedeltaX;
        rotationY =
            rotationYtemp - mouseDirection.y * sensitivityY * sensitivityYMult * dt + noisedeltaY;
    }
    // A full turn either way comes back by whole turns, keeping the heading and the eased part.
    if (rotationX >= 360 || rotationX <= -360) {
        const float turns = 360 * std::trunc(rotationX / 360);
        rotationX -= turns;
        rotationXtemp -= turns;
    }
    if (const float below = minimumY - std::min(rotationY, rotationYtemp); below > 0)
        TakeBackClimb(below);
    rotationX              = WrapClamp(rotationX, minimumX, maximumX);
    rotationY              = WrapClamp(rotationY, minimumY, maximumY);
    rotationYtemp          = WrapClamp(rotationYtemp, minimumY, maximumY);
    const Quaternion yaw   = Quat::AngleAxis(rotationX, Vec3::up);
    const Quaternion pitch = Quat::AngleAxis(rotationY + stunY, Vec3::left);
    transform()->SetLocalRotation(originalRotation * yaw * pitch);
    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
}

Ref<SmoothMouseLook> FPSController::RecoilLook() {
    if (!climb_ && FPSCamera)
        if (Ref<Transform> rig = FPSCamera->transform()->parent())
            climb_ = rig->GetComponent<SmoothMouseLook>();
    return climb_;
}

// The shots climb the view on the camera's recoil look, which nothing brings back down: a drag
// down past the pitch limit takes back that much of the climb (its recoil first), so the view
// can always be brought back to the level however long the player has fired.
void FPSController::TakeBackClimb(float degrees) {
    if (!RecoilLook()) return;
    const float take   = std::min(degrees, std::max(climb_->rotationY + climb_->recoilY, 0.0f));
    const float recoil = std::clamp(take, 0.0f, std::max(climb_->recoilY, 0.0f));
    climb_->recoilY -= recoil;
    climb_->rotationY -= take - recoil;
}

// The shots also drift the recoil look sideways, away from the player's heading; a drag against
// the drift takes it back first and turns the player by the rest. The view turns as far either
// way, but its heading and the player's stay together: apart, the player would walk off to the
// side of the view and a drag up or down would roll the view instead of pitching it.
float FPSController::TakeBackSideClimb(float degrees) {
    if (!RecoilLook() || degrees * climb_->recoilX >= 0) return degrees;
    const float take = std::min(std::abs(degrees), std::abs(climb_->recoilX));
    const float sign = climb_->recoilX > 0 ? 1.0f : -1.0f;
    climb_->recoilX -= sign * take;
    return degrees + sign * take;
}

// The view camera bobs with the character controller's speed (when one moves the player).
void FPSController::FixedUpdate() {
    if (!motor_ || !motor_->controller || !motor_->controller->enabled() || !FPSCamera) return;
    const float speed  = Vec3::Magnitude(motor_->controller->velocity()) * 0.5f;
    float       factor = 0, frequency = 0;
    if (speed > 6) {
        factor    = 2;
        frequency = 1.8f;
    } else if (speed > 1) {
        factor    = 1;
        frequency = 1;
    }
    const float   t   = Time::fixedTime();
    auto          cam = FPSCamera->transform();
    const Vector3 bob =
        Vector3(std::sin(frequency * t * 5) * 0.2f, std::cos(frequency * t * 10) * 0.3f, 0) *
        factor;
    const float ease = 3 * Time::deltaTime();
    cam->SetLocalPosition(Vec3::Lerp(cam->localPosition(), localCameraPositionTemp + bob, ease));
    cam->SetLocalEulerAngles(Vec3::Lerp(cam->localEulerAngles(),
                                        localCameraRotationTemp + localCameraRotationOffset, ease));
    localCameraRotationOffset = Vec3::Lerp(localCameraRotationOffset, Vec3::zero, ease);
}

void FPSController::Aim(Vector2 dir, bool used) {
    mouseDirection = dir;
    mouseUsed      = used;
}

void FPSController::Move(Vector3 dir) {
    direction = dir;
    if (!motor_) return;
    if (Vec3::SqrMagnitude(dir) > 0) dir = Vec3::Normalize(dir);
    motor_->inputMoveDirection = Quat::Rotate(transform()->rotation(), dir);
}

void FPSController::Jump(bool jump) {
    if (motor_) motor_->inputJump = jump;
}

void FPSController::Boost(float factor) {
    if (motor_) motor_->speedFactor = factor;
}

void FPSController::HideGun(bool hide) {
    if (GunView) GunView->SetEnabled(!hide);
}

void FPSController::OnDestroy() {
    motor_ = nullptr;
    climb_ = nullptr;
}

REGISTER_COMPONENT(FPSController) {
    using F = FPSController;
    type.Field("FPSCamera", &F::FPSCamera)
        .Field("InputComponent", &F::InputComponent)
        .Field("GunView", &F::GunView)
        .Field("sensitivityXMult", &F::sensitivityXMult)
        .Field("sensitivityYMult", &F::sensitivityYMult)
        .Field("minimumX", &F::minimumX)
        .Field("maximumX", &F::maximumX)
        .Field("minimumY", &F::minimumY)
        .Field("maximumY", &F::maximumY)
        .Field("delayMouse", &F::delayMouse)
        .Field("noiseX", &F::noiseX)
        .Field("noiseY", &F::noiseY)
        .Field("Noise", &F::Noise)
        .Field("playerObj", &F::playerObj)
        .Field("rotationX", &F::rotationX)
        .Field("rotationY", &F::rotationY)
        .Method("HideGun", &F::HideGun)
        .Method("Holdbreath", &F::Holdbreath)
        .Method("Stun", &F::Stun);
}
