// ShopManagerNew: the preview of a gun, the grenade or the armor, its stat bars and level pips,
// the upgrade popup's bars, and browsing with the arrows.

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManagerNew.h"

using menus::Show;
using State = ShopManagerNew::TutorialState;
using Gun   = GameState::AllGuns;

namespace {

// Null both for an empty reference and for an object that sits at the root, so a caller that goes
// on to use the result has to test it.
Ref<GameObject> ParentOf(const Ref<Component>& c) {
    if (!c) return nullptr;
    Ref<Transform> parent = c->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

Ref<GameObject> ParentOf(const Ref<GameObject>& obj) {
    if (!obj) return nullptr;
    Ref<Transform> parent = obj->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void Fill(const Ref<Image>& bar, float amount) {
    if (bar) bar->SetFillAmount(amount);
}

// A bar missing from the scene reads as 0, so a bar copied from it is drawn empty.
float FillOf(const Ref<Image>& bar) {
    return bar ? bar->fillAmount() : 0;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetSprite(const Ref<Image>& image, const Sprite& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

// --- Taps

// During the walk-through only the cell the walk-through asks for reacts.
void ShopManagerNew::PreviewSelected(int index) {
    // scrollItems holds only the gun cells. The grenade's 12 and the armor's 13 are therefore
    // rejected here; they are previewed through their own methods.
    if (index < 0 || index >= static_cast<int>(scrollItems.size())) {
        Log::Warning("ShopManagerNew on '{}': no gun cell {}", name(), index);
        return;
    }
    const Ref<WeaponScrollItem>& cell = scrollItems[static_cast<size_t>(index)];
    switch (tutorialState) {
        case State::shop_opened:
            // Only gun 0 answers at this step. Other cells return before the preview, so the
            // selection stays as it was.
            if (index != 0) return;
            PreviewScrollItem(cell);
            UpdateTutorialStateTo(State::primary_selected);
            ShowFirstPreviewObjects(true);
            break;
        case State::primary_confirmed:
            if (index != 1) return;
            PreviewScrollItem(cell);
            UpdateTutorialStateTo(State::secondary_selected);
            break;
        case State::shop_closed:
            PreviewScrollItem(cell);
            break;
        // While a gun is selected but not yet confirmed, and in the remaining states, taps change
        // nothing.
        default:
            break;
    }
}

// Runs the whole preview again for the last selected gun, picking up a changed level, ownership or
// equipped slot. The grenade and armor previews leave selectedWeaponItem alone, so calling this
// after one of them returns the display to that gun.
void ShopManagerNew::PreviewUpdated() {
    PreviewScrollItem(selectedWeaponItem);
}

// --- A gun

void ShopManagerNew::PreviewScrollItem(const Ref<WeaponScrollItem>& item) {
    if (!item) return;
    const WeaponProperties::Weapons& r     = item->weapon;
    const int                        level = item->Level();
    const bool                       owned = IsOwned(*item);

    previewType = PreviewType::weapon;
    Show(gAUpgradeButton, false);
    SetSprite(gunImage, r.gunImage);
    SetSprite(gunGlow, r.gunGlow);
    SetText(gunName, r.gunName.value_or(""));
    SetText(gunPrice, std::to_string(owned ? r.upgradeCost : r.price));
    SetText(gAPrice, std::to_string(r.upgradeCost));
    // A gun that is not owned shows no pips, whatever its stored level says.
    ShowLevelPips(owned ? level : 0);

    // A gun may still be upgraded while its level equals maxUpgrades. With maxUpgrades 3, level 3
    // offers an upgrade and level 4 is the top, which hides the buy button and the upgrade text.
    const bool top = owned && level > r.maxUpgrades;
    Show(ParentOf(primaryText), owned);
    Show(ParentOf(secondaryText), owned);
    Show(buyButton, !top);
    Show(buyText, !owned);
    Show(upgradeText, owned && !top);
    const bool cash = r.currency == "soft";  // the purchase currency, also under an upgrade price
    Show(cashImage, cash);
    Show(medalImage, !cash);

    // This is a copy of the record, so later changes to the cell's own record reach selectedWeapon
    // only through another preview.
    selectedWeapon      = r;
    selectedWeaponItem  = item;
    // The arrows browse from this index. A cell outside the row gives -1, from which NextWeapon
    // goes to gun 0 and PreviousWeapon does nothing.
    const auto at       = std::find(scrollItems.begin(), scrollItems.end(), item);
    selectedWeaponIndex = at == scrollItems.end() ? -1 : static_cast<int>(at - scrollItems.begin());

    // Must come before SetStatBars, which reads damage, range and accuracy from the cell.
    item->CalculateStats();
    SetStatBars(*item);
    SetEquipButtons(static_cast<Gun>(r.usedGameIndex));
    Show(statsPanel, true);
}

// Damage above 100 counts for a tenth, so strong guns still differ on the bar. Damage 200 becomes
// 110, which fills 110/120 or about 0.92; the bar is full at 300.
float ShopManagerNew::GetAdjustedDamage(float damage) {
    return damage <= maxDamageBase ? damage : maxDamageBase + (damage - maxDamageBase) / 10;
}

// The same compression from 50 m upwards: a range of 100 becomes 55 and fills 55/65, about 0.85.
// The bar is full at 200.
float ShopManagerNew::GetAdjustedRange(float range) {
    return range <= maxRangeBase ? range : maxRangeBase + (range - maxRangeBase) / 10;
}

void ShopManagerNew::SetStatBars(const WeaponScrollItem& cell) {
    Fill(damageSlider, GetAdjustedDamage(cell.damage) / maxDamage);
    Fill(rangeSlider, GetAdjustedRange(cell.range) / maxRange);
    Fill(accuracySlider, cell.accuracy / 100);
}

// Lights the first pips and hides the rest, so 2 shows entries 0 and 1, and 0 clears the row left
// by an earlier preview.
void ShopManagerNew::ShowLevelPips(int shown) {
    for (size_t k = 0; k < weaponLevelImages.size(); ++k)
        Show(weaponLevelImages[k], static_cast<int>(k) < shown);
}

void ShopManagerNew::SetEquipButtons(Gun gun) {
    const auto& game = GameState::GetInstance();
    auto        look = [&](const Ref<Text>& label, bool selected) {
        if (!label) return;
        label->color           = selected ? Color(1, 1, 1, 1) : unselectedColor;
        Ref<GameObject> button = ParentOf(label);
        if (Ref<Image> image = button ? button->GetComponent<Image>() : nullptr)
            image->sprite = selected ? selectedImage : unselectedImage;
    };
    look(primaryText, gun == game.primaryWeapon);
    // Primary takes precedence: a gun held in both slots is highlighted only as primary.
    look(secondaryText, gun != game.primaryWeapon && gun == game.secondaryWeapon);
}

// --- The grenade and the armor

void ShopManagerNew::PreviewSelectedGrenade() {
    if (!built_) return;
    previewType         = PreviewType::grenade;
    selectedWeaponIndex = kGrenadeCell;
    SetSprite(gunImage, grenadeImage);
    SetSprite(gunGlow, grenadeGlow);
    SetText(gunName, "Grenade");
    SetText(gunPrice, std::to_string(selectedGrenade.price));
    SetText(gAPrice, std::to_string(selectedGrenade.upgradeCost));
    const int level = ItemLevel("GrenadeLevel");
    // The result is dereferenced unchecked. This relies on ItemLevel staying within 1 to 4 and on
    // the shop counting as built only when the table has those levels.
    selectedGrenade = *WeaponProperties::GetInstance().GetGrenadeProperties(level);
    PreviewItemButtons(level, WeaponProperties::GetInstance().GrenadeMaxUpdates(),
                       selectedGrenade.currency, selectedGrenade.upgradeCurrency);
}

void ShopManagerNew::PreviewSelectedArmor() {
    if (!built_) return;
    previewType         = PreviewType::armor;
    selectedWeaponIndex = kArmorCell;
    SetSprite(gunImage, armorImage);
    SetSprite(gunGlow, armorGlow);
    SetText(gunName, "Armor");
    SetText(gunPrice, std::to_string(selectedArmor.price));
    SetText(gAPrice, std::to_string(selectedArmor.upgradeCost));
    const int level = ItemLevel("ArmorLevel");
    Log::Info("ARMORLEVEL:{}", level);
    selectedArmor = *WeaponProperties::GetInstance().GetArmorProperties(level);
    PreviewItemButtons(level, WeaponProperties::GetInstance().ArmorMaxUpdates(),
                       selectedArmor.currency, selectedArmor.upgradeCurrency);
}

// The buy button is shown with its group: after a fully upgraded gun hid it, the grenade and the
// armor can still be bought.
void ShopManagerNew::PreviewItemButtons(int level, int top,
                                        const std::optional<std::string>& currency,
                                        const std::optional<std::string>& upgradeCurrency) {
    ShowLevelPips(level);
    Show(ParentOf(primaryText), false);
    Show(ParentOf(secondaryText), false);
    Show(ParentOf(buyButton), true);
    Show(buyButton, true);
    Show(buyText, true);
    Show(upgradeText, false);
    // Here the top level itself ends upgrading, unlike for guns: with a top of 4, level 3 shows
    // the button and level 4 hides it.
    Show(gAUpgradeButton, level < top);
    // A currency that is absent does not equal "soft", so it shows the medal icon.
    const bool cash = currency == "soft", upgradeCash = upgradeCurrency == "soft";
    Show(cashImage, cash);
    Show(medalImage, !cash);
    Show(gAcashImage, upgradeCash);
    Show(gAmedalImage, !upgradeCash);
    // The stat bars describe guns only; the next gun preview turns the panel on again.
    Show(statsPanel, false);
}

// --- The upgrade popup

void ShopManagerNew::SetUpgradeSliderValues() {
    if (!selectedWeaponItem) return;
    const WeaponScrollItem& cell = *selectedWeaponItem;
    // The current values are copied from the preview's bars, already scaled, so the selected gun
    // must have been previewed before this runs.
    Fill(damageSliderPop, FillOf(damageSlider));
    Fill(rangeSliderPop, FillOf(rangeSlider));
    Fill(accuracySliderPop, FillOf(accuracySlider));
    const float damage = cell.CalculateNextLevelDamage(), range = cell.CalculateNextLevelRange(),
                accuracy = cell.CalculateNextLevelAccuracy();
    // Scaled like the preview's bars, so the current and next-level bars can be compared directly.
    Fill(damageSliderPopUpgrade, GetAdjustedDamage(damage) / maxDamage);
    Fill(rangeSliderPopUpgrade, GetAdjustedRange(range) / maxRange);
    Fill(accuracySliderPopUpgrade, accuracy / 100);
    // Gains use the raw values, not the compressed ones, and round up: 40 to 42.3 is shown as 3.
    auto gain = [](float next, float now) { return static_cast<int>(std::ceil(next - now)); };
    SetText(damageNumUpgrade, std::to_string(gain(damage, cell.damage)));
    SetText(rangeNumUpgrade, std::to_string(gain(range, cell.range)));
    const int accuracyGain = gain(accuracy, cell.accuracy);
    // An accuracy that does not change leaves its label blank, while damage and range would show
    // 0.
    SetText(accuracyNumUpgrade, accuracyGain == 0 ? "" : std::to_string(accuracyGain));
}

// --- Browsing (after the walk-through only)

void ShopManagerNew::NextWeapon() {
    // The order is guns 0 to 11, grenade, armor, and it stops at the armor without wrapping. The
    // built check also ensures that PreviewIndex finds its cell.
    if (tutorialState != State::shop_closed || !built_) return;
    const int s = selectedWeaponIndex;
    if (s < kGunCells - 1)
        PreviewIndex(std::max(s + 1, 0));
    else if (s == kGunCells - 1)
        PreviewSelectedGrenade();
    else if (s == kGrenadeCell)
        PreviewSelectedArmor();
    else
        return;
    // Reads the member again because the preview has just moved it; s still holds the old
    // position.
    ScrollToIndex(selectedWeaponIndex);
}

void ShopManagerNew::PreviousWeapon() {
    if (tutorialState != State::shop_closed || !built_) return;
    const int s = selectedWeaponIndex;
    // From the grenade at 12 this steps back to gun 11. At gun 0, or with nothing selected, it
    // stops.
    if (s >= 1 && s <= kGrenadeCell)
        PreviewIndex(s - 1);
    else if (s == kArmorCell)
        PreviewSelectedGrenade();
    else
        return;
    ScrollToIndex(selectedWeaponIndex);
}

// Does no range check; callers must pass 0 to 11.
void ShopManagerNew::PreviewIndex(int s) {
    PreviewScrollItem(scrollItems[static_cast<size_t>(s)]);
}

// The row moves by whole cells and gaps so that cell s sits second from the left.
void ShopManagerNew::ScrollToIndex(int s) {
    // Gun 0, the grenade and the armor leave the row where it is.
    if (s < 1 || s > kGunCells - 1) return;
    Ref<RectTransform> cellRect =
        scrollItems[static_cast<size_t>(s)]->GetComponent<RectTransform>();
    Ref<HorizontalLayoutGroup> layout  = contentRect->GetComponent<HorizontalLayoutGroup>();
    const float                width   = cellRect ? cellRect->rect().width : 0;
    const float                spacing = layout ? layout->spacing : 0;
    // With cells 200 wide and gaps of 10, cell 5 gives 4 * 200 + 3 * 10 = 830. Its left edge, 1050
    // from the row's start, then lands at 220, one cell and two gaps in. For cell 1 the shift is
    // minus one gap.
    const float shift = width * static_cast<float>(s - 1) + spacing * static_cast<float>(s - 2);
    // Both offsets move by the same amount, which keeps the row's width. They start from the
    // stored initial values rather than the current ones, so repeated calls do not add up.
    contentRect->SetOffsetMin(Vector2(initialAnchorsMin.x - shift, initialAnchorsMin.y));
    contentRect->SetOffsetMax(Vector2(initialAnchorsMax.x - shift, initialAnchorsMax.y));
}
