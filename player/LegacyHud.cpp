/*
 * Feeds and draws the older HUD with small independent components that poll in Update. The text
 * components compare the current value with the last one they handled and write only on a change,
 * while the help text also runs a fade timer. AmmoText and PlayerHealth draw nothing themselves:
 * they write static HUD state that other classes hold.
 */
#include "player/LegacyHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"

namespace {

Ref<FPSPlayer> FindPlayer() {
    auto obj = GameObject::FindWithTag("Player");
    return obj ? obj->GetComponent<FPSPlayer>() : Ref<FPSPlayer>();
}

// Rounds to the nearest whole number, halves away from zero: 49.5 gives "50" and 2.4 gives "2".
std::string Whole(float value) {
    return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

// --- Ammunition

void AmmoText::Update() {
    // A change in either count copies both. The remembered counts start at -512, so ordinary
    // counts, 0 included, are copied on the first update.
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2) return;
    oldAmmo                        = ammoGui;
    oldAmmo2                       = ammoGui2;
    GUI_Controller::magzenebullets = ammoGui;
    GUI_Controller::totalbullets   = ammoGui2;
}

// --- Help

void HelpText::Start() {
    if (!helpGui) helpGui = GetComponent<Text>();
    if (auto obj = GameObject::FindWithTag("Player")) input_ = obj->GetComponent<InputControl>();
    if (helpGui) helpGui->text = hint;
    shownAt_ = Time::time();
}

// Toggles between hint and controls on each new press, then fades the text. With a fadeDelay of 6
// and a fadeSpeed of 1 the text stays opaque for 6 s and is gone about 1 s later.
void HelpText::Update() {
    if (!helpGui) return;
    const bool down = input_ && input_->helpPress;
    // Acting only when the key goes down keeps a held key from toggling the text every frame.
    if (down && !helpWasDown_) {
        showingControls_ = !showingControls_;
        helpGui->text    = showingControls_ ? controls : hint;
        // An earlier fade may have left the alpha at 0, so each toggle restores it and restarts
        // the delay.
        helpGui->color.a = 1;
        shownAt_         = Time::time();
    }
    helpWasDown_ = down;
    if (Time::time() - shownAt_ > fadeDelay && helpGui->color.a > 0)
        helpGui->color.a = std::max(0.0f, helpGui->color.a - fadeSpeed * Time::deltaTime());
}

// --- Hunger and thirst

void HungerText::Start() {
    if (!hungerGui) hungerGui = GetComponent<Text>();
    player_ = FindPlayer();
}

void HungerText::Update() {
    // Rebuilds the string only when the points differ from the last ones shown.
    if (!player_ || !hungerGui || player_->hungerPoints == oldHunger) return;
    oldHunger       = player_->hungerPoints;
    hungerGui->text = "Hunger : " + Whole(oldHunger);
}

void ThirstText::Start() {
    if (!thirstGui) thirstGui = GetComponent<Text>();
    player_ = FindPlayer();
}

void ThirstText::Update() {
    if (!player_ || !thirstGui || player_->thirstPoints == oldThirst) return;
    oldThirst       = player_->thirstPoints;
    thirstGui->text = "Thirst : " + Whole(oldThirst);
}

// --- The older health

// It clears the in-mission failed flag while it sets the failure screen, as the older HUD did;
// nothing lowers its health, so it never runs in play.
void PlayerHealth::Update() {
    // Full health spans a quarter of the reference width: 100 gives 1024 / 4 = 256 and 50 gives
    // 128.
    healthbarsize = playerhealth / 100 * referenceWidth / 4;
    // failed_ latches, so the failure state is written once and later changes to it by other code
    // are not overwritten each frame.
    if (failed_ || playerhealth > 0) return;
    failed_                         = true;
    GUI_Controllerr::missionfailed  = true;
    GUIManagerInGame::missionfailed = false;
    if (auto screens = GUIManagerInGame::instance)
        screens->stateGame = GUIManagerInGame::GamePlayState::FAILED;
}

REGISTER_COMPONENT(AmmoText) {
    using A = AmmoText;
    type.Field("ammoGui", &A::ammoGui)
        .Field("ammoGui2", &A::ammoGui2)
        .Field("ammoGui3", &A::ammoGui3)
        .Field("oldAmmo", &A::oldAmmo)
        .Field("oldAmmo2", &A::oldAmmo2)
        .Field("offset", &A::offset)
        .Field("offset2", &A::offset2)
        .Field("fontScale", &A::fontScale);
}

REGISTER_COMPONENT(HelpText) {
    using H = HelpText;
    type.Field("helpGui", &H::helpGui)
        .Field("hint", &H::hint)
        .Field("controls", &H::controls)
        .Field("fadeDelay", &H::fadeDelay)
        .Field("fadeSpeed", &H::fadeSpeed);
}

REGISTER_COMPONENT(HungerText) {
    type.Field("hungerGui", &HungerText::hungerGui).Field("oldHunger", &HungerText::oldHunger);
}

REGISTER_COMPONENT(ThirstText) {
    type.Field("thirstGui", &ThirstText::thirstGui).Field("oldThirst", &ThirstText::oldThirst);
}

REGISTER_COMPONENT(PlayerHealth) {
    type.Field("healthbarsize", &PlayerHealth::healthbarsize);
}
