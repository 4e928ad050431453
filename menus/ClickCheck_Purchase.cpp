// ClickCheck: buying a card, the force buy, the armor upgrade steps and equipping a gun as
// primary or secondary.

#include <utility>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/ClickCheck.h"
#include "menus/GUIManager.h"
#include "menus/MenuWidgets.h"

using menus::Show;
using Gun = GameState::AllGuns;

namespace {

void ClickSound() {
    if (Ref<GUIManager> gui = GUIManager::instance) gui->ButtonClick();
}

// A key not stored yet counts as 0, so the first purchase leaves exactly n in it.
void AddToKey(const char* key, int n) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + n);
}

bool Shown(const Ref<Image>& image) {
    return image && image->enabled();
}

}  // namespace

// --- Payment

// The balance is the stored one, checked when the payment is made: it never goes below 0.
bool ClickCheck::PayMedals(int price) {
    // With 30 medals stored and a price of 12, 18 remain. A balance equal to the price passes and
    // leaves 0. On false nothing has been written, so callers can stop without undoing anything.
    const int medals = PlayerPrefs::GetInt("StatstotalMedals", 0);
    if (medals < price) return false;
    PlayerPrefs::SetInt("StatstotalMedals", medals - price);
    // The manager keeps its own copy of the balance, so it is refreshed from the key just written;
    // otherwise the two would disagree after a purchase.
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance)
        stats->totalMedals = PlayerPrefs::GetInt("StatstotalMedals", 0);
    return true;
}

// Payment comes before the grant: when the balance is short, the method returns with the confirm
// panel untouched and nothing handed over. Grenades and armor are counted goods and gain one unit
// per purchase, while guns go through GrantGun.
void ClickCheck::Purchase() {
    ClickSound();
    if (!selectedWeapon || !selectedWeapon->DescComponent) return;
    GunInterface& card = *selectedWeapon;
    if (!PayMedals(card.DescComponent->Price)) return;
    Show(confirmPurchase, false);
    switch (card.thisGun) {
        case GunType::Grenade:
            AddToKey("Grenades", 1);
            break;
        case GunType::Armor:
            ShowPanels(false);
            AddToKey("HasArmor", 1);
            UpdateArmorUpgradeGUI();
            break;
        default:
            if (GunInterface::IsGun(card.thisGun)) GrantGun(card);
            break;
    }
}

// Hands over a gun card for the whole medal balance, whatever it is.
void ClickCheck::ForceBuySelectedWeapon() {
    ClickSound();
    if (!selectedWeapon || !selectedWeapon->DescComponent) return;
    GunInterface& card = *selectedWeapon;
    // This test must come before the balance is cleared: an armor or grenade card, or a gun
    // already owned, leaves the medals as they were.
    if (!GunInterface::IsGun(card.thisGun) || card.DescComponent->Purchased) return;
    PlayerPrefs::SetInt("StatstotalMedals", 0);
    PlayerPrefs::Save();
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) stats->totalMedals = 0;
    GrantGun(card);
}

// The common last step of Purchase and ForceBuySelectedWeapon. It takes no medals itself, so the
// caller must have settled the payment. Ownership is stored under the gun's enum number, so a card
// with value 7 sets "weapon7" to 1; renumbering the enum would detach stored purchases from their
// guns.
void ClickCheck::GrantGun(GunInterface& card) {
    PlayerPrefs::SetInt("weapon" + std::to_string(static_cast<int>(card.thisGun)), 1);
    card.onGunPurchase(true);
    if (previewPurchase) Show(previewPurchase->gameObject(), false);
    if (card.thisGun == GunType::M1911) SendTutorialStep(2);
    if (card.thisGun == GunType::MP_5) SendTutorialStep(5);
}

// --- Armor upgrade

void ClickCheck::UpgradeArmor() {
    // "ArmorUpgrade" holds the number of steps bought, and that number is also the index of the
    // next price. At 0 the first price is charged and 1 stored; at 1 the second is charged and 2
    // stored; from 2 on nothing is charged. The display is refreshed in all of these cases.
    ClickSound();
    if (!selectedWeapon || selectedWeapon->thisGun != GunType::Armor) return;
    ShowPanels(false);
    const int step = PlayerPrefs::GetInt("ArmorUpgrade", 0);
    if (step <= 1) {
        // The range is checked before the cast, since a negative step would turn into a huge
        // index. With a single price set, step 1 ends here and costs nothing.
        if (step < 0 || step >= static_cast<int>(ArmorUpgradePrices.size())) {
            Log::Warning(
                "ClickCheck on '{}': no armor upgrade price for step {} ({} set); "
                "not upgraded",
                name(), step, ArmorUpgradePrices.size());
        } else if (!PayMedals(ArmorUpgradePrices[static_cast<size_t>(step)])) {
            // PayMedals already charges inside the condition above, so this branch means it
            // refused: the balance and the step are unchanged.
            Show(notEnoughMedals, true);
        } else {
            PlayerPrefs::SetInt("ArmorUpgrade", step + 1);
        }
    }
    UpdateArmorUpgradeGUI();
}

void ClickCheck::UpdateArmorUpgradeGUI() {
    const int step = PlayerPrefs::GetInt("ArmorUpgrade", 0);
    if (step == 0 || step == 1) {
        const auto i = static_cast<size_t>(step);
        // The display tolerates a missing price: it logs the gap and falls back to a caption
        // without a number, while the fill below still follows the step.
        if (i >= ArmorUpgradePrices.size())
            Log::Warning("ClickCheck on '{}': no armor upgrade price for step {} ({} set)", name(),
                         step, ArmorUpgradePrices.size());
        if (armorUpgradePrice)
            armorUpgradePrice->text = i < ArmorUpgradePrices.size()
                                          ? "Upgrade " + std::to_string(ArmorUpgradePrices[i])
                                          : "Upgrade";
        if (upgrade) upgrade->SetFillAmount(step == 0 ? 0.33f : 0.67f);
    } else if (step == 2) {
        if (armorUpgradePrice) armorUpgradePrice->text = "Upgraded";
        if (armorUpgradeButton) {
            if (Ref<Image> image = armorUpgradeButton->GetComponent<Image>())
                image->sprite = greenSprite;
            // After the second step there is nothing left to buy, so the button stops taking
            // presses.
            armorUpgradeButton->interactable = false;
        }
        Show(armorMedalIcon, false);
        if (upgrade) upgrade->SetFillAmount(1);
    } else {
        // A negative step or one above 2 leaves the widgets as they were.
        Log::Warning("ClickCheck on '{}': \"ArmorUpgrade\" holds {}, no step", name(), step);
    }
}

// --- Equipping

// When no secondary gun is shown yet, the primary moves into that slot first.
void ClickCheck::JHOOT() {
    // Does nothing when the secondary picture is already showing or there is no visible primary to
    // copy.
    if (Shown(secondaryImage) || !Shown(primaryImage)) return;
    auto& game             = GameState::GetInstance();
    secondaryImage->sprite = primaryImage->sprite;
    game.secondaryWeapon   = game.primaryWeapon;
    secondaryImage->SetEnabled(true);
    SendTutorialStep(6, true);
}

void ClickCheck::SelectPrimary() {
    if (!selectedWeapon || !selectedWeapon->DescComponent) return;
    const GunInterface& card = *selectedWeapon;
    if (!GunInterface::IsGun(card.thisGun) || !card.DescComponent->Purchased) return;
    auto&     game = GameState::GetInstance();
    // The card's gun type is translated into the game state's own gun enum, because the slots
    // compared below hold that type.
    const Gun g    = game.GetGun(static_cast<int>(card.thisGun));
    // Must run before the primary is overwritten, because it copies the old one. With only an
    // M1911 equipped, choosing the MP_5 moves the M1911 to secondary and makes the MP_5 primary.
    JHOOT();
    // Enabled after JHOOT, which tests whether a primary was visible before this selection; the
    // other order would make it copy a picture that was not in use.
    if (primaryImage) primaryImage->SetEnabled(true);
    // A gun already in the secondary slot trades places with the primary. Fields and pictures are
    // swapped together so that the display keeps matching the game state.
    if (g == game.secondaryWeapon) {
        std::swap(game.primaryWeapon, game.secondaryWeapon);
        if (primaryImage && secondaryImage) std::swap(primaryImage->sprite, secondaryImage->sprite);
    } else {
        game.primaryWeapon = g;
        Log::Info("Primary Weapon: {}", GameState::NameOf(g));
        if (primaryImage) primaryImage->sprite = CardPicture(static_cast<int>(card.thisGun));
    }
    EquipPrimarySecondary();
    // The secondary can still be hidden here if no primary was showing when JHOOT ran, as with the
    // first gun equipped.
    if (!Shown(secondaryImage)) SendTutorialStep(3);
    state = clickState::casePrimary;
}

// The counterpart of SelectPrimary, without the JHOOT step: the primary changes here just when the
// chosen gun already holds that slot, and then the two trade places.
void ClickCheck::SelectSecondary() {
    if (!selectedWeapon || !selectedWeapon->DescComponent) return;
    const GunInterface& card = *selectedWeapon;
    if (!GunInterface::IsGun(card.thisGun) || !card.DescComponent->Purchased) return;
    auto&     game = GameState::GetInstance();
    const Gun g    = game.GetGun(static_cast<int>(card.thisGun));
    if (secondaryImage) secondaryImage->SetEnabled(true);
    if (g == game.primaryWeapon) {
        std::swap(game.primaryWeapon, game.secondaryWeapon);
        if (primaryImage && secondaryImage) std::swap(primaryImage->sprite, secondaryImage->sprite);
    } else {
        game.secondaryWeapon = g;
        Log::Info("Secondary Weapon: {}", GameState::NameOf(g));
        if (secondaryImage) secondaryImage->sprite = CardPicture(static_cast<int>(card.thisGun));
    }
    EquipPrimarySecondary();
    SendTutorialStep(6);
    state = clickState::caseSecondary;
}

// Both keys are written on each call because a swap, or a move by JHOOT, changes both slots at
// once.
void ClickCheck::EquipPrimarySecondary() {
    ClickSound();
    const auto& game = GameState::GetInstance();
    PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.primaryWeapon));
    PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.secondaryWeapon));
}
