/*
 * Decides which one of several rewarded-ad buttons is on offer and shows it while an ad is ready.
 * The trigger methods record what the player is short of and pick at once; Update also picks again
 * at intervals of timeFactor. Both routes go through CalculateIndexForAdButtonChange, which
 * chooses a reward kind, and ChangeAdButton, which turns it into activeIndex. ShowActive then
 * applies the visibility each frame, so a pick made while no ad is ready appears once one is.
 */
#include "services/AdButtonScheduling.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "services/AdButton.h"
#include "services/AdsManagerWG.h"

namespace {

// The static instance is dropped on an engine reset, so that no reference to an old object
// remains.
const int resetHook = EngineHooks::reset().Add([] { AdButtonScheduling::instance = nullptr; });

bool AdReady() {
    const Ref<AdsManagerWG> ads = AdsManagerWG::instance;
    return ads && ads->KorvaRewardedAdAvailable("rewardedVideo");
}

// Heads or tails over 0..99: 50 and above is heads.
bool Heads() {
    return Random::Range(0, 100) >= 50;
}

}  // namespace

REGISTER_COMPONENT(AdButtonScheduling) {
    using S = AdButtonScheduling;
    type.Field("adButtons", &S::adButtons)
        .Field("activeIndex", &S::activeIndex)
        .Field("ammoLow", &S::ammoLow)
        .Field("healthLow", &S::healthLow)
        .Field("timeLow", &S::timeLow)
        .Field("timeFactor", &S::timeFactor)
        .Field("timer", &S::timer)
        .Method("TriggerLowHealth", &S::TriggerLowHealth)
        .Method("UnTriggerLowHealth", &S::UnTriggerLowHealth)
        .Method("TriggerLowAmmo", &S::TriggerLowAmmo)
        .Method("UnTriggerLowAmmo", &S::UnTriggerLowAmmo)
        .Method("TriggerLowTime", &S::TriggerLowTime)
        .Method("UnTriggerLowTime", &S::UnTriggerLowTime)
        .Method("CalculateIndexForAdButtonChange", &S::CalculateIndexForAdButtonChange);
}

// --- Triggers: a mark set picks again on every call; a mark cleared only when it was set

void AdButtonScheduling::TriggerLowHealth() {
    healthLow = true;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::UnTriggerLowHealth() {
    if (!healthLow) return;
    healthLow = false;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::TriggerLowAmmo() {
    ammoLow = true;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::UnTriggerLowAmmo() {
    if (!ammoLow) return;
    ammoLow = false;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::TriggerLowTime() {
    // Without a timer the mark is not set, but a new pick is still made.
    if (GameState::GetInstance().TimerAvailable()) timeLow = true;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::UnTriggerLowTime() {
    if (!timeLow) return;
    timeLow = false;
    CalculateIndexForAdButtonChange();
}

// --- The pick

void AdButtonScheduling::CalculateIndexForAdButtonChange() {
    using R = GameState::AdRewardType;
    // The order of the tests is the priority. Low ammo and low time share the offer by a coin
    // toss, either one alone beats low health, and with no mark set the toss is between grenades
    // and armor.
    if (ammoLow && timeLow) return ChangeAdButton(Heads() ? R::timer_refill : R::ammo_refill);
    if (ammoLow) return ChangeAdButton(R::ammo_refill);
    if (timeLow) return ChangeAdButton(R::timer_refill);
    if (healthLow) return ChangeAdButton(R::hp_refill);
    ChangeAdButton(Heads() ? R::grenade_buy : R::armor_buy);
}

// The last button of the kind becomes the offer and keeps its visibility; the others hide.
void AdButtonScheduling::ChangeAdButton(GameState::AdRewardType kind) {
    // With kinds hp, ammo, hp and a pick of hp, activeIndex ends at 2 and only the ammo button is
    // hidden here. If no button has the kind, activeIndex keeps its old value. Empty slots are
    // skipped.
    for (size_t i = 0; i < adButtons.size(); ++i) {
        const Ref<GameObject>& button = adButtons[i];
        if (!button) continue;
        const Ref<AdButton> offer = button->GetComponent<AdButton>();
        if (offer && offer->rewardType == kind)
            activeIndex = static_cast<int>(i);
        else
            button->SetActive(false);
    }
}

// --- Every frame

void AdButtonScheduling::Update() {
    const bool ready = AdReady();
    // Rotating first lets a new pick appear in the same frame. The timer stands still while no ad
    // is ready.
    if (ready) Rotate();
    ShowActive(ready);
}

void AdButtonScheduling::Rotate() {
    timer += Time::deltaTime();
    // The timer restarts from 0 and drops any excess. Picks made by the triggers do not reset it,
    // so a rotation can follow one closely.
    if (timer <= timeFactor) return;
    timer = 0;
    CalculateIndexForAdButtonChange();
}

void AdButtonScheduling::ShowActive(bool on) {
    // The index can be out of range, for instance with an empty list, so it is checked before the
    // conversion to an unsigned type.
    if (activeIndex < 0 || activeIndex >= static_cast<int>(adButtons.size())) return;
    const Ref<GameObject>& button = adButtons[static_cast<size_t>(activeIndex)];
    // SetActive is called only when the state really changes.
    if (button && button->activeSelf() != on) button->SetActive(on);
}
