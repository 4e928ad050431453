// The shop's cells: a gun's figures per level and one level up, the currency icon in any letter
// case, the badges, the upgrade popup's figures, and the glow that ends with its animation state.

#include <cmath>

#include "engine/core/Prefabs.h"
#include "engine/localization/Localization.h"
#include "tests/menus/ShopFixture.h"

namespace {

using Gun = GameState::AllGuns;

// Makes a gun record from the figures a case varies and fixes the rest. The game index is that of
// Mp5, which is why the cells built from it get the key "Mp5" and read their level from
// WeaponLevelMp5.
WeaponProperties::Weapons Record(int dmgI, int dmgF, int rngI, int rngF, float accMin, float accMax,
                                 int maxUpgrades) {
    WeaponProperties::Weapons w;
    w.DMGi = dmgI, w.DMGf = dmgF, w.RNGi = rngI, w.RNGf = rngF;
    w.accuracyMin = accMin, w.accuracyMax = accMax, w.maxUpgrades = maxUpgrades;
    w.price = 100, w.currency = "soft", w.usedGameIndex = static_cast<int>(Gun::Mp5);
    return w;
}

TEST_F(MenuTest, AGunCellsFiguresFollowItsStoredLevel) {
    struct Case {
        const char*               name;
        WeaponProperties::Weapons gun;
        int                       level;
        float                     damage, range, accuracy;  // at the level
        float                     nextDamage, nextRange, nextAccuracy;
    };
    // The step per level is (max - min) / maxUpgrades, in whole numbers for damage and range: (45
    // - 20) / 4 gives 6, and the falling gun gets -6. Level 5 yields 20 + 5 x 6 = 50, above the
    // stated 45, so the figures are not capped at the maximum. With no upgrade steps the base
    // figures stay and nothing is divided by zero.
    const Case cases[] = {
        {"never bought", Record(20, 45, 30, 50, 60, 80, 4), 0, 20, 30, 60, 26, 35, 65},
        {"bought", Record(20, 45, 30, 50, 60, 80, 4), 1, 26, 35, 65, 32, 40, 70},
        {"top level", Record(20, 45, 30, 50, 60, 80, 4), 5, 50, 55, 85, 56, 60, 90},
        {"falling figure", Record(45, 20, 50, 30, 80, 60, 4), 2, 33, 40, 70, 27, 35, 65},
        {"no upgrade steps", Record(20, 45, 30, 50, 60, 80, 0), 3, 20, 30, 60, 20, 30, 60},
    };
    Ref<GameObject> prefab = Prefabs::Load("ShopGunCell");
    ASSERT_TRUE(prefab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<WeaponScrollItem> cell = Instantiate(prefab)->GetComponent<WeaponScrollItem>();
        // The key is set by this call, and the level is looked up under it, so assigning has to
        // come before CalculateStats.
        cell->AssignItemProperties(3, c.gun, Sprite("Guns/4"), "MP5", "100", "soft", true, 4);
        EXPECT_EQ(cell->key, "Mp5");
        // The level is stored before the figures are calculated and is written even when it is
        // zero, so no case inherits the level of the one before.
        PlayerPrefs::SetInt("WeaponLevelMp5", c.level);
        cell->CalculateStats();
        EXPECT_EQ(cell->damage, c.damage);
        EXPECT_EQ(cell->range, c.range);
        EXPECT_FLOAT_EQ(cell->accuracy, c.accuracy);
        EXPECT_EQ(cell->CalculateNextLevelDamage(), c.nextDamage);
        EXPECT_EQ(cell->CalculateNextLevelRange(), c.nextRange);
        EXPECT_FLOAT_EQ(cell->CalculateNextLevelAccuracy(), c.nextAccuracy);
        EXPECT_EQ(cell->damage, c.damage) << "the next level stores nothing";
    }
}

TEST_F(MenuTest, ACellsCurrencyIconIgnoresLetterCaseAndItsLockFollowsOwnership) {
    struct Case {
        const char* currency;
        bool        cash, owned;
    };
    // The whole word has to match: "softer" and the empty string fall to the medal icon, as does
    // "hard". The owned flag varies separately from the currency.
    const Case cases[] = {
        {"soft", true, false},  {"SOFT", true, true}, {"Soft", true, false},
        {"hard", false, false}, {"", false, true},    {"softer", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        Ref<WeaponScrollItem> cell =
            Instantiate(Prefabs::Load("ShopGunCell"))->GetComponent<WeaponScrollItem>();
        // The gun record is left empty, so the icon can follow just the currency passed in as an
        // argument.
        cell->AssignItemProperties(0, {}, Sprite("Guns/2"), "M1911", "100", c.currency, c.owned, 2);
        EXPECT_EQ(Shown(cell->cashImage), c.cash);
        EXPECT_EQ(Shown(cell->medalImage), !c.cash);
        EXPECT_EQ(Shown(cell->lockImage), !c.owned);
        // The cash icon's parent holds the price. In the owned "SOFT" case the icon counts as
        // shown inside this hidden group, so the icon checks concern its own flag and not what is
        // visible on screen.
        EXPECT_EQ(Shown(cell->cashImage->transform()->parent()->gameObject()), !c.owned)
            << "the price group";
        // The item cell has no ownership argument, so it is checked just for the same icon rule
        // and for its price text.
        Ref<GrenadeScrollItem> item =
            Instantiate(Prefabs::Load("ShopItemCell"))->GetComponent<GrenadeScrollItem>();
        item->AssignItemProperties(Sprite("Shop/Grenade"), "Grenade", "50", c.currency);
        EXPECT_EQ(Shown(item->cashImage), c.cash);
        EXPECT_EQ(Shown(item->medalImage), !c.cash);
        EXPECT_EQ(item->gunPrice->text, "50");
    }
}

// The cells read "SOFT" as cash; the shop's preview and payment take it for medals.
TEST_F(ShopTest, AnUpperCaseSoftIsCashOnTheCellButMedalsInTheShop) {
    // Changed before the shop opens, because the cells are built from this configuration at that
    // point.
    WeaponProperties::GetInstance().weaponsConfiguration.Find("Mp5")->Set(
        "Currency", PlistValue::MakeString("SOFT"));
    OpenShop();
    // The two balances are far apart so that the result shows which one was used: the purchase
    // falls short with 7 medals even though 1000 cash is at hand.
    SetBalance(1000, 7);
    EXPECT_TRUE(Shown(Cell(0)->cashImage));
    ASSERT_TRUE(TapCell(0));
    EXPECT_TRUE(Shown(shop->medalImage));
    EXPECT_FALSE(Shown(shop->cashImage));
    ASSERT_TRUE(PressBuy());
    EXPECT_EQ(Popup(), "short");
    EXPECT_EQ(shop->currencyType, "SOFT");
    EXPECT_EQ(shop->currencyAvailable, 7);
    EXPECT_TRUE(Shown(shop->medalButtonsInPopup[0]));
}

TEST_F(ShopTest, BadgesAreTranslated) {
    // Both guns are marked as bought, so that the badges under test belong to owned weapons.
    for (const char* gun : {"Mp5", "M1911"})
        PlayerPrefs::SetInt(std::string("WeaponPurchased") + gun, 1);
    PlayerPrefs::SetInt("primaryWeaponGun", 2);  // M1911, cell 1
    PlayerPrefs::SetInt("secWeaponGun", 4);      // Mp5, cell 0
    Localization::SetCurrentLanguage("Spanish");
    OpenShop();
    EXPECT_EQ(Cell(0)->selectionText->text, "Secundaria");
    EXPECT_EQ(Cell(1)->selectionText->text, "Principal");
    // The text sits inside the badge, so its parent is what must be hidden for a gun that is in
    // neither slot.
    EXPECT_FALSE(Shown(ParentOf(Cell(2)->selectionText)));
}

// Mp5 at level 1: damage 22 + 4, range 30 + 3, accuracy 55 + 6.25 per level.
TEST_F(ShopTest, TheUpgradePopupShowsTheNextLevelsGain) {
    PlayerPrefs::SetInt("WeaponPurchasedMp5", 1);
    // The level is stored before the shop opens. Since the gun is already owned, the buy button
    // leads to the upgrade popup and not to a purchase.
    PlayerPrefs::SetInt("WeaponLevelMp5", 1);
    OpenShop();
    SetBalance(1000, 0);
    ASSERT_TRUE(TapCell(0));
    ASSERT_TRUE(PressBuy());
    ASSERT_EQ(Popup(), "upgrade");
    // The bars divide by the scale tops, 120 for damage and 65 for range. Damage goes from 26 to
    // 30 and range from 33 to 36, so the gains read 4 and 3.
    EXPECT_FLOAT_EQ(shop->damageSlider->fillAmount(), 26.0f / 120);
    EXPECT_FLOAT_EQ(shop->damageSliderPop->fillAmount(), 26.0f / 120);
    EXPECT_FLOAT_EQ(shop->damageSliderPopUpgrade->fillAmount(), 30.0f / 120);
    EXPECT_FLOAT_EQ(shop->rangeSliderPopUpgrade->fillAmount(), 36.0f / 65);
    // Accuracy is out of 100: 55 + 2 x 6.25 = 67.5, a fill of 0.675. The gain of 6.25 appears as
    // the whole number 7.
    EXPECT_FLOAT_EQ(shop->accuracySliderPopUpgrade->fillAmount(), 0.675f);
    EXPECT_EQ(shop->damageNumUpgrade->text, "4");
    EXPECT_EQ(shop->rangeNumUpgrade->text, "3");
    EXPECT_EQ(shop->accuracyNumUpgrade->text, "7");
    // A gun whose accuracy does not grow shows no accuracy gain.
    Press(Child(shop->confirmUpgrade, "Close"));
    // With equal limits the step per level is zero. The popup is closed first, and the cell is
    // tapped again after the change so that the shop works from the new figures. A zero gain
    // leaves the text empty and does not print "0".
    Cell(0)->weapon.accuracyMax = Cell(0)->weapon.accuracyMin;
    ASSERT_TRUE(TapCell(0));
    ASSERT_TRUE(PressBuy());
    EXPECT_EQ(shop->accuracyNumUpgrade->text, "");
}

TEST_F(ShopTest, StatBarsAreScaledAboveTheirBase) {
    // 80 and 50 come back unchanged, while 300 and 200 land on 120 and 65, the same numbers the
    // bars divide by.
    EXPECT_EQ(ShopManagerNew::GetAdjustedDamage(80), 80);
    EXPECT_EQ(ShopManagerNew::GetAdjustedDamage(300), 120);
    EXPECT_EQ(ShopManagerNew::GetAdjustedRange(50), 50);
    EXPECT_EQ(ShopManagerNew::GetAdjustedRange(200), 65);
    OpenShop();
    Cell(2)->weapon.DMGi = 300;  // one fill at the scale's top, none past it
    Cell(2)->weapon.RNGi = 500;
    ASSERT_TRUE(TapCell(2));
    EXPECT_FLOAT_EQ(shop->damageSlider->fillAmount(), 1);
    EXPECT_FLOAT_EQ(shop->rangeSlider->fillAmount(), 1);
}

TEST_F(ShopTest, TheGlowEndsWhenItsAnimationStateIsLeft) {
    OpenShop();
    // There are no medals, so the 350 cash has to cover both the gun and the grenade bought below.
    SetBalance(350, 0);
    Ref<GameObject> glow = shop->gunGlow->gameObject();
    EXPECT_FALSE(Shown(glow));
    ASSERT_TRUE(TapCell(1));
    ASSERT_TRUE(PressBuy());
    ASSERT_TRUE(Press(Child(shop->confirmPurchase, "Confirm")));
    EXPECT_TRUE(Shown(glow));
    // Switched on by hand while the glow plays, so that the later check shows the end of the glow
    // hiding the particles too.
    shop->upgradeParticles->SetActive(true);
    RunFor(0.9f);
    EXPECT_TRUE(Shown(glow)) << "the glow plays for a second";
    // 0.9 + 0.2 = 1.1 seconds, just past the one-second state, so the two checks bracket its end.
    RunFor(0.2f);
    EXPECT_FALSE(Shown(glow));
    EXPECT_FALSE(Shown(shop->upgradeParticles));
    // It plays again from the start on the next purchase.
    ASSERT_TRUE(TapGrenade());
    ASSERT_TRUE(PressBuy());
    ASSERT_TRUE(Press(Child(shop->confirmPurchase, "Confirm")));
    RunFor(0.5f);
    EXPECT_TRUE(Shown(glow));
    // 0.5 + 0.6 = 1.1 seconds counted from the second purchase. Being shown halfway and gone here
    // means the replay ran its full length and was also closed at its end.
    RunFor(0.6f);
    EXPECT_FALSE(Shown(glow));
}

}  // namespace
