/*
 * Turns this object's local rotation towards a yaw and pitch made of look input plus recoil, a
 * share of the way per frame. Start finds the player through the main camera's CameraKick, then
 * its input, and keeps the rig's own heading. Update adds input to rotationX and rotationY, lets
 * FoldRecoil absorb recoil at a limit, clamps, and eases. Recoil stays apart from the angles, so
 * whoever adds it can take it back.
 */
#include "player/SmoothMouseLook.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "player/CameraKick.h"
#include "player/InputControl.h"

SmoothMouseLook::SmoothMouseLook()                       = default;
SmoothMouseLook::SmoothMouseLook(const SmoothMouseLook&) = default;
SmoothMouseLook::~SmoothMouseLook()                      = default;

namespace {
// fmod keeps the sign: 370 gives 10 and -370 gives -10.
float Wrap(float angle) {
    return std::fmod(angle, 360.0f);
}
}  // namespace

void SmoothMouseLook::Start() {
    sensitivityAmt = sensitivity;
    if (Ref<Camera> main = Camera::main())
        if (auto kick = main->GetComponent<CameraKick>()) playerObj = kick->playerObj;
    if (playerObj && !InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
    // The rig turns within the look of the player it hangs from: only its own heading is kept.
    originalRotation = Quat::Euler(0, transform()->localEulerAngles().y, 0);
}

// Recoil that would carry the view past a limit is folded into the angle and cleared.
void SmoothMouseLook::FoldRecoil() {
    const float lookY = InputComponent ? InputComponent->lookY : 0;
    const float lookX = InputComponent ? InputComponent->lookX : 0;
    // With maximumY 85, rotationY 80, recoilY 7 and no input, 87 is past the limit: rotationY
    // becomes 87 and recoilY 0, then Update clamps to 85.
    if (rotationY + recoilY > maximumY - lookY || rotationY + recoilY < minimumY - lookY) {
        rotationY += recoilY;
        recoilY = 0;
    }
    if (rotationX + recoilX > maximumX - lookX || rotationX + recoilX < minimumX - lookX) {
        rotationX += recoilX;
        recoilX = 0;
    }
}

void SmoothMouseLook::Update() {
    // Also keeps the division by timeScale below from dividing by zero.
    if (Time::timeScale() <= 0) return;
    if (InputComponent) {
        rotationX += InputComponent->lookX * sensitivityAmt;
        rotationY += InputComponent->lookY * sensitivityAmt;
    }
    FoldRecoil();
    rotationX               = Mathf::Clamp(Wrap(rotationX), minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays in range: with recoilY 5, rotationY
    // stops at 80.
    rotationY               = Mathf::Clamp(Wrap(rotationY), minimumY - recoilY, maximumY - recoilY);
    inputY                  = rotationY + recoilY;
    const Quaternion wanted = originalRotation * Quat::AngleAxis(rotationX + recoilX, Vec3::up) *
                              Quat::AngleAxis(rotationY + recoilY, Vec3::left);
    // At timeScale 1, a 1/60 s frame gives 0.35 and a 1/30 s frame 0.7.
    const float      t     = smoothSpeed * Time::smoothDeltaTime() * 60 / Time::timeScale();
    const Quaternion eased = Quat::Slerp(transform()->localRotation(), wanted, t);
    Vector3          e     = Quat::EulerAngles(eased);
    transform()->SetLocalEulerAngles(Vector3(e.x, e.y, 0));
}

REGISTER_COMPONENT(SmoothMouseLook) {
    using S = SmoothMouseLook;
    type.Field("sensitivity", &S::sensitivity)
        .Field("InputComponent", &S::InputComponent)
        .Field("minimumX", &S::minimumX)
        .Field("maximumX", &S::maximumX)
        .Field("minimumY", &S::minimumY)
        .Field("maximumY", &S::maximumY)
        .Field("smoothSpeed", &S::smoothSpeed)
        .Field("playerObj", &S::playerObj);
}
