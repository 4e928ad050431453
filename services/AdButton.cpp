/*
 * Keeps a rewarded-ad button in step with whether its ad can be shown. Start settles the amount
 * and the label, Update polls OfferAvailable and switches the button when the answer changes, and
 * WatchAd asks once more before passing the reward to AdsManagerWG. Buttons flagged for the HUD or
 * the store skip the polling and are not disabled by a press.
 */
#include "services/AdButton.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AdsManagerWG.h"

namespace {

// The flag is static and would outlive an engine reset, so the hook clears it.
const int resetHook = EngineHooks::reset().Add([] { AdButton::timerAdWatched = false; });

constexpr const char* kZone = "rewardedVideo";

std::string LabelOf(GameState::AdRewardType kind, int quantity) {
    using R            = GameState::AdRewardType;
    // An amount of 50 reads "+50%" for hp_refill, 30 reads "+30s" for timer_refill, and the
    // remaining kinds show the bare number, as in "+1".
    const char* suffix = kind == R::hp_refill || kind == R::additional_cash ? "%"
                         : kind == R::timer_refill                          ? "s"
                                                                            : "";
    return "+" + std::to_string(quantity) + suffix;
}

}  // namespace

REGISTER_COMPONENT(AdButton) {
    using B = AdButton;
    type.Field("rewardType", &B::rewardType)
        .Field("quantity", &B::quantity)
        .Field("quantityText", &B::quantityText)
        .Field("isHUDButton", &B::isHUDButton)
        .Field("isStoreButton", &B::isStoreButton)
        .Field("animator", &B::animator)
        .Field("enabled", &B::enabled)
        .Field("adAvailed", &B::adAvailed)
        .Method("WatchAd", &B::WatchAd)
        .Method("DisableButton", &B::DisableButton)
        .Method("EnableButton", &B::EnableButton);
}

void AdButton::Start() {
    const GameState& game = GameState::GetInstance();
    // Cash and medal kinds take their amount from GameState, replacing the value set on the
    // object. This has to happen before the label is built.
    switch (rewardType) {
        case Reward::IAP_cash:
        case Reward::low_currency_cash:
            quantity = game.cashRewardAmount;
            break;
        case Reward::IAP_medals:
        case Reward::low_currency_medals:
            quantity = game.medalsRewardAmount;
            break;
        default:
            break;
    }
    timerAdWatched = false;
    if (quantityText) quantityText->text = LabelOf(rewardType, quantity);
    if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void AdButton::Update() {
    if (isHUDButton || isStoreButton) return;
    const bool available = OfferAvailable();
    // Testing `enabled` limits the calls to real changes, and adAvailed keeps a used-up button off
    // even when an ad is ready.
    if (available && !enabled && !adAvailed) EnableButton();
    if (!available && enabled) DisableButton();
}

bool AdButton::OfferAvailable() const {
    const Ref<AdsManagerWG> ads = AdsManagerWG::instance;
    if (!ads || !ads->KorvaRewardedAdAvailable(kZone)) return false;
    // Only a countdown refill has further conditions: a running timer feature and no refill
    // watched yet.
    if (rewardType != Reward::timer_refill) return true;
    return GameState::GetInstance().TimerAvailable() && !timerAdWatched;
}

void AdButton::WatchAd() {
    Log::Info("WatchAd");
    // Availability may have changed since the last Update. The check also ensures that the
    // instance exists before it is used.
    if (OfferAvailable()) AdsManagerWG::instance->KorvaShowRewardedAd(rewardType, kZone, quantity);
    if (!isHUDButton && !isStoreButton) DisableButton();
}

void AdButton::DisableButton() {
    SetLooks(false);
    enabled = false;
    if (rewardType == Reward::additional_cash) adAvailed = true;
}

void AdButton::EnableButton() {
    SetLooks(true);
    enabled = true;
}

void AdButton::SetLooks(bool on) {
    if (Ref<Button> button = GetComponent<Button>()) button->interactable = on;
    // The images turn transparent while the object stays active, because an inactive object would
    // get no Update and could not enable itself again.
    for (const Ref<Image>& image : GetComponentsInChildren<Image>(true))
        image->color.a = on ? 1 : 0;
    if (animator) animator->SetEnabled(on);
}
