/*
 * Holds small behaviours that work alone and share no state: each reacts to its own click, button
 * or frame update, and the registrations at the end expose their fields and methods by name.
 */
#include "mission/PrototypeScripts.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
constexpr float kClickPush   = 600;   // N, against its forward direction
constexpr float kBulletLife  = 2;     // s of real time
constexpr float kBulletSpeed = 0.8f;  // m/s
}  // namespace

void Force::Start() {
    rigidbody = GetComponent<Rigidbody>();
}

void Force::OnPointerClick(const PointerEventData&) {
    // Without a body the click does nothing. Gravity is switched on only by the click, so a prop
    // set up without it hangs still until then.
    if (!rigidbody) return;
    rigidbody->AddForce(-transform()->forward() * kClickPush);
    rigidbody->useGravity = true;
}

void ScreenShotScript::Start() {
    imageName = PlayerPrefs::GetInt("ImageName", 0);
}

void Throw::Update() {
    // The button counts only in the frame it goes down, so holding it throws one ball per press.
    if (!ball || !Input::GetButtonDown("Fire1")) return;
    auto thrown = Instantiate(ball->gameObject(), transform()->position(), transform()->rotation());
    // The velocity is set outright, so the ball's mass doesn't change its speed; a copy without a
    // body just stays where it was made.
    if (auto body = thrown->GetComponent<Rigidbody>())
        body->SetVelocity(transform()->forward() * throwPower);
}

void Bullet::Start() {
    startTime = Time::realtimeSinceStartup();
}

void Bullet::Update() {
    // Life runs on real time and movement on game time: at normal speed it covers about 1.6 m, at
    // time scale 0.5 about 0.8 m, and while paused it still expires.
    if (Time::realtimeSinceStartup() - startTime < kBulletLife)
        transform()->Translate(Vector3(0, 0, kBulletSpeed * Time::deltaTime()));
    else
        Destroy(gameObject());
}

REGISTER_COMPONENT(Force) {
    type.Field("rigidbody", &Force::rigidbody);
}

REGISTER_COMPONENT(ScreenShotScript) {
    using S = ScreenShotScript;
    type.Field("ImagePrefix", &S::ImagePrefix)
        .Field("imageName", &S::imageName)
        .Field("resolutionX", &S::resolutionX)
        .Field("VideoRecordingFPS", &S::VideoRecordingFPS)
        .Method("TakeScreenShot", &S::TakeScreenShot);
}

REGISTER_COMPONENT(Throw) {
    type.Field("ball", &Throw::ball)
        .Field("throwPower", &Throw::throwPower)
        .Method("Main", &Throw::Main);
}

REGISTER_COMPONENT(Bullet) {
    type.Field("startTime", &Bullet::startTime);
}

REGISTER_COMPONENT(call) {}

REGISTER_COMPONENT(autoAim) {
    using A = autoAim;
    type.Field("target", &A::target)
        .Field("speed", &A::speed)
        .Field("timeCounter", &A::timeCounter)
        .Field("movTarget", &A::movTarget);
}
