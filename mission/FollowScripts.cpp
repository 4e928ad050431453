/*
 * These components set their own transform from another object's, or release it from its parent.
 * The followers and the rotation lock copy from their target every frame in Update, while the
 * marker is placed once in Start. What happens without a target differs: XZFollow destroys its
 * object, XYZFollow and ChildRotationLock leave it where it is.
 */
#include "mission/FollowScripts.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "mission/LevelObjects_Shared.h"

namespace {

constexpr float kCornerDepth = 8;  // m in front of the camera

// Its own pitch and roll, the other's yaw.
void TakeYaw(Transform& own, const Transform& other) {
    const Vector3 angles = own.eulerAngles();
    own.SetEulerAngles(Vector3(angles.x, other.eulerAngles().y, angles.z));
}

}  // namespace

void XYZFollow::Start() {
    if (detachParent) transform()->SetParent(Ref<Transform>());
}

void XYZFollow::Update() {
    if (!target) return;
    // The height is added along the world's vertical axis, so a tilted target does not swing the
    // follower sideways.
    transform()->SetPosition(target->position() + Vector3(0, yOffset, 0));
    if (allowYRotation) TakeYaw(*transform(), *target);
}

void XZFollow::Update() {
    if (!target) {
        Destroy(gameObject());
        return;
    }
    const Vector3 at = target->position();
    transform()->SetPosition(Vector3(at.x, transform()->position().y, at.z));
    if (allowRotation) TakeYaw(*transform(), *target);
}

void ChildRotationLock::Awake() {
    if (auto camera = GameObject::FindWithTag("grenadeCam")) target = camera->transform();
    // Once released, the object no longer inherits its parent's turning, which would otherwise mix
    // with the rotation written in Update.
    transform()->SetParent(Ref<Transform>());
}

void ChildRotationLock::Update() {
    if (!target) return;
    // Pitch and roll are forced to 0; a camera heading of 30 degrees gives a yaw of 210.
    transform()->SetRotation(Quat::Euler(0, target->eulerAngles().y + 180, 0));
}

void nullParent::Awake() {
    transform()->SetParent(Ref<Transform>());
}

void bord::Start() {
    auto main = GameObject::FindWithTag("MainCamera");
    cam       = main ? main->GetComponent<Camera>() : Ref<Camera>();
    if (!cam) {
        levelobjects::LogMissing(*this, "main camera", "it stays where it is");
        return;
    }
    // Screen x runs from 0 at the left to the screen width at the right, with y at 0 for the
    // bottom edge. Any type other than 1 or 2 leaves the object in place.
    if (type == 1)
        transform()->SetPosition(cam->ScreenToWorldPoint(Vector3(0, 0, kCornerDepth)));
    else if (type == 2)
        transform()->SetPosition(
            cam->ScreenToWorldPoint(Vector3(static_cast<float>(Screen::width()), 0, kCornerDepth)));
}

REGISTER_COMPONENT(XYZFollow) {
    using F = XYZFollow;
    type.Field("target", &F::target)
        .Field("allowYRotation", &F::allowYRotation)
        .Field("detachParent", &F::detachParent)
        .Field("xOffset", &F::xOffset)
        .Field("yOffset", &F::yOffset)
        .Field("zOffset", &F::zOffset);
}

REGISTER_COMPONENT(XZFollow) {
    type.Field("target", &XZFollow::target).Field("allowRotation", &XZFollow::allowRotation);
}

REGISTER_COMPONENT(ChildRotationLock) {
    type.Field("target", &ChildRotationLock::target);
}

REGISTER_COMPONENT(nullParent) {}

REGISTER_COMPONENT(bord) {
    type.Field("type", &bord::type).Field("cam", &bord::cam).Method("Main", &bord::Main);
}
