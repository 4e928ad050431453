/*
 * Starts named animator states that slide menu panels in and out. Each component looks up its
 * animator in Start and keeps it in anim; the load and stop methods then pass it to PlayState with
 * a fixed state name. The campaign tabs call these methods when the selection changes. A call that
 * arrives before Start finds anim empty and ends in a log line.
 */
#include "menus/CompaignAnimations.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The registry knows members by these quoted names, so they must stay in step with whatever refers
// to them by string.
REGISTER_COMPONENT(compaign1Animation) {
    type.Field("anim", &compaign1Animation::anim)
        .Method("loadAnimation", &compaign1Animation::loadAnimation)
        .Method("stopanimation", &compaign1Animation::stopanimation);
}

REGISTER_COMPONENT(compaign2Animation) {
    type.Field("anim", &compaign2Animation::anim)
        .Method("loadAnimation", &compaign2Animation::loadAnimation)
        .Method("stopanimation", &compaign2Animation::stopanimation);
}

REGISTER_COMPONENT(compaign3Animation) {
    type.Field("anim", &compaign3Animation::anim)
        .Method("loadAnimation", &compaign3Animation::loadAnimation)
        .Method("stopanimation", &compaign3Animation::stopanimation);
}

REGISTER_COMPONENT(LevelAnimationLoader) {
    type.Field("anim", &LevelAnimationLoader::anim)
        .Method("loadAnimation", &LevelAnimationLoader::loadAnimation)
        .Method("stopanimation", &LevelAnimationLoader::stopanimation);
}

REGISTER_COMPONENT(SettingAnimationLoader) {
    type.Field("anim", &SettingAnimationLoader::anim)
        .Method("loadSettingAnimation", &SettingAnimationLoader::loadSettingAnimation)
        .Method("stopSettinganimation", &SettingAnimationLoader::stopSettinganimation);
}

namespace {

// A state on the panel's animator; without one (none on the object, or asked before the first
// frame) one line and nothing plays.
void PlayState(const Component& panel, const Ref<Animator>& anim, const char* state) {
    // The panel argument serves the error line alone; playing needs just the animator and the
    // state name.
    if (anim) {
        anim->Play(state);
        return;
    }
    Log::Error("{} on '{}': no animator taken; \"{}\" does not play", panel.TypeName(),
               panel.name(), state);
}

}  // namespace

void compaign1Animation::Start() {
    // The reference stays empty if the object has no animator, which does no harm here because
    // both of this class's animation methods are empty.
    anim = GetComponent<Animator>();
}

void compaign2Animation::Start() {
    anim = GetComponent<Animator>();
}

void compaign2Animation::loadAnimation() {
    PlayState(*this, anim, "Compaign2incoming");
}

void compaign2Animation::stopanimation() {
    PlayState(*this, anim, "Compaign2outgoing");
}

void compaign3Animation::Start() {
    anim = GetComponent<Animator>();
}

void LevelAnimationLoader::Start() {
    anim = GetComponent<Animator>();
}

void SettingAnimationLoader::Start() {
    anim = GetComponent<Animator>();
}

void SettingAnimationLoader::loadSettingAnimation() {
    PlayState(*this, anim, "SettingIncomeAnimation");
}

void SettingAnimationLoader::stopSettinganimation() {
    // The state name is passed on exactly as spelled, so changing the spelling here alone would
    // ask the animator for a different state.
    PlayState(*this, anim, "SettingOutGoingnimation");
}
