// ShopManagerNew: registration, the first frame's build, opening and closing, refreshing the
// cells, the upgrade glow and the balance labels of every frame.

#include "menus/ShopManagerNew.h"

#include <algorithm>

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "menus/GUIManager.h"
#include "menus/MenuWidgets.h"

using menus::Show;
using State = ShopManagerNew::TutorialState;
using Gun   = GameState::AllGuns;

REGISTER_COMPONENT(ShopManagerNew) {
    using S = ShopManagerNew;
    type.Field("previewType", &S::previewType)
        .Field("tutorialState", &S::tutorialState)
        .Field("selectedWeaponIndex", &S::selectedWeaponIndex)
        .Field("currencyRequired", &S::currencyRequired)
        .Field("currencyAvailable", &S::currencyAvailable)
        .Field("currencyType", &S::currencyType)
        .Field("upgradingGrenade", &S::upgradingGrenade)
        .Field("maxDamage", &S::maxDamage)
        .Field("maxRange", &S::maxRange)
        .Field("itemWidth", &S::itemWidth)
        .Field("initialAnchorsMin", &S::initialAnchorsMin)
        .Field("initialAnchorsMax", &S::initialAnchorsMax)
        .Field("unselectedColor", &S::unselectedColor)
        .Field("shopPanelObj", &S::shopPanelObj)
        .Field("ScrollItem", &S::ScrollItem)
        .Field("GScrollItem", &S::GScrollItem)
        .Field("ScrollContent", &S::ScrollContent)
        .Field("contentRect", &S::contentRect)
        .Field("grenadeImage", &S::grenadeImage)
        .Field("armorImage", &S::armorImage)
        .Field("grenadeGlow", &S::grenadeGlow)
        .Field("armorGlow", &S::armorGlow)
        .Field("gunImage", &S::gunImage)
        .Field("gunGlow", &S::gunGlow)
        .Field("gunName", &S::gunName)
        .Field("gunPrice", &S::gunPrice)
        .Field("medalImage", &S::medalImage)
        .Field("cashImage", &S::cashImage)
        .Field("buyButton", &S::buyButton)
        .Field("buyText", &S::buyText)
        .Field("upgradeText", &S::upgradeText)
        .Field("gAUpgradeButton", &S::gAUpgradeButton)
        .Field("gAPrice", &S::gAPrice)
        .Field("gAmedalImage", &S::gAmedalImage)
        .Field("gAcashImage", &S::gAcashImage)
        .Field("weaponLevelImages", &S::weaponLevelImages)
        .Field("damageSlider", &S::damageSlider)
        .Field("rangeSlider", &S::rangeSlider)
        .Field("accuracySlider", &S::accuracySlider)
        .Field("statsPanel", &S::statsPanel)
        .Field("upgradeParticles", &S::upgradeParticles)
        .Field("primaryText", &S::primaryText)
        .Field("secondaryText", &S::secondaryText)
        .Field("selectedImage", &S::selectedImage)
        .Field("unselectedImage", &S::unselectedImage)
        .Field("confirmPurchase", &S::confirmPurchase)
        .Field("confirmUpgrade", &S::confirmUpgrade)
        .Field("damageSliderPop", &S::damageSliderPop)
        .Field("rangeSliderPop", &S::rangeSliderPop)
        .Field("accuracySliderPop", &S::accuracySliderPop)
        .Field("damageSliderPopUpgrade", &S::damageSliderPopUpgrade)
        .Field("rangeSliderPopUpgrade", &S::rangeSliderPopUpgrade)
        .Field("accuracySliderPopUpgrade", &S::accuracySliderPopUpgrade)
        .Field("damageNumUpgrade", &S::damageNumUpgrade)
        .Field("rangeNumUpgrade", &S::rangeNumUpgrade)
        .Field("accuracyNumUpgrade", &S::accuracyNumUpgrade)
        .Field("notEnoughMedals", &S::notEnoughMedals)
        .Field("adButtonImages", &S::adButtonImages)
        .Field("cashButtonsInPopup", &S::cashButtonsInPopup)
        .Field("medalButtonsInPopup", &S::medalButtonsInPopup)
        .Field("medalLabel", &S::medalLabel)
        .Field("cashLabel", &S::cashLabel)
        .Field("grenadeLabel", &S::grenadeLabel)
        .Field("armorLabel", &S::armorLabel)
        .Field("tutorialStateAnimators", &S::tutorialStateAnimators)
        .Field("tutorialStateArrows", &S::tutorialStateArrows)
        .Field("firstPreviewObjects", &S::firstPreviewObjects)
        .Field("firstPreviewObjectsToShow", &S::firstPreviewObjectsToShow)
        .Method("ShowShopMenu", &S::ShowShopMenu)
        .Method("HideShopMenu", &S::HideShopMenu)
        .Method("RefreshScroller", &S::RefreshScroller)
        .Method("StartUpgradeAnimation", &S::StartUpgradeAnimation)
        .Method("StopUpgradeAnimation", &S::StopUpgradeAnimation)
        .Method("UpdateGUI", &S::UpdateGUI)
        .Method("PreviewSelected", &S::PreviewSelected)
        .Method("PreviewSelectedGrenade", &S::PreviewSelectedGrenade)
        .Method("PreviewSelectedArmor", &S::PreviewSelectedArmor)
        .Method("PreviewUpdated", &S::PreviewUpdated)
        .Method("NextWeapon", &S::NextWeapon)
        .Method("PreviousWeapon", &S::PreviousWeapon)
        .Method("ConfirmPurchasePopup", &S::ConfirmPurchasePopup)
        .Method("ConfirmGrenadeUpgrade", &S::ConfirmGrenadeUpgrade)
        .Method("Purchase", &S::Purchase)
        .Method("VanishConfirmPurchase", &S::VanishConfirmPurchase)
        .Method("VanishConfirmUpgrade", &S::VanishConfirmUpgrade)
        .Method("vanishNotEnough", &S::vanishNotEnough)
        .Method("SelectPrimary", &S::SelectPrimary)
        .Method("SelectSecondary", &S::SelectSecondary)
        .Method("SelectPrimaryNew", &S::SelectPrimaryNew)
        .Method("SelectSecondaryNew", &S::SelectSecondaryNew)
        .Method("ShowRewardedAdIfAvailable", &S::ShowRewardedAdIfAvailable)
        .Method("UpdateTutorialStateTo", &S::UpdateTutorialStateTo);
}

namespace {

constexpr int kGunCount = 21;  // AllGuns values 0..20

// An equipped gun as stored; a value outside the guns reads as Unarmed.
Gun StoredGun(const char* key) {
    // A missing key reads as 0. Values from 0 to 20 are cast as they are; anything else is logged
    // and replaced in memory, while the stored key stays as it was.
    const int value = PlayerPrefs::GetInt(key, 0);
    if (value < 0 || value >= kGunCount) {
        Log::Warning("ShopManagerNew: \"{}\" holds {}, no gun; read as Unarmed", key, value);
        return Gun::Unarmed;
    }
    return static_cast<Gun>(value);
}

}  // namespace

// --- The first frame

void ShopManagerNew::Start() {
    BuildCatalogue();
}

void ShopManagerNew::BuildCatalogue() {
    // The equipped guns are set before the cells are built, because SetBadge compares every cell
    // with them. They are set even when the catalogue is refused, so the game state does not
    // depend on the shop being built.
    auto& game           = GameState::GetInstance();
    game.primaryWeapon   = StoredGun("primaryWeaponGun");
    game.secondaryWeapon = StoredGun("secWeaponGun");
    if (!CatalogueIsUsable()) return;
    // From here on table records are dereferenced without a test, which relies on
    // CatalogueIsUsable having passed.
    LoadWeapons();
    BuildCells();
    // BuildCells reports failure only by leaving built_ false. The steps below index scrollItems
    // and must not run then.
    if (!built_) return;
    ShowFirstPreviewObjects(tutorialState != State::shop_opened);
    SelectFirstCell();
    RunDefaultWeapons();
    // Comes after the previews and any default purchases, so the build ends with the glow and
    // particles hidden.
    StopUpgradeAnimation();
}

// The shop relies on twelve guns and on grenade and armor levels 1 to 4; anything else is a broken
// table, and the shop stays unbuilt rather than reading past it.
bool ShopManagerNew::CatalogueIsUsable() const {
    const WeaponProperties& table = WeaponProperties::GetInstance();
    const auto&             guns  = table.weaponsConfiguration.dict();
    // BuildCells indexes weapons from 0 to kGunCells - 1, so a shorter table would be read past
    // its end and a longer one would lose guns.
    if (guns.size() != kGunCells) {
        Log::Error(
            "ShopManagerNew on '{}': the weapon table has {} guns, {} expected; the shop is "
            "not built",
            name(), guns.size(), kGunCells);
        return false;
    }
    for (const auto& [key, entry] : guns) {
        const auto gun = table.GetWeaponProperties(key);
        if (!gun) {
            Log::Error(
                "ShopManagerNew on '{}': the weapon table's \"{}\" is no gun record; the "
                "shop is not built",
                name(), key);
            return false;
        }
        // The index is later cast to a gun to form the cell's key and its purchase preference, so
        // it must lie within 0 to 20.
        if (gun->usedGameIndex < 0 || gun->usedGameIndex >= kGunCount) {
            Log::Error(
                "ShopManagerNew on '{}': gun \"{}\" has UsedGameIndex {}, no gun; the shop "
                "is not built",
                name(), key, gun->usedGameIndex);
            return false;
        }
    }
    // Armor is checked over the grenade's range of levels. ItemLevel clamps both stored levels to
    // that same top, so any level it returns has a record.
    for (int level = 1; level <= table.GrenadeMaxUpdates(); ++level) {
        if (!table.GetGrenadeProperties(level) || !table.GetArmorProperties(level)) {
            Log::Error(
                "ShopManagerNew on '{}': the weapon table lacks grenade or armor \"Level{}\"; "
                "the shop is not built",
                name(), level);
            return false;
        }
    }
    // These four are used without further tests by SetCellSpacing and BuildCells.
    if (!ScrollItem || !GScrollItem || !ScrollContent || !contentRect) {
        Log::Error(
            "ShopManagerNew on '{}': no cell templates or row in the scene; the shop is not "
            "built",
            name());
        return false;
    }
    return true;
}

void ShopManagerNew::LoadWeapons() {
    const WeaponProperties& table = WeaponProperties::GetInstance();
    weapons.clear();
    for (const auto& [key, entry] : table.weaponsConfiguration.dict()) {
        WeaponProperties::Weapons gun = *table.GetWeaponProperties(key);
        // The game index names the pictures: index 7 loads "Guns/7" and "Guns/Glow/7_glow".
        const std::string         n   = std::to_string(gun.usedGameIndex);
        gun.gunImage                  = Sprite::Load("Guns/" + n);
        gun.gunGlow                   = Sprite::Load("Guns/Glow/" + n + "_glow");
        weapons.push_back(std::move(gun));
    }
    // Exchange sort by ascending order, since the dictionary's order need not be the display
    // order. Orders 3, 1, 2 become 1, 3, 2 in the first pass and 1, 2, 3 in the second. Guns of
    // equal order may trade places. Writing i + 1 < size() keeps an empty list from wrapping below
    // zero.
    for (size_t i = 0; i + 1 < weapons.size(); ++i)
        for (size_t j = i + 1; j < weapons.size(); ++j)
            if (weapons[j].order < weapons[i].order) std::swap(weapons[i], weapons[j]);
}

// --- Cells

void ShopManagerNew::SetCellSpacing() {
    Ref<HorizontalLayoutGroup> layout = contentRect->GetComponent<HorizontalLayoutGroup>();
    if (!layout) {
        Log::Warning("ShopManagerNew on '{}': the row has no horizontal layout group", name());
        return;
    }
    // The wider the screen, the smaller the gap, in whole numbers. At 1024 x 768, t is 173 and the
    // spacing 59; at 1920 x 1080, t is 231 and the spacing 1; at 2400 x 1080, t is 288 and the
    // spacing stops at 0. A height of 0 is taken as 1 to avoid dividing by zero.
    const long long t = 130LL * Screen::width() / std::max(Screen::height(), 1);
    layout->spacing   = static_cast<float>(std::max(0LL, 232 - t));
}

void ShopManagerNew::BuildCells() {
    SetCellSpacing();
    scrollItems.clear();
    // The tap handlers copy this reference and test it before use, because they run long after
    // this method has returned.
    Ref<ShopManagerNew> self = this;
    auto                make = [&](const Ref<GameObject>& prefab) {
        // Each cell widens the row before it is placed in it. Twelve guns, the grenade and the
        // armor make fourteen calls, so an itemWidth of 0.1 would add 1.4 to the right anchor.
        contentRect->anchorMax.x += itemWidth;
        Ref<GameObject> cell = Instantiate(prefab, ScrollContent->transform());
        cell->transform()->SetLocalScale(Vector3(1, 1, 1));
        return cell;
    };
    auto onTap = [](const Ref<GameObject>& cell, std::function<void()> call) {
        // A template without a button still gives a visible cell; it just does not answer taps.
        if (Ref<Button> button = cell->GetComponent<Button>())
            button->onClick.AddListener(std::move(call));
    };

    // Cell i stands for weapons[i], and i is also what its tap handler passes to PreviewSelected.
    // Sorting or changing weapons after this point would break that link.
    for (int i = 0; i < kGunCells; ++i) {
        const WeaponProperties::Weapons& gun  = weapons[static_cast<size_t>(i)];
        Ref<GameObject>                  obj  = make(ScrollItem);
        Ref<WeaponScrollItem>            cell = obj->GetComponent<WeaponScrollItem>();
        if (!cell) {
            Log::Error(
                "ShopManagerNew on '{}': the gun cell template has no WeaponScrollItem; the "
                "shop is not built",
                name());
            // The half-made cell is removed, and built_ stays false, so later calls treat the shop
            // as unbuilt.
            DestroyImmediate(obj);
            return;
        }
        // The gun's enum name is the key used throughout: it completes the "WeaponPurchased"
        // preference and names the object. Changing a name would detach purchases already stored.
        const std::string key   = GameState::NameOf(static_cast<Gun>(gun.usedGameIndex));
        const bool        owned = PlayerPrefs::GetInt("WeaponPurchased" + key, 0) == 1;
        // A record without a name or currency passes an empty text. The currency is lower-cased
        // independently of the device's language.
        cell->AssignItemProperties(
            i, gun, gun.gunImage, gun.gunName.value_or(""), std::to_string(gun.price),
            Localization::ToLowerInvariant(gun.currency.value_or("")), owned, gun.usedGameIndex);
        SetBadge(*cell);
        onTap(obj, [self, i] {
            if (self) self->PreviewSelected(i);
        });
        // The manager is looked up when the tap comes, not captured now, so it need not exist
        // while the cells are being built.
        onTap(obj, [] {
            if (Ref<GUIManager> gui = GUIManager::instance) gui->ButtonClick();
        });
        obj->name = key;  // for the console
        scrollItems.push_back(cell);
    }

    // Grenade and armor share one template and stay out of scrollItems, so loops over that list
    // meet guns only and these two are refreshed separately.
    Ref<GameObject> grenade = make(GScrollItem);
    Ref<GameObject> armor   = make(GScrollItem);
    selectedGrenadeItem     = grenade->GetComponent<GrenadeScrollItem>();
    selectedArmorItem       = armor->GetComponent<GrenadeScrollItem>();
    if (!selectedGrenadeItem || !selectedArmorItem) {
        Log::Error(
            "ShopManagerNew on '{}': the grenade cell template has no GrenadeScrollItem; "
            "the shop is not built",
            name());
        return;
    }
    grenade->name = "Grenade";
    armor->name   = "Armor";
    onTap(grenade, [self] {
        if (self) self->PreviewSelectedGrenade();
    });
    onTap(armor, [self] {
        if (self) self->PreviewSelectedArmor();
    });
    // Fills both cells, so it has to follow the null test on them above.
    ReadGrenadeAndArmor();

    // The list only grows, keeping entries set elsewhere. Entries 0 and 2 are then replaced by the
    // picture animators of the first two guns, which do not exist until their cells have been
    // made.
    if (tutorialStateAnimators.size() < 7) tutorialStateAnimators.resize(7);
    tutorialStateAnimators[0] =
        scrollItems[0]->gunImage ? scrollItems[0]->gunImage->GetComponent<Animator>() : nullptr;
    tutorialStateAnimators[2] =
        scrollItems[1]->gunImage ? scrollItems[1]->gunImage->GetComponent<Animator>() : nullptr;

    // Taken after the last cell has widened the row, so these hold the full width rather than the
    // scene's starting one.
    initialAnchorsMax = contentRect->anchorMax;
    initialAnchorsMin = contentRect->anchorMin;
    contentRect->SetOffsetMin(initialAnchorsMin);
    contentRect->SetOffsetMax(initialAnchorsMax);
    // Set only once every cell and both item references exist; ShowShopMenu and RefreshScroller
    // rely on it before touching them.
    built_ = true;
}

void ShopManagerNew::SetBadge(WeaponScrollItem& cell) const {
    const auto& game = GameState::GetInstance();
    // Compared by enum name. Primary is tested first, so a gun stored in both hands is marked
    // "Primary".
    if (cell.key == GameState::NameOf(game.primaryWeapon))
        cell.EnableSelection("Primary");
    else if (cell.key == GameState::NameOf(game.secondaryWeapon))
        cell.EnableSelection("Secondary");
    else
        cell.DisableSelection();
}

// A stored grenade or armor level outside 1..4 reads as the nearest level.
int ShopManagerNew::ItemLevel(const char* key) const {
    const int stored = PlayerPrefs::GetInt(key, 1);
    const int top    = WeaponProperties::GetInstance().GrenadeMaxUpdates();
    if (stored >= 1 && stored <= top) return stored;
    // With a top level of 4, a stored 7 reads as 4 and a stored 0 as 1. The key is not rewritten,
    // so the warning returns on each read until something stores a valid level.
    const int level = std::clamp(stored, 1, top);
    Log::Warning("ShopManagerNew on '{}': \"{}\" holds {}; read as {}", name(), key, stored, level);
    return level;
}

// The grenade and armor records of the stored levels, into the two cells.
void ShopManagerNew::ReadGrenadeAndArmor() {
    const WeaponProperties& table = WeaponProperties::GetInstance();
    // The dereference holds because ItemLevel stays within the levels CatalogueIsUsable has
    // checked. The records are read anew on each call, so after a level changes the next refresh
    // shows that level's price.
    selectedGrenade               = *table.GetGrenadeProperties(ItemLevel("GrenadeLevel"));
    const int armorLevel          = ItemLevel("ArmorLevel");
    Log::Info("ARMORLEVEL:{}", armorLevel);
    selectedArmor = *table.GetArmorProperties(armorLevel);
    selectedGrenadeItem->AssignItemProperties(grenadeImage, "Grenade",
                                              std::to_string(selectedGrenade.price),
                                              selectedGrenade.currency.value_or(""));
    selectedArmorItem->AssignItemProperties(armorImage, "Armor",
                                            std::to_string(selectedArmor.price),
                                            selectedArmor.currency.value_or(""));
}

// --- Opening

void ShopManagerNew::ShowShopMenu() {
    // The panel opens even when the shop was not built, so the exit below must leave it closable.
    Show(shopPanelObj, true);
    ShowFirstPreviewObjects(tutorialState != State::shop_opened);
    if (!built_) {
        // Without cells the walk-through cannot be done; it ends, so the shop can be left.
        Log::Warning("ShopManagerNew on '{}': the shop was not built; nothing to show", name());
        // HideShopMenu closes the panel only in the shop_closed state, so a walk-through that can
        // no longer advance would otherwise hold the player here.
        if (tutorialState != State::shop_closed) UpdateTutorialStateTo(State::shop_closed);
        return;
    }
    SelectFirstCell();
    RunDefaultWeapons();
    RefreshScroller();
    // Previewed again because RunDefaultWeapons may have moved the preview to the second gun, and
    // because the refresh has recalculated the cells' stats.
    PreviewScrollItem(scrollItems[0]);
}

void ShopManagerNew::HideShopMenu() {
    // The last walk-through step is turned into shop_closed first, and the next line then reads
    // the state afresh. In any other unfinished step the panel stays open and the call has no
    // visible effect.
    if (tutorialState == State::secondary_confirmed) UpdateTutorialStateTo(State::shop_closed);
    if (tutorialState == State::shop_closed) Show(shopPanelObj, false);
}

void ShopManagerNew::ShowFirstPreviewObjects(bool show) {
    // The two lists are opposites: one is shown exactly when the other is hidden. Both callers
    // pass true in every state but shop_opened.
    for (const auto& obj : firstPreviewObjects) Show(obj, show);
    for (const auto& obj : firstPreviewObjectsToShow) Show(obj, !show);
}

void ShopManagerNew::SelectFirstCell() {
    // Indexes the first cell without a test, so callers check built_ beforehand.
    selectedWeaponItem  = scrollItems[0];
    selectedWeaponIndex = 0;
    PreviewScrollItem(scrollItems[0]);
}

// Developer switch: the first two guns bought and equipped once, at the amounts last captured.
void ShopManagerNew::RunDefaultWeapons() {
    // Both keys read as 0 when missing, so this is off unless it was switched on, and it runs
    // until "FirstLoadTest" is set.
    if (PlayerPrefs::GetInt("DefaultWeaponsEnabled", 0) != 1 ||
        PlayerPrefs::GetInt("FirstLoadTest", 0) != 0)
        return;
    // Purchase and the Select calls take no argument and act on the current selection, so the
    // order matters: both callers have just selected the first cell, and the second is previewed
    // before its own purchase. The flag is written last, once both guns are done.
    Purchase();
    SelectPrimary();
    PreviewScrollItem(scrollItems[1]);
    Purchase();
    SelectSecondary();
    PlayerPrefs::SetInt("FirstLoadTest", 1);
}

// --- Refreshing

void ShopManagerNew::RefreshScroller() {
    // ReadGrenadeAndArmor below uses the two item cells without a test, so an unbuilt shop has to
    // leave here.
    if (!built_) return;
    for (const auto& cell : scrollItems) {
        // Badge, ownership and stats are all worked out again from the current state, so this can
        // be called after any change without saying what changed. The bars are set after the
        // cell's stats are calculated.
        SetBadge(*cell);
        cell->AssignPurchasedProperty(IsOwned(*cell));
        cell->CalculateStats();
        SetStatBars(*cell);
    }
    ReadGrenadeAndArmor();
}

// --- Upgrade glow

void ShopManagerNew::StartUpgradeAnimation() {
    // Shows the glow image only; the particles are not started here, though StopUpgradeAnimation
    // hides both.
    if (gunGlow) Show(gunGlow->gameObject(), true);
}

void ShopManagerNew::StopUpgradeAnimation() {
    // Does not depend on the glow being on, so it serves both as the reset at the end of the build
    // and as the call made when the animator state is left.
    if (gunGlow) Show(gunGlow->gameObject(), false);
    Show(upgradeParticles, false);
}

// --- The frame

void ShopManagerNew::Update() {
    UpdateLabels();
}

void ShopManagerNew::UpdateLabels() {
    // The labels are refreshed every frame, so no purchase has to announce a new balance. Without
    // the manager, medals and cash keep their last text, while grenades and armor are still read
    // from their keys.
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        if (medalLabel) medalLabel->text = std::to_string(stats->totalMedals);
        if (cashLabel) cashLabel->text = std::to_string(stats->totalCash);
    }
    if (grenadeLabel) grenadeLabel->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
    if (armorLabel) armorLabel->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));
}
