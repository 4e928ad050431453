/*
 * Fills one gun cell and works out its gun's figures. AssignItemProperties stores the gun's data,
 * sets the widgets and passes ownership on to AssignPurchasedProperty. The key it derives selects
 * the stored upgrade level, so it has to run before Level, CalculateStats or the next-level
 * methods give this gun's figures. The badge is switched separately through EnableSelection and
 * DisableSelection.
 */
#include "menus/WeaponScrollItem.h"

#include "core/GameState.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GrenadeScrollItem.h"
#include "menus/MenuWidgets.h"

REGISTER_COMPONENT(WeaponScrollItem) {
    type.Field("gunImage", &WeaponScrollItem::gunImage)
        .Field("gunName", &WeaponScrollItem::gunName)
        .Field("gunPrice", &WeaponScrollItem::gunPrice)
        .Field("medalImage", &WeaponScrollItem::medalImage)
        .Field("cashImage", &WeaponScrollItem::cashImage)
        .Field("lockImage", &WeaponScrollItem::lockImage)
        .Field("selectionText", &WeaponScrollItem::selectionText)
        .Field("index", &WeaponScrollItem::index)
        .Field("key", &WeaponScrollItem::key)
        .Field("damage", &WeaponScrollItem::damage)
        .Field("range", &WeaponScrollItem::range)
        .Field("accuracy", &WeaponScrollItem::accuracy)
        .Method("CalculateStats", &WeaponScrollItem::CalculateStats)
        .Method("EnableSelection", &WeaponScrollItem::EnableSelection)
        .Method("DisableSelection", &WeaponScrollItem::DisableSelection);
}

namespace {

// Text widgets are components while the icons are game objects, hence two overloads. Both give
// null for a null reference and for an object at the top of the hierarchy.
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

}  // namespace

void WeaponScrollItem::AssignItemProperties(int i, const WeaponProperties::Weapons& wP,
                                            const Sprite& gImage, const std::string& gName,
                                            const std::string& gPrice, const std::string& currency,
                                            bool purchased, int actualIndex) {
    weapon = wP;
    index  = i;
    // The key comes from actualIndex, not from the row position i, so the stored level follows the
    // gun wherever its cell stands in the row.
    key    = GameState::NameOf(static_cast<GameState::AllGuns>(actualIndex));
    if (gunImage) gunImage->sprite = gImage;
    if (gunName) gunName->text = gName;
    if (gunPrice) gunPrice->text = gPrice;
    const bool cash = CellShowsCash(currency);
    menus::Show(medalImage, !cash);
    menus::Show(cashImage, cash);
    AssignPurchasedProperty(purchased);
}

void WeaponScrollItem::AssignPurchasedProperty(bool purchased) {
    menus::Show(lockImage, !purchased);
    // Hides the price group above the icon instead of the icon itself, so the cash or medal choice
    // made in AssignItemProperties is left as it was.
    menus::Show(ParentOf(cashImage), !purchased);
}

int WeaponScrollItem::Level() const {
    // The level is read from the preferences at each call, so an upgrade stored meanwhile counts
    // at once.
    return PlayerPrefs::GetInt("WeaponLevel" + key, 0);
}

// Damage and range move in whole steps, (final - initial) / maxUpgrades truncated; accuracy in
// exact fractions. A gun without upgrade steps keeps its initial figures.
void WeaponScrollItem::CalculateStats() {
    // Read once, so all three figures belong to the same level. The fields keep their old values
    // after an upgrade until this runs again.
    const int level = Level();
    damage          = static_cast<float>(weapon.DamageAt(level));
    range           = static_cast<float>(weapon.RangeAt(level));
    accuracy        = weapon.AccuracyAt(level);
}

float WeaponScrollItem::CalculateNextLevelDamage() const {
    // With level 2 stored this asks for the figure of level 3, while the damage field stays at the
    // stored level's value.
    return static_cast<float>(weapon.DamageAt(Level() + 1));
}

float WeaponScrollItem::CalculateNextLevelRange() const {
    return static_cast<float>(weapon.RangeAt(Level() + 1));
}

float WeaponScrollItem::CalculateNextLevelAccuracy() const {
    return weapon.AccuracyAt(Level() + 1);
}

void WeaponScrollItem::EnableSelection(const std::string& textString) {
    if (!selectionText) return;
    // textString is a lookup key for the localized text, not the text shown.
    selectionText->text = GameState::GetInstance().GetLocalizedString(textString);
    menus::Show(ParentOf(selectionText), true);
}

void WeaponScrollItem::DisableSelection() {
    menus::Show(ParentOf(selectionText), false);
}
