// ShopManager: registration, the first frame, buying and confirming, equipping by mode, the
// badges of the cards and the keys the shop writes.

#include "menus/ShopManager.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "menus/MenuWidgets.h"

using menus::Show;
using Gun = GameState::AllGuns;

REGISTER_COMPONENT(ShopManager) {
    using S = ShopManager;
    type.Field("gunIndex", &S::gunIndex)
        .Field("primaryWeaponindex", &S::primaryWeaponindex)
        .Field("secondaryWeaponindex", &S::secondaryWeaponindex)
        .Field("selectPrimary", &S::selectPrimary)
        .Field("gunLocked", &S::gunLocked)
        .Field("weaponPrice", &S::weaponPrice)
        .Field("armor1Price", &S::armor1Price)
        .Field("armor2Price", &S::armor2Price)
        .Field("tmpGunNum", &S::tmpGunNum)
        .Field("shopTutorial", &S::shopTutorial)
        .Field("dist", &S::dist)
        .Field("tmpSec", &S::tmpSec)
        .Field("startSwipe", &S::startSwipe)
        .Field("endSwipe", &S::endSwipe)
        .Field("weaponsList", &S::weaponsList)
        .Field("contentWeapons", &S::contentWeapons)
        .Field("scrollView", &S::scrollView)
        .Field("nextBtnGun", &S::nextBtnGun)
        .Field("prevBtnGun", &S::prevBtnGun)
        .Field("ConfirmPurchasePopup", &S::ConfirmPurchasePopup)
        .Field("notEnoughMedalsPopup", &S::notEnoughMedalsPopup)
        .Field("purchaseText", &S::purchaseText)
        .Field("toatlMedals", &S::toatlMedals)
        .Field("totalGrenades", &S::totalGrenades)
        .Field("armorUp1", &S::armorUp1)
        .Field("armorUp2", &S::armorUp2)
        .Field("armorUp3", &S::armorUp3)
        .Field("selectPrimaryObj", &S::selectPrimaryObj)
        .Field("selectSecObj", &S::selectSecObj)
        .Method("EquipGun", &S::EquipGun)
        .Method("UnlockGun", &S::UnlockGun)
        .Method("ShowConfirmPurchasePopup", &S::ShowConfirmPurchasePopup)
        .Method("ConfirmPurchase", &S::ConfirmPurchase)
        .Method("CancelPurchasePopup", &S::CancelPurchasePopup)
        .Method("SelectPrimary", &S::SelectPrimary)
        .Method("SelectSecondary", &S::SelectSecondary)
        .Method("GunSetup", &S::GunSetup)
        .Method("SaveGuns", &S::SaveGuns)
        .Method("CheckLockedEquippedEquip", &S::CheckLockedEquippedEquip)
        .Method("UpdateArmorStats", &S::UpdateArmorStats)
        .Method("UpdateGunStats", &S::UpdateGunStats)
        .Method("primSecUp", &S::primSecUp);
}

namespace {

constexpr int   kGunCount       = 21;  // AllGuns values 0..20
constexpr char  kPurchaseText[] = "Are you sure you want to purchase this Item?";
constexpr char  kUpgradeText[]  = "Are you sure you want to Upgrade the Armor?";
constexpr Color kActiveColour   = {1, 1, 1, 1};
constexpr Color kInactiveColour = {0.35f, 0.35f, 0.35f, 1};

// An equipped gun as stored; a value outside the guns reads as the default.
Gun StoredGun(const char* key, Gun fallback) {
    // The range is tested before the cast, so no value outside the enum reaches the game state: 20
    // is the last one accepted, 21 and -1 give the fallback. A missing key gives the fallback too,
    // without a warning. The stored value is not corrected here.
    const int value = PlayerPrefs::GetInt(key, static_cast<int>(fallback));
    if (value < 0 || value >= kGunCount) {
        Log::Warning("ShopManager: \"{}\" holds {}, no gun; read as {}", key, value,
                     GameState::NameOf(fallback));
        return fallback;
    }
    return static_cast<Gun>(value);
}

Ref<GameObject> ChildOf(const Ref<GameObject>& obj, int i) {
    // A null parent or an index outside the children gives null, which lets calls be nested as in
    // Badge without a test at each level.
    if (!obj || i < 0 || i >= obj->transform()->childCount()) return nullptr;
    return obj->transform()->GetChild(i)->gameObject();
}

Ref<Image> ImageOf(const Ref<GameObject>& obj) {
    return obj ? obj->GetComponent<Image>() : nullptr;
}

int Medals() {
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    // Without the statistics manager the balance counts as 0, so anything with a price above 0 is
    // refused as too expensive.
    return stats ? stats->totalMedals : 0;
}

}  // namespace

// --- The first frame

void ShopManager::Awake() {
    instance = this;
}

void ShopManager::Start() {
    Log::Info("Shop Manager");
    // Seeding comes first because the grenade label and the balance below read what it writes.
    SeedFirstRun();
    shopTutorial = PlayerPrefs::GetInt("ShopTut", 0);
    if (totalGrenades) totalGrenades->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
    if (Slots() >= 2 && weaponsList[0] && weaponsList[1]) {
        // The cards' places in the row, from their rectangles where they have them.
        auto x = [](const Ref<GameObject>& card) {
            Ref<RectTransform> rect = card->GetComponent<RectTransform>();
            return rect ? rect->LocalPivotPosition().x : card->transform()->localPosition().x;
        };
        // Signed distance from card 1 to card 0: with the cards at x 0 and 300 it is -300.
        dist = x(weaponsList[0]) - x(weaponsList[1]);
    } else {
        Log::Warning("ShopManager on '{}': fewer than two cards; the carousel does not move",
                     name());
    }
    // gunLocked has to be loaded before primSecUp runs, because each equip ends in SaveGuns, which
    // writes gunLocked back to the "weapon" keys. The equipped guns must be loaded before it as
    // well, since EquipGun compares against them to decide on a swap.
    UpdateGunStats();
    LoadEquippedGuns();
    // The stored slots are equipped again only once "ShopTut" is 1; until then the slot indices
    // keep the values they came with.
    if (PlayerPrefs::GetInt("ShopTut", 0) == 1) primSecUp();
    CheckLockedEquippedEquip();
    Show(ConfirmPurchasePopup, false);
    ShowMedals();
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) stats->SaveStats();
    UpdateArmorStats();
}

// The shop's own first run, once per install: one grenade and 300 medals.
void ShopManager::SeedFirstRun() {
    // A missing key reads as 0 and means a first run. The 300 medals go both to the manager, when
    // there is one, and to the preference key, and the flag is written last, after everything it
    // vouches for.
    if (PlayerPrefs::GetInt("firstTimeLoaded", 0) != 0) return;
    PlayerPrefs::SetInt("Grenades", 1);
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance)
        stats->totalMedals = 300;
    PlayerPrefs::SetInt("StatstotalMedals", 300);
    PlayerPrefs::SetInt("firstTimeLoaded", 1);
}

void ShopManager::LoadEquippedGuns() {
    // Restores the guns only, from the "Gun" keys. The matching slot indices are stored under
    // separate keys and come back in primSecUp.
    auto& game           = GameState::GetInstance();
    game.primaryWeapon   = StoredGun("primaryWeaponGun", Gun::Mp5);
    game.secondaryWeapon = StoredGun("secWeaponGun", Gun::M1911);
    Log::Info("GameState.GetInstance.primaryWeapon {}", GameState::NameOf(game.primaryWeapon));
    Log::Info("GameState.GetInstance.secondaryWeapon {}", GameState::NameOf(game.secondaryWeapon));
}

void ShopManager::ShowMedals() {
    if (toatlMedals) toatlMedals->text = std::to_string(Medals());
}

// --- Slots and prices

bool ShopManager::IsSlot(int num, const char* what) const {
    // The bound is the fixed layout, 0 to 12, not the number of cards in the scene. A slot that
    // passes may still have no card, so code that touches weaponsList checks Slots() as well.
    if (num >= 0 && num <= kArmorSlot) return true;
    Log::Warning("ShopManager on '{}': {} of slot {}, no slot; skipped", name(), what, num);
    return false;
}

int ShopManager::Price(int num) const {
    if (num >= 0 && num < static_cast<int>(weaponPrice.size()))
        return weaponPrice[static_cast<size_t>(num)];
    // A missing price gives -1, which the buying methods test for, so that it is not taken for a
    // free item.
    Log::Warning("ShopManager on '{}': no price for slot {} ({} set)", name(), num,
                 weaponPrice.size());
    return -1;
}

// Child `badge` (0 equipped, 1 owned, 2 price tag) of the badges of a card.
Ref<GameObject> ShopManager::Badge(int card, int badge) const {
    if (card < 0 || card >= Slots()) return nullptr;
    return ChildOf(ChildOf(weaponsList[static_cast<size_t>(card)], 3), badge);
}

// The price labels: "Buy" for guns and the grenade, the armor's next step or "Upgraded".
void ShopManager::UpdateGunStats() {
    // The vector is sized to the cards first, so the indexed writes below stay in range; each
    // entry is then read afresh from its key, replacing whatever was held in memory.
    gunLocked.resize(static_cast<size_t>(Slots()), 0);
    for (int i = 0; i < Slots(); ++i)
        gunLocked[static_cast<size_t>(i)] = PlayerPrefs::GetInt("weapon" + std::to_string(i), 0);
    for (int i = 0; i < Slots(); ++i) {
        Ref<GameObject> tag   = ChildOf(Badge(i, 2), 0);
        Ref<Text>       label = tag ? tag->GetComponent<Text>() : nullptr;
        std::string     text;
        if (i < kArmorSlot) {
            text = "Buy " + std::to_string(Price(i));
        } else if (i == kArmorSlot) {
            const int step = PlayerPrefs::GetInt("ArmorUpgrade", 0);
            if (step > 1) {
                text = "Upgraded";
            } else {
                // The armor's current step price is copied into weaponPrice, so Price(12) and the
                // buying code need no special case. Step 0 costs armor1Price and step 1
                // armor2Price; from step 2 on the entry is left alone and only the label changes.
                const int price = step == 0 ? armor1Price : armor2Price;
                if (i < static_cast<int>(weaponPrice.size()))
                    weaponPrice[static_cast<size_t>(i)] = price;
                text = "Upgrade " + std::to_string(price);
            }
        }
        if (label) label->text = text;
    }
}

// --- Buying

void ShopManager::EquipGun(int num) {
    if (!IsSlot(num, "equip")) return;
    auto& game = GameState::GetInstance();
    // Gun slots are equipped at once. The grenade and armor slots cannot be equipped, so for them
    // the same call asks to buy and opens one of the two popups.
    if (num < kGunSlots) {
        if (purchaseText) purchaseText->text = kPurchaseText;
        const Gun gun = game.GetGun(num);
        if (selectPrimary) {
            // Choosing the gun held in the other hand swaps the two, so it does not end up in
            // both. With slot 1 primary and slot 0 secondary, EquipGun(0) in primary mode makes
            // slot 1 secondary and slot 0 primary. Guns and slot indices move together, because
            // the pictures are found by slot.
            if (gun == game.secondaryWeapon) {
                game.secondaryWeapon = game.primaryWeapon;
                secondaryWeaponindex = primaryWeaponindex;
            }
            game.primaryWeapon = gun;
            primaryWeaponindex = num;
        } else {
            // The same swap seen from secondary mode.
            if (gun == game.primaryWeapon) {
                game.primaryWeapon = game.secondaryWeapon;
                primaryWeaponindex = secondaryWeaponindex;
            }
            game.secondaryWeapon = gun;
            secondaryWeaponindex = num;
        }
    } else {
        if (purchaseText) purchaseText->text = num == kGrenadeSlot ? kPurchaseText : kUpgradeText;
        if (const int price = Price(num); price >= 0) {
            if (Medals() < price) {
                Show(notEnoughMedalsPopup, true);
            } else {
                // The slot is kept before the popup opens, because ConfirmPurchase takes no
                // argument and buys whatever tmpGunNum holds.
                tmpGunNum = num;
                Show(ConfirmPurchasePopup, true);
            }
        }
    }
    // The picture of a slot's card, or an empty sprite when the slot has no card or no image. It
    // runs after the swap above, so both selectors show the final pair.
    auto picture = [this](int slot) {
        Ref<Image> image = slot >= 0 && slot < Slots()
                               ? ImageOf(ChildOf(weaponsList[static_cast<size_t>(slot)], 2))
                               : nullptr;
        return image ? image->sprite : Sprite{};
    };
    if (Ref<Image> shown = ImageOf(ChildOf(selectSecObj, 0)))
        shown->sprite = picture(secondaryWeaponindex);
    if (Ref<Image> shown = ImageOf(ChildOf(selectPrimaryObj, 0)))
        shown->sprite = picture(primaryWeaponindex);
    // Reached on both paths, so a grenade or armor request also refreshes the badges and writes
    // the keys.
    CheckLockedEquippedEquip();
    SaveGuns();
}

void ShopManager::UnlockGun(int num) {
    if (!IsSlot(num, "purchase")) return;
    if (purchaseText) purchaseText->text = num < kArmorSlot ? kPurchaseText : kUpgradeText;
    const int price = Price(num);
    if (price < 0) return;
    // An exact balance is enough: 300 medals buy an item priced 300.
    if (Medals() < price) {
        Show(notEnoughMedalsPopup, true);
        return;
    }
    tmpGunNum = num;
    // Armor steps 0 and 1 still have an upgrade to sell. From step 2 the popup stays closed,
    // though tmpGunNum already holds the armor slot.
    if (num < kArmorSlot || PlayerPrefs::GetInt("ArmorUpgrade", 0) < 2)
        Show(ConfirmPurchasePopup, true);
}

// The balance is checked again here: the popup can be opened without a check
// (ShowConfirmPurchasePopup), and the balance never goes below 0. A fully upgraded armor is
// not charged for.
void ShopManager::ConfirmPurchase() {
    // Every refusal comes before the charge, so a purchase that stops early costs nothing. The
    // manager is required here, unlike in Medals(), because the balance has to be written back.
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (!stats) {
        Log::Error("ShopManager on '{}': no statistics manager; nothing is bought", name());
        return;
    }
    if (!IsSlot(tmpGunNum, "confirmation")) return;
    const int slot  = tmpGunNum;
    const int price = Price(slot);
    if (price < 0) return;
    // The price entry still holds the second step's price once the armor is at step 2, so the
    // balance test alone would let the same upgrade be charged again.
    if (slot == kArmorSlot && PlayerPrefs::GetInt("ArmorUpgrade", 0) > 1) {
        Log::Info("ShopManager on '{}': the armor is fully upgraded; nothing charged", name());
        CancelPurchasePopup();
        return;
    }
    if (stats->totalMedals < price) {
        Show(ConfirmPurchasePopup, false);
        Show(notEnoughMedalsPopup, true);
        return;
    }
    // The test above keeps this from going negative: 300 medals less a price of 300 leaves 0.
    stats->totalMedals -= price;
    CancelPurchasePopup();
    if (slot == kGrenadeSlot) {
        PlayerPrefs::SetInt("Grenades", PlayerPrefs::GetInt("Grenades", 0) + 1);
        if (totalGrenades) totalGrenades->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
    } else if (slot < kGunSlots) {
        // The gun is marked as bought before EquipGun, whose badge pass shows the equipped badge
        // only on bought cards. The current equip mode decides which hand receives it.
        if (slot < static_cast<int>(gunLocked.size())) gunLocked[static_cast<size_t>(slot)] = 1;
        SaveGuns();
        CheckLockedEquippedEquip();
        EquipGun(slot);
    } else {
        // The step is raised first because both calls below read it back. Going from 0 to 1 puts
        // armor2Price on the card and into weaponPrice; going from 1 to 2 turns the label into
        // "Upgraded".
        PlayerPrefs::SetInt("ArmorUpgrade", PlayerPrefs::GetInt("ArmorUpgrade", 0) + 1);
        UpdateArmorStats();
        UpdateGunStats();
    }
    // The reduced balance is saved after the bought item has been recorded, and the label then
    // shows the new amount.
    stats->SaveStats();
    ShowMedals();
}

void ShopManager::ShowConfirmPurchasePopup(int num) {
    // num picks a popup here, not a slot: 1 is the not-enough-medals popup, 0 the confirmation,
    // and other values do nothing. tmpGunNum is not touched, so confirming acts on the slot kept
    // earlier, or is refused while that is -1.
    if (num == 1) Show(notEnoughMedalsPopup, true);
    if (num == 0) Show(ConfirmPurchasePopup, true);
}

void ShopManager::CancelPurchasePopup() {
    // Only the popups close; tmpGunNum keeps its slot.
    Show(ConfirmPurchasePopup, false);
    Show(notEnoughMedalsPopup, false);
}

// --- Equip mode and badges

void ShopManager::ColourSelector(const Ref<GameObject>& selector, Color colour) const {
    if (!selector) return;
    const int n = selector->transform()->childCount();
    // The last child keeps its own colour: of four children, 0 to 2 are tinted. Children without
    // an image are passed over.
    for (int i = 0; i + 1 < n; ++i)
        if (Ref<Image> image = ImageOf(ChildOf(selector, i))) image->color = colour;
}

void ShopManager::SelectPrimary() {
    // Changes which hand the next EquipGun fills and which card is marked as equipped, not the
    // guns themselves. Repeating the current mode does nothing, so the colours change only on a
    // real switch.
    if (selectPrimary) return;
    selectPrimary = true;
    ColourSelector(selectPrimaryObj, kActiveColour);
    ColourSelector(selectSecObj, kInactiveColour);
    CheckLockedEquippedEquip();
}

void ShopManager::SelectSecondary() {
    if (!selectPrimary) return;
    selectPrimary = false;
    ColourSelector(selectSecObj, kActiveColour);
    ColourSelector(selectPrimaryObj, kInactiveColour);
    CheckLockedEquippedEquip();
}

void ShopManager::CheckLockedEquippedEquip() {
    // Only the hand being edited counts as equipped. With slot 1 primary and slot 0 secondary,
    // both bought, primary mode marks card 1 as equipped and card 0 as merely owned.
    const int equipped = selectPrimary ? primaryWeaponindex : secondaryWeaponindex;
    for (int i = 0; i < Slots(); ++i) {
        const bool bought =
            i < static_cast<int>(gunLocked.size()) && gunLocked[static_cast<size_t>(i)] == 1;
        // The three conditions exclude one another, so each card is given one badge: the price tag
        // until it is bought, then equipped or owned.
        Show(Badge(i, 2), !bought);
        Show(Badge(i, 0), bought && i == equipped);
        Show(Badge(i, 1), bought && i != equipped);
    }
}

void ShopManager::UpdateArmorStats() {
    const int step = PlayerPrefs::GetInt("ArmorUpgrade", 0);
    // A stored step outside 0 to 2 hides all three.
    Show(armorUp1, step == 0);
    Show(armorUp2, step == 1);
    Show(armorUp3, step == 2);
}

void ShopManager::SaveGuns() {
    // Writes memory over the keys without reading them, so gunLocked must have been loaded before.
    // Equipment is stored twice: the slot indices for primSecUp and the gun values for
    // LoadEquippedGuns.
    for (size_t i = 0; i < gunLocked.size(); ++i)
        PlayerPrefs::SetInt("weapon" + std::to_string(i), gunLocked[i]);
    const auto& game = GameState::GetInstance();
    PlayerPrefs::SetInt("primaryWeapon", primaryWeaponindex);
    PlayerPrefs::SetInt("secWeapon", secondaryWeaponindex);
    PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.primaryWeapon));
    PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.secondaryWeapon));
}

// The stored slots equipped again: the secondary in secondary mode, then the primary. A stored
// slot that is no gun slot is skipped.
void ShopManager::primSecUp() {
    // Both indices are loaded before either equip, because EquipGun may move an index to the other
    // hand and saves both at the end. The defaults, 1 and 0, are those of the fields.
    primaryWeaponindex   = PlayerPrefs::GetInt("primaryWeapon", 1);
    secondaryWeaponindex = PlayerPrefs::GetInt("secWeapon", 0);
    auto equip           = [this](int slot) {
        if (slot >= 0 && slot < kGunSlots)
            EquipGun(slot);
        else
            Log::Warning("ShopManager on '{}': stored slot {} is no gun slot; not equipped", name(),
                                   slot);
    };
    selectPrimary = false;
    equip(secondaryWeaponindex);
    // The primary index is read again after the first equip, so it reflects any swap made there.
    // The mode is left at primary.
    selectPrimary = true;
    equip(primaryWeaponindex);
}
