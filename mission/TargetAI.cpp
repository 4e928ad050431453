/*
 * Runs one pop-up target from spawn to hit. Spawn arms it and draws a random delay, Update counts
 * the delay down and raises it through the animator, and ApplyDamage reports the hit to the
 * TutorialManager and lowers it. The flags isOn and isDead limit each spawn to one counted hit.
 */
#include "mission/TargetAI.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/TutorialManager.h"

namespace {

constexpr float kRiseMin = 1.5f, kRiseMax = 3;  // s from the spawn until the target rises

}  // namespace

// Called from Spawn as well as Start, because the manager may spawn a target before the target's
// own Start has run. The manager advances index before spawning a later wave, so waveNumber picks
// up the new wave.
void TargetAI::FindManager() {
    auto obj   = GameObject::FindWithTag("Tutorial");
    tutManager = obj ? obj->GetComponent<TutorialManager>() : Ref<TutorialManager>();
    if (tutManager)
        waveNumber = tutManager->index;
    else
        levelobjects::LogMissing(*this, "training manager (tag \"Tutorial\")",
                                 "hits count nowhere");
    anim = GetComponentInChildren<Animator>();
}

void TargetAI::Start() {
    FindManager();
}

void TargetAI::Spawn() {
    FindManager();
    isDead = false;
    if (anim) anim->SetBool("isDead", false);
    isOn  = true;
    timer = Random::Range(kRiseMin, kRiseMax);
}

void TargetAI::Update() {
    if (!isOn) return;
    timer -= Time::deltaTime();
    // The timer keeps falling below 0, so the same bool is set again each frame until the hit
    // clears isOn.
    if (timer <= 0 && anim) anim->SetBool("TargetUp", true);
}

// A spawned target counts even when hit before it has risen; a second hit counts nothing.
void TargetAI::ApplyDamage() {
    if (isDead || !isOn) return;
    if (tutManager) tutManager->CountHit(*this, waveNumber);
    if (anim) {
        anim->SetBool("isDead", true);
        anim->SetBool("TargetUp", false);
    }
    isDead = true;
    isOn   = false;
}

REGISTER_COMPONENT(TargetAI) {
    type.Field("isOn", &TargetAI::isOn)
        .Field("timer", &TargetAI::timer)
        .Field("isDead", &TargetAI::isDead)
        .Field("waveNumber", &TargetAI::waveNumber)
        .Field("tutManager", &TargetAI::tutManager)
        .Field("anim", &TargetAI::anim)
        .Field("once", &TargetAI::once)
        .Method("Spawn", &TargetAI::Spawn)
        .Method("ApplyDamage", &TargetAI::ApplyDamage);
}
