/*
 * Runs one bomb through its armed time. Update counts timerValue down and sets the bomb off below
 * zero, while the trigger callbacks run diffuseTime down as long as the player keeps the right
 * angle. Defuse and ForceExplode both end the armed state, then tell BombManager, which does the
 * counting and fails the mission. The activated flag ties the two countdowns together: once it is
 * cleared, neither goes on.
 */
#include "mission/BombScript.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MiniMap.h"
#include "hud/GUIManagerInGame.h"
#include "mission/BombManager.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"
#include "player/GrenadeScript.h"

using M = GameState::AllMissions;
using namespace levelobjects;

namespace {

const Color kDefusedColor{0, 1, 0, 1};

}  // namespace

void BombScript::Start() {
    diffuseTime = totalDiffuseTime;
    if (slider) {
        slider->SetMaxValue(totalDiffuseTime);
        slider->SetValue(0);
    }
    ShowBar(false);
}

// Exactly 0 s left waits; below it the bomb goes off.
void BombScript::Update() {
    if (!activated || !MissionBegun()) return;
    const auto screens = GUIManagerInGame::instance;
    // The cutoff falls back to 10 s without the HUD manager. At zero or below the warning is
    // switched off.
    LowTimeWarning(timerValue > 0 && timerValue < (screens ? screens->lowTimeCutoff : 10));
    if (timerValue > 0) {
        RewardOfferLowTime(timerValue);
        // The last step may overshoot: 0.01 s left minus a 0.02 s frame gives -0.01, and the next
        // frame sets the bomb off.
        SetTimerValue(timerValue - Time::deltaTime());
    } else if (timerValue < 0) {
        ForceExplode();
    }
}

// --- Defusing

void BombScript::OnTriggerEnter(const Ref<Collider>& other) {
    if (other->CompareTag("Player")) ShowBar(true);
}

void BombScript::OnTriggerStay(const Ref<Collider>& other) {
    // Defuse clears activated, so later calls while the player still stands here do not defuse the
    // bomb again.
    if (!other->CompareTag("Player") || !activated) return;
    const Vector3 toBomb = transform()->position() - other->transform()->position();
    // The length test comes first because a zero vector has no direction to measure an angle to.
    // Looking straight at the bomb gives 0 degrees and fails, 40 passes, and exactly 30 or 50
    // fails.
    const bool    slant  = Vec3::SqrMagnitude(toBomb) > 0 && [&] {
        const float angle = Vec3::Angle(other->transform()->forward(), toBomb);
        return angle > kMinDefuseAngle && angle < kMaxDefuseAngle;
    }();
    // Losing the angle for one call discards all progress; the full totalDiffuseTime is needed
    // again.
    if (!slant) {
        ResetProgress();
        if (slider) slider->SetValue(0);
        return;
    }
    if (diffuseTime > 0) {
        ShowBar(true);
        diffuseTime -= Time::deltaTime();
        // The bar shows time spent, not time left: with 5 s in total and 2 s still needed it
        // stands at 3.
        if (slider) slider->SetValue(totalDiffuseTime - diffuseTime);
    } else {
        Defuse();
    }
}

void BombScript::OnTriggerExit(const Ref<Collider>& other) {
    if (other->CompareTag("Player") && diffuseTime > 0) ResetProgress();
}

void BombScript::Defuse() {
    // Cleared before the manager is told, because BombDiffused looks for bombs still armed to
    // choose the HUD display.
    activated = false;
    if (redLight) {
        if (auto blink = redLight->GetComponent<Animator>()) Destroy(blink);
        if (auto light = redLight->GetComponent<Renderer>())
            light->SetMaterial(Material::Find(greenLightMat));
    }
    if (timerText) {
        timerText->color = kDefusedColor;
        timerText->text  = GameState::GetInstance().GetLocalizedString("Diffused");
    }
    ShowBar(false);
    if (auto ticking = GetComponent<AudioSource>()) ticking->Stop();
    if (auto manager = BombManager::instance)
        manager->BombDiffused(id);
    else
        LogMissing(*this, "bomb manager", "the defuse is not counted");
    MiniMap::RemoveMarker(gameObject());
    if (GameState::NameOf(mission::CurrentMission()) == "k_TunnelBombs")
        RemoveChild(*this, "C4_Bomb/Canvas/BombText", "BombText");
}

void BombScript::ResetProgress() {
    diffuseTime = totalDiffuseTime;
    ShowBar(false);
}

// --- Going off

// Armed or not: a defused bomb that is shot still goes off.
void BombScript::ForceExplode() {
    // Stops Update from setting the bomb off again on every later frame while timerValue is below
    // zero.
    activated = false;
    if (auto ticking = GetComponent<AudioSource>()) ticking->Stop();
    if (auto explosive = GetComponent<GrenadeScript>())
        explosive->ExplodeC4();
    else
        LogMissing(*this, "explosive (GrenadeScript)", "no blast");
    // Reported even when there is no explosive on the bomb, so the mission fails with or without a
    // blast.
    if (auto manager = BombManager::instance)
        manager->ExplodeBomb(id);
    else
        LogMissing(*this, "bomb manager", "the mission does not fail");
}

void BombScript::IncrementTime(float addTime) {
    // A bomb already below zero, including one armed at -1, cannot be given time back; one at
    // exactly 0 can, and then counts down again.
    if (!activated || !MissionBegun() || timerValue < 0) return;
    SetTimerValue(timerValue + addTime);
    // When a whole wave is extended, the last bomb that accepts the time ends up on the HUD.
    if (auto manager = BombManager::instance) manager->currentTimerText = timerText;
}

// --- Helpers

void BombScript::ShowBar(bool on) {
    if (slider) slider->gameObject()->SetActive(on);
}

// Keeps the display in step with the value. ActivateBombs writes timerValue directly, so that time
// appears only with the first counted frame.
void BombScript::SetTimerValue(float value) {
    timerValue = value;
    if (timerText) timerText->text = CountdownText(value);
}

REGISTER_COMPONENT(BombScript) {
    using B = BombScript;
    type.Field("timerValue", &B::timerValue)
        .Field("activated", &B::activated)
        .Field("timerText", &B::timerText)
        .Field("redLight", &B::redLight)
        .Field("greenLightMat", &B::greenLightMat)
        .Field("totalDiffuseTime", &B::totalDiffuseTime)
        .Field("diffuseTime", &B::diffuseTime)
        .Field("slider", &B::slider)
        .Field("id", &B::id)
        .Method("ForceExplode", &B::ForceExplode)
        .Method("IncrementTime", &B::IncrementTime);
}
