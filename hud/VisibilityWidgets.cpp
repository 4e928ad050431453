/*
 * Shows, hides or animates HUD objects with small independent components. Some compare the current
 * mission's name with their own, some switch their object off after a delay, and others move an
 * arrow or start an animation. Delayed work is scheduled by method name, and most hiding
 * deactivates the object instead of destroying it, so it can be shown again.
 */
#include "hud/VisibilityWidgets.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(EnableForSpecificMissions) {
    type.Field("missionName", &EnableForSpecificMissions::missionName);
}

REGISTER_COMPONENT(EnableForSpecificMissionsTextOnly) {
    type.Field("missionName", &EnableForSpecificMissionsTextOnly::missionName)
        .Field("checkAfter", &EnableForSpecificMissionsTextOnly::checkAfter)
        .Method("TextEnableDisable", &EnableForSpecificMissionsTextOnly::TextEnableDisable);
}

REGISTER_COMPONENT(DestroyAfter) {
    type.Field("destroyTime", &DestroyAfter::destroyTime)
        .Method("DestroyThis", &DestroyAfter::DestroyThis);
}

REGISTER_COMPONENT(DeActivate) {
    type.Field("time", &DeActivate::time).Method("Deactivate", &DeActivate::Deactivate);
}

REGISTER_COMPONENT(DialogueScript) {
    type.Method("HideMe", &DialogueScript::HideMe);
}

REGISTER_COMPONENT(ArrowAnimator) {
    type.Field("moveDistance", &ArrowAnimator::moveDistance)
        .Field("moveSpeed", &ArrowAnimator::moveSpeed)
        .Field("startPos", &ArrowAnimator::startPos);
}

REGISTER_COMPONENT(SelectionImageBlink) {}
REGISTER_COMPONENT(BombDiffuseText) {
    type.Field("x", &BombDiffuseText::x);
}
REGISTER_COMPONENT(KeyCode_I) {}
REGISTER_COMPONENT(UnlockMissionWithAd) {
    type.Method("UnlockMission", &UnlockMissionWithAd::UnlockMission);
}
REGISTER_COMPONENT(WatchAdKeyboardControl) {}

namespace {
// The names must be equal character for character, including case.
bool IsCurrentMission(const std::string& missionName) {
    return GameState::NameOf(GameState::GetInstance().currentMission) == missionName;
}
}  // namespace

void EnableForSpecificMissions::OnEnable() {
    // This only hides. On a match the object is left active, and the test repeats at each
    // activation.
    if (!IsCurrentMission(missionName)) gameObject()->SetActive(false);
}

void EnableForSpecificMissionsTextOnly::OnEnable() {
    if (gameObject()->activeInHierarchy()) Invoke("TextEnableDisable", checkAfter);
}

void EnableForSpecificMissionsTextOnly::TextEnableDisable() {
    // The object may have been deactivated during the checkAfter delay, so its state is tested
    // again.
    if (!gameObject()->activeInHierarchy()) return;
    Ref<Text> text = GetComponent<Text>();
    if (!text) {
        Log::Error("EnableForSpecificMissionsTextOnly on '{}': no text on the object", name());
        return;
    }
    // Sets the text both ways, on for a match and off otherwise. The object itself stays active.
    text->SetEnabled(IsCurrentMission(missionName));
}

void DestroyAfter::Start() {
    if (gameObject()->activeInHierarchy()) Invoke("DestroyThis", destroyTime);
}

void DestroyAfter::DestroyThis() {
    // The object is deactivated, not destroyed, so references to it remain usable. The timer is
    // started from Start, so a later activation does not start it again.
    if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
}

void DeActivate::OnEnable() {
    Invoke("Deactivate", time);
}

void DeActivate::OnDisable() {
    // Drops the pending call so that it cannot cut the next activation short. With time 5, an
    // object hidden at 3 s and shown at 4 s would otherwise go off at 5 s instead of 9 s.
    CancelInvoke();
}

void DeActivate::Deactivate() {
    gameObject()->SetActive(false);
}

void DialogueScript::HideMe() {
    gameObject()->SetActive(false);
}

void ArrowAnimator::Start() {
    // The offset in Update is added to this fixed start, so the movement does not drift.
    startPos = transform()->localPosition();
}

void ArrowAnimator::Update() {
    // The offset runs from 0 to moveDistance and back. With distance 10 and speed 20 it is 5 at
    // 0.25 s, 10 at 0.5 s and 0 again at 1 s. Global time drives it, so arrows with equal settings
    // move in step.
    const float d = Mathf::PingPong(Time::time() * moveSpeed, moveDistance);
    transform()->SetLocalPosition(startPos + Vector3(1, 0, 0) * d);
}

void SelectionImageBlink::OnEnable() {
    Ref<Animator> animator = GetComponent<Animator>();
    if (!animator) {
        Log::Error("SelectionImageBlink on '{}': no animator on the object", name());
        return;
    }
    // The argument is an animator state name, requested again at each activation.
    animator->Play("SelectionImageBlink");
}
