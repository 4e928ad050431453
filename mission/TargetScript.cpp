/*
 * Keeps the health of a protected target and fails the mission when it runs out. ApplyDamage takes
 * one point per hit, then either recolours the bar or calls Destroyed, which hides the bar and
 * schedules FailMission by name. FailMission sets the failed state on the HUD classes and switches
 * this component off. Two missions add their own effects: the jungle one widens the start camera
 * on the first hit and sets off an explosion, the sea-port one kills the player.
 */
#include "mission/TargetScript.h"

#include "core/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/StartCamScript.h"
#include "player/FPSPlayer.h"
#include "player/GrenadeScript.h"

namespace {

using M = GameState::AllMissions;

constexpr float kBeginFieldOfView = 75;  // degrees the start camera widens to on the first hit
// Must stay at or below -10, so that hits during the fail delay take the ColourBar branch in
// ApplyDamage and do not call Destroyed again.
constexpr float kDestroyedHealth  = -999;
constexpr float kFailDelay        = 2;    // s
constexpr float kPlayerDeath      = 999;  // damage to the player in mission 28

const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 235.f / 255, 4.f / 255, 1};
const Color kRed{1, 0, 0, 1};

M Current() {
    return GameState::GetInstance().currentMission;
}

}  // namespace

void TargetScript::Start() {
    health = maxHealth;
    if (!healthSlider) return levelobjects::LogMissing(*this, "health bar", "no bar shown");
    healthSlider->SetMaxValue(maxHealth);
    healthSlider->SetValue(health);
}

void TargetScript::ApplyDamage() {
    // Health equals maxHealth just until the first point is taken, so this must be tested before
    // the subtraction below.
    if (Current() == M::k_JungleNight_Sniper && health == maxHealth) {
        auto controller = GameController::instance;
        auto camera     = controller ? controller->startCam : Ref<Camera>();
        auto script     = camera ? camera->GetComponent<StartCamScript>() : Ref<StartCamScript>();
        if (script)
            script->AssignStartCamZoom(kBeginFieldOfView);
        else
            levelobjects::LogMissing(*this, "start camera", "the first hit begins nothing");
    }
    health -= 1;
    // With 1000 points, hit 1000 leaves 0 and the target still stands; hit 1001 gives -1 and
    // destroys it. Destroyed then stores -999, so the next hit gives -1000 and only recolours.
    if (health >= 0 || health <= -10)
        ColourBar();
    else
        Destroyed();
    if (healthSlider) healthSlider->SetValue(health);
}

void TargetScript::ColourBar() {
    if (!healthSlider || !healthSlider->fillRect) return;
    auto fill = healthSlider->fillRect->GetComponent<Image>();
    if (!fill) return;
    // With maxHealth 1000 the bar is green from 500 up, yellow from 250 to 499 and red below 250.
    if (health >= maxHealth / 2)
        fill->color = kGreen;
    else if (health >= maxHealth / 4)
        fill->color = kYellow;
    else
        fill->color = kRed;
}

void TargetScript::Destroyed() {
    if (healthSlider) healthSlider->gameObject()->SetActive(false);
    if (Current() == M::k_JungleNight_Sniper) {
        auto parent = transform()->parent();
        // The blast sits on the parent object and is optional: without it the mission still fails
        // after the delay.
        if (auto blast = parent ? parent->GetComponent<GrenadeScript>() : Ref<GrenadeScript>())
            blast->ExplodeCar();
    }
    health = kDestroyedHealth;
    // The name must match the "FailMission" entry registered below.
    Invoke("FailMission", kFailDelay);
}

void TargetScript::FailMission() {
    auto screens = GUIManagerInGame::instance;
    if (Current() == M::k_SeaPortSniper) {
        if (screens) screens->killedBySniper = true;
        if (auto sound = GetComponentInChildren<AudioSource>()) sound->Play();
        auto player = screens && screens->playerObj ? screens->playerObj->GetComponent<FPSPlayer>()
                                                    : Ref<FPSPlayer>();
        if (player)
            player->ApplyDamage(kPlayerDeath, false);
        else
            levelobjects::LogMissing(*this, "player", "the player does not die");
    }
    GUI_Controller::MarkMissionFailed();
    GUIManagerInGame::missionfailed = true;
    if (screens) screens->stateGame = GUIManagerInGame::GamePlayState::FAILED;
    SetEnabled(false);
}

REGISTER_COMPONENT(TargetScript) {
    type.Field("healthSlider", &TargetScript::healthSlider)
        .Field("maxHealth", &TargetScript::maxHealth)
        .Field("health", &TargetScript::health)
        .Method("ApplyDamage", &TargetScript::ApplyDamage)
        .Method("FailMission", &TargetScript::FailMission);
}
