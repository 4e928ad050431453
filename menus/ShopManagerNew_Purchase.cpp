// ShopManagerNew: price checks, the buy and upgrade buttons, payment and grant, equipping the
// primary and secondary gun, and the rewarded-ad offer of a short balance.

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManagerNew.h"
#include "services/AdsManagerWG.h"
#include "services/AnalyticsManager.h"

using menus::Show;
using menus::Shown;
using State = ShopManagerNew::TutorialState;
using Gun   = GameState::AllGuns;

namespace {

// AdReady and both ad calls share this zone, so the ad that was checked is the one shown.
constexpr const char* kAdZone = "rewardedVideo";

// False while no ads manager exists. ShowRewardedAdIfAvailable relies on that, because it uses
// AdsManagerWG::instance afterwards without testing it again.
bool AdReady() {
    Ref<AdsManagerWG> ads = AdsManagerWG::instance;
    return ads && ads->KorvaRewardedAdAvailable(kAdZone);
}

}  // namespace

// Ownership is a stored flag under the cell's key: a missing entry reads as 0, and 1 alone counts
// as owned. Grant writes it, and Tutorial::Start clears it for a fresh run.
bool ShopManagerNew::IsOwned(const WeaponScrollItem& cell) const {
    return PlayerPrefs::GetInt("WeaponPurchased" + cell.key, 0) == 1;
}

// --- Price checks: capture price, balance and currency; true when the balance covers the price

bool ShopManagerNew::Capture(int price, const std::optional<std::string>& currency) {
    // These fields outlive the check. Purchase charges currencyRequired in currencyType, and the
    // ad offer picks its currency from them, so a check has to run before either is used.
    currencyRequired             = price;
    currencyType                 = currency.value_or("");
    Ref<GameStatisticsManager> s = GameStatisticsManager::instance;
    // "soft" means cash and every other currency is counted in medals. Without a statistics
    // manager the balance is 0, so a positive price fails.
    currencyAvailable            = !s ? 0 : currencyType == "soft" ? s->totalCash : s->totalMedals;
    // A balance equal to the price is enough: 200 against 200 passes and leaves 0.
    return currencyAvailable >= currencyRequired;
}

// Nothing is captured at the top level, where there is nothing left to buy.
bool ShopManagerNew::PurchasingWeapon() {
    // Chooses between the purchase price and the upgrade cost by ownership, so one call serves
    // both buttons. False can mean a short balance, no selection or a finished gun; callers that
    // must tell these apart ask HasSomethingToGrant.
    if (!selectedWeaponItem) return false;
    const WeaponProperties::Weapons& gun = selectedWeaponItem->weapon;
    if (!IsOwned(*selectedWeaponItem)) return Capture(gun.price, gun.currency);
    // The limit is inclusive for guns: with maxUpgrades 3, a gun at level 3 can still be upgraded
    // and is stored as level 4. Grenades and armor use an exclusive limit instead.
    if (selectedWeaponItem->Level() <= gun.maxUpgrades)
        return Capture(gun.upgradeCost, gun.upgradeCurrency);
    return false;
}

bool ShopManagerNew::PurchasingGrenade() {
    return Capture(selectedGrenade.price, selectedGrenade.currency);
}

bool ShopManagerNew::PurchasingArmor() {
    return Capture(selectedArmor.price, selectedArmor.currency);
}

// At the top level this returns before Capture, so the price fields keep the values of an earlier
// check. With a maximum of 3, the last upgrade goes from level 2 to 3.
bool ShopManagerNew::UpgradingGrenade() {
    if (ItemLevel("GrenadeLevel") >= WeaponProperties::GetInstance().GrenadeMaxUpdates())
        return false;
    return Capture(selectedGrenade.upgradeCost, selectedGrenade.upgradeCurrency);
}

bool ShopManagerNew::UpgradingArmor() {
    if (ItemLevel("ArmorLevel") >= WeaponProperties::GetInstance().ArmorMaxUpdates()) return false;
    return Capture(selectedArmor.upgradeCost, selectedArmor.upgradeCurrency);
}

// Whether the previewed item has a purchase or an upgrade left.
bool ShopManagerNew::HasSomethingToGrant() const {
    // Tests what is left without touching the captured price. Its limits have to agree with those
    // of the price checks above, or a finished item would be reported as a short balance.
    const auto& table = WeaponProperties::GetInstance();
    switch (previewType) {
        case PreviewType::weapon:
            return selectedWeaponItem &&
                   (!IsOwned(*selectedWeaponItem) ||
                    selectedWeaponItem->Level() <= selectedWeaponItem->weapon.maxUpgrades);
        case PreviewType::grenade:
            // Plain grenade and armor purchases have no limit; the level matters for upgrades
            // alone. The upgradingGrenade flag stands for an armor upgrade too, as the next case
            // shows.
            return !upgradingGrenade || ItemLevel("GrenadeLevel") < table.GrenadeMaxUpdates();
        case PreviewType::armor:
            return !upgradingGrenade || ItemLevel("ArmorLevel") < table.ArmorMaxUpdates();
        case PreviewType::none:
            break;
    }
    return false;
}

// --- The buy and upgrade buttons

void ShopManagerNew::ConfirmPurchasePopup() {
    if (!built_) return;
    if (tutorialState == State::primary_selected || tutorialState == State::secondary_selected) {
        // The walk-through buys its gun at once. A grenade or armor preview in between only
        // brings the gun back, so nothing else is charged at the gun's price.
        if (previewType != PreviewType::weapon) return PreviewUpdated();
        // The price check comes first because it fills the fields that Purchase charges. No popup
        // is opened on this path.
        if (PurchasingWeapon()) return Purchase();
        // A balance that cannot pay for the walk-through's gun (a walk-through restarted after
        // its first purchase) ends the walk-through, so the shop can be left.
        Log::Warning(
            "ShopManagerNew on '{}': {} {} cannot pay the walk-through's {}; the "
            "walk-through ends",
            name(), currencyAvailable, currencyType, currencyRequired);
        // Control falls through on purpose: with the state now shop_closed, the tests below pass
        // for an unowned gun and the not-enough popup opens.
        UpdateTutorialStateTo(State::shop_closed);
    }
    // With finished items turned away here, a false price check further down can be shown as a
    // short balance.
    if (tutorialState != State::shop_closed || !HasSomethingToGrant()) {
        upgradingGrenade = false;  // a press that does nothing leaves no upgrade pending
        return;
    }

    if (previewType == PreviewType::weapon) {
        // This call captures the price for a new gun as well as for an upgrade, so it must run
        // before the ownership test picks the popup.
        if (!PurchasingWeapon())
            Show(notEnoughMedals, true);
        else if (IsOwned(*selectedWeaponItem)) {
            Show(confirmUpgrade, true);
            SetUpgradeSliderValues();
        } else
            Show(confirmPurchase, true);
    } else {
        // Grenades and armor use confirmPurchase for buying and upgrading alike. What tells them
        // apart afterwards is upgradingGrenade, which therefore stays set while the popup is open.
        const bool grenade = previewType == PreviewType::grenade;
        const bool enough  = upgradingGrenade ? (grenade ? UpgradingGrenade() : UpgradingArmor())
                                              : (grenade ? PurchasingGrenade() : PurchasingArmor());
        Show(enough ? confirmPurchase : notEnoughMedals, true);
    }
    // Runs after the price check, since it chooses the cash or medal buttons by the currency just
    // captured.
    SetUpAdOffer();
}

void ShopManagerNew::ConfirmGrenadeUpgrade() {
    // Has to be set before the call, which reads it to select the upgrade cost. With armor in
    // preview the same flag upgrades the armor.
    upgradingGrenade = true;
    ConfirmPurchasePopup();
}

// --- Payment and grant

// The price is compared with the balance as it stands now, so a balance spent elsewhere since
// the price check is never taken below zero; an item with nothing left to buy charges nothing.
void ShopManagerNew::Purchase() {
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (!stats) {
        Log::Error("ShopManagerNew on '{}': no statistics manager; nothing is bought", name());
    } else {
        // Both balances are reloaded from the stored values, which replace whatever the manager
        // held in memory.
        stats->totalCash       = PlayerPrefs::GetInt("StatstotalCash", 0);
        stats->totalMedals     = PlayerPrefs::GetInt("StatstotalMedals", 0);
        const bool  cash       = currencyType == "soft";
        const char* key        = cash ? "StatstotalCash" : "StatstotalMedals";
        // A reference, so the read-back after payment updates the manager's own total for the
        // currency that was charged.
        int&        balance    = cash ? stats->totalCash : stats->totalMedals;
        const bool  affordable = balance >= currencyRequired;
        if (!HasSomethingToGrant()) {
            Log::Info("ShopManagerNew on '{}': nothing left to buy; nothing charged", name());
        } else if (affordable) {
            // With 500 stored and a price of 200, 300 is written, then read back into the manager.
            PlayerPrefs::SetInt(key, balance - currencyRequired);
            PlayerPrefs::Save();
            balance = PlayerPrefs::GetInt(key, 0);
            StartUpgradeAnimation();
            // Must come before the popups are closed: Grant reads upgradingGrenade, and both
            // Vanish methods clear it. Closing first would turn a grenade upgrade into a plain
            // purchase.
            Grant();
            PlayerPrefs::Save();
            // A walk-through purchase has no popup open and takes the second branch.
            // PopupsMayClose is still false at that point, so the call just clears the flag.
            if (Shown(confirmPurchase))
                VanishConfirmPurchase();
            else
                VanishConfirmUpgrade();
            // The state moves on before the gun is equipped, because Equip refuses calls outside
            // its allowed states. The first gun bought goes to the secondary slot and the second
            // to the primary; equipping the second one also ends the walk-through.
            switch (tutorialState) {
                case State::secondary_selected:
                    UpdateTutorialStateTo(State::secondary_confirmed);
                    SelectPrimaryNew();
                    break;
                case State::primary_selected:
                    UpdateTutorialStateTo(State::primary_confirmed);
                    SelectSecondaryNew();
                    break;
                case State::shop_closed:
                    // A bought or upgraded gun becomes the primary. Upgrading the gun held as
                    // secondary therefore swaps the two slots.
                    if (previewType == PreviewType::weapon) SelectPrimary();
                    break;
                default:
                    break;
            }
        }
    }
    // The refresh is shared by every outcome, including a refused purchase, so the cards and the
    // preview match the stored state again.
    RefreshScroller();
    if (previewType == PreviewType::grenade)
        PreviewSelectedGrenade();
    else if (previewType == PreviewType::armor)
        PreviewSelectedArmor();
    else
        PreviewScrollItem(selectedWeaponItem);
    // Covers the paths on which nothing was bought and no Vanish method cleared the flag.
    upgradingGrenade = false;
}

// Writes the purchased item or level and reports it. Purchase has already checked that something
// is left to grant, which also guarantees a selected cell in the weapon case.
void ShopManagerNew::Grant() {
    AnalyticsManager& analytics = AnalyticsManager::GetInstance();
    // The fallback is the value before the first change. Levels start at 1, so a first upgrade
    // stores 2; the HasArmor and Grenades counts start at 0, so a first purchase stores 1. Saving
    // is left to Purchase.
    auto              add       = [](const char* key, int fallback) {
        const int next = PlayerPrefs::GetInt(key, fallback) + 1;
        PlayerPrefs::SetInt(key, next);
        return next;
    };
    switch (previewType) {
        case PreviewType::armor:
            if (upgradingGrenade) {
                const int level = add("ArmorLevel", 1);
                Log::Info("ARMORLEVELNEW:{}", level);
                analytics.WeaponUpgrade("Armor", level);
            } else {
                add("HasArmor", 0);
                analytics.WeaponBuy("Armor");
            }
            break;
        case PreviewType::grenade:
            if (upgradingGrenade) {
                analytics.WeaponUpgrade("Grenade", add("GrenadeLevel", 1));
            } else {
                add("Grenades", 0);
                analytics.WeaponBuy("Grenade");
            }
            break;
        case PreviewType::weapon: {
            const WeaponScrollItem& cell  = *selectedWeaponItem;
            // Read before anything is written, so the reported and the stored level come from the
            // same value: a gun at level 2 is reported and stored as 3.
            const int               level = cell.Level();
            const std::string       name  = cell.weapon.gunName.value_or("");
            // Ownership is tested before the flag is written below; the other order would report a
            // first purchase as an upgrade.
            if (IsOwned(cell)) {
                analytics.WeaponUpgrade(name, level + 1);
            } else {
                PlayerPrefs::SetInt("WeaponPurchased" + cell.key, 1);
                analytics.WeaponBuy(name);
            }
            // Buying raises the level by one just as upgrading does.
            PlayerPrefs::SetInt("WeaponLevel" + cell.key, level + 1);
            PlayerPrefs::Save();
            break;
        }
        case PreviewType::none:
            break;
    }
}

// --- Popups

bool ShopManagerNew::PopupsMayClose() const {
    // While a walk-through gun is still being chosen, the confirm popups stay as they are.
    return tutorialState == State::primary_confirmed ||
           tutorialState == State::secondary_confirmed || tutorialState == State::shop_closed;
}

void ShopManagerNew::VanishConfirmPurchase() {
    // The pending upgrade is dropped even when the popup may not close.
    upgradingGrenade = false;
    if (!PopupsMayClose()) return;
    if (Ref<GUIManager> gui = GUIManager::instance) gui->GunBuy();
    Show(confirmPurchase, false);
}

void ShopManagerNew::VanishConfirmUpgrade() {
    upgradingGrenade = false;
    if (!PopupsMayClose()) return;
    if (Ref<GUIManager> gui = GUIManager::instance) gui->GunUpgrade();
    Show(confirmUpgrade, false);
}

void ShopManagerNew::vanishNotEnough() {
    // Closes in every state, without asking PopupsMayClose.
    Show(notEnoughMedals, false);
    upgradingGrenade = false;
}

// --- Equipping

void ShopManagerNew::SelectPrimary() {
    Equip(true, State::primary_confirmed, State::shop_closed);
}

void ShopManagerNew::SelectSecondaryNew() {
    // Purchase calls this after the walk-through's first gun. It allows the same states as
    // SelectPrimary but fills the other slot.
    Equip(false, State::primary_confirmed, State::shop_closed);
}

void ShopManagerNew::SelectSecondary() {
    Equip(false, State::secondary_confirmed, State::shop_closed);
}

void ShopManagerNew::SelectPrimaryNew() {
    // Purchase calls this after the walk-through's second gun, where EquipPrimarySecondary goes on
    // to close the shop.
    Equip(true, State::secondary_confirmed, State::shop_closed);
}

// An owned gun takes the slot; when it held the other slot, the two guns swap.
void ShopManagerNew::Equip(bool primary, TutorialState allowedA, TutorialState allowedB) {
    // Outside the two allowed states nothing happens, not even a refresh.
    if (tutorialState != allowedA && tutorialState != allowedB) return;
    if (selectedWeaponItem && IsOwned(*selectedWeaponItem)) {
        auto&     game  = GameState::GetInstance();
        const Gun gun   = static_cast<Gun>(selectedWeaponItem->weapon.usedGameIndex);
        Gun&      slot  = primary ? game.primaryWeapon : game.secondaryWeapon;
        Gun&      other = primary ? game.secondaryWeapon : game.primaryWeapon;
        // With guns A and B as primary and secondary, choosing B as primary first moves A to
        // secondary and then puts B in primary. The slot's old gun must be copied before it is
        // overwritten, or A would be lost.
        if (other == gun) other = slot;
        slot = gun;
        EquipPrimarySecondary();
    }
    RefreshScroller();
    PreviewScrollItem(selectedWeaponItem);
}

void ShopManagerNew::EquipPrimarySecondary() {
    const auto& game = GameState::GetInstance();
    PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.primaryWeapon));
    PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.secondaryWeapon));
    // In the walk-through's last step, storing the slots also closes the shop, which loads the
    // menu scene again.
    if (tutorialState == State::secondary_confirmed) UpdateTutorialStateTo(State::shop_closed);
}

// --- Rewarded-ad offer

void ShopManagerNew::SetUpAdOffer() {
    // During the walk-through the buttons look dimmed even when an ad is ready. Dimming does not
    // block a press, so ShowRewardedAdIfAvailable repeats both tests.
    const bool  ready = AdReady() && tutorialState == State::shop_closed;
    const Color tint  = ready ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 0.5f);
    for (const auto& image : adButtonImages)
        if (image) image->color = tint;
    const auto& game   = GameState::GetInstance();
    const bool  cash   = currencyType == "soft";
    const auto& shown  = cash ? cashButtonsInPopup : medalButtonsInPopup;
    const auto& hidden = cash ? medalButtonsInPopup : cashButtonsInPopup;
    // The label shows the same reward amount that is passed on when the ad is started.
    const int   amount = cash ? game.cashRewardAmount : game.medalsRewardAmount;
    for (const auto& button : shown) {
        Show(button, true);
        if (Ref<Text> label = button ? button->GetComponentInChildren<Text>(true) : nullptr)
            label->text = std::to_string(amount);
    }
    for (const auto& button : hidden) Show(button, false);
}

void ShopManagerNew::ShowRewardedAdIfAvailable() {
    if (tutorialState != State::shop_closed || !AdReady()) return;
    const auto& game = GameState::GetInstance();
    // The currency is the one the latest price check captured, so the ad pays in what the player
    // was short of.
    if (currencyType == "soft")
        AdsManagerWG::instance->KorvaShowRewardedAd(GameState::AdRewardType::low_currency_cash,
                                                    kAdZone, game.cashRewardAmount);
    else
        AdsManagerWG::instance->KorvaShowRewardedAd(GameState::AdRewardType::low_currency_medals,
                                                    kAdZone, game.medalsRewardAmount);
    // All three popups are closed, whichever was open. The first two methods do not test that, so
    // both GUIManager calls run.
    VanishConfirmPurchase();
    VanishConfirmUpgrade();
    vanishNotEnough();
}
