// The weapon shop after the walk-through: buying and upgrading for cash and medals, equipping,
// browsing, the row's spacing per screen, the ad offer of a short balance, and a broken table.

#include <cmath>
#include <functional>

#include "engine/audio/AudioHistory.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/menus/ShopFixture.h"

namespace {

using Gun = GameState::AllGuns;

// Shipped table: cell 0 Mp5 200 cash (upgrades 80 cash, 4 steps), cell 4 M1911S 25 medals
// (upgrades 10 medals); grenade level 1 costs 50 cash, its upgrade 300 cash, from level 3 the
// upgrade costs 10 medals; armor level 1 costs 150 cash, its upgrade 400 cash, from 3 15 medals.
TEST_F(ShopTest, BuyingAndUpgradingForCashAndMedals) {
    // Gun0 and Gun4 stand for gun cells 0 and 4 of the row, one priced in cash and one in medals.
    // Grenade and Armor have their own items, each with a buy button and a separate upgrade
    // button.
    enum Item { Gun0, Gun4, Grenade, Armor };
    // One trip through a purchase: store the keys, open the shop, set the balance, press the
    // button, change things behind the popup's back, confirm, then compare. The fields stand in
    // that order, so a row reads from left to right as a timeline.
    struct Case {
        const char*                              name;
        Item                                     item;
        bool                                     upgrade;  // the grenade/armor upgrade button
        std::vector<std::pair<const char*, int>> keys;     // stored before
        int                                      cash, medals;
        int                                      spend;      // cash spent elsewhere after the check
        std::vector<std::pair<const char*, int>> meanwhile;  // stored elsewhere after the check
        const char*                              popup;      // after the button
        int                                      cashAfter, medalsAfter;
        std::vector<std::pair<const char*, int>> keysAfter;
        const char*                              logged;  // "" for no analytics line
    };
    // Boundaries are tested on both sides: 199 cash is one short of the 200 for Mp5, while 80 cash
    // pays its last upgrade exactly and leaves 0. Rows with a spend or a meanwhile entry pass the
    // check behind the button and must fail at the confirmation. With 350 cash and 250 spent, 100
    // is left, so nothing is bought and the 100 stays. Grenade rows that buy no grenade still
    // expect 3, the starting stock, so buying one gives 4.
    const Case cases[] = {
        {"gun for cash",
         Gun0,
         false,
         {},
         350,
         7,
         0,
         {},
         "buy",
         150,
         7,
         {{"WeaponPurchasedMp5", 1}, {"WeaponLevelMp5", 1}, {"primaryWeaponGun", 4}},
         "WeaponBuy = MP5"},
        {"gun for cash, short",
         Gun0,
         false,
         {},
         199,
         7,
         0,
         {},
         "short",
         199,
         7,
         {{"WeaponPurchasedMp5", 0}, {"WeaponLevelMp5", 0}},
         ""},
        {"gun, cash spent since the check",
         Gun0,
         false,
         {},
         350,
         7,
         250,
         {},
         "buy",
         100,
         7,
         {{"WeaponPurchasedMp5", 0}, {"WeaponLevelMp5", 0}},
         ""},
        {"gun for medals",
         Gun4,
         false,
         {},
         0,
         30,
         0,
         {},
         "buy",
         0,
         5,
         {{"WeaponPurchasedM1911S", 1}, {"WeaponLevelM1911S", 1}, {"primaryWeaponGun", 20}},
         "WeaponBuy = M1911-S"},
        {"gun for medals, short",
         Gun4,
         false,
         {},
         5000,
         24,
         0,
         {},
         "short",
         5000,
         24,
         {{"WeaponPurchasedM1911S", 0}},
         ""},
        {"gun upgrade",
         Gun0,
         false,
         {{"WeaponPurchasedMp5", 1}, {"WeaponLevelMp5", 1}},
         100,
         0,
         0,
         {},
         "upgrade",
         20,
         0,
         {{"WeaponLevelMp5", 2}},
         "WeaponUpgrade = MP5 Level = 2"},
        {"gun's last upgrade",
         Gun0,
         false,
         {{"WeaponPurchasedMp5", 1}, {"WeaponLevelMp5", 4}},
         80,
         0,
         0,
         {},
         "upgrade",
         0,
         0,
         {{"WeaponLevelMp5", 5}},
         "WeaponUpgrade = MP5 Level = 5"},
        {"gun at the top level",
         Gun0,
         false,
         {{"WeaponPurchasedMp5", 1}, {"WeaponLevelMp5", 5}},
         1000,
         0,
         0,
         {},
         "",
         1000,
         0,
         {{"WeaponLevelMp5", 5}},
         ""},
        {"gun upgraded to the top elsewhere since the check",
         Gun0,
         false,
         {{"WeaponPurchasedMp5", 1}, {"WeaponLevelMp5", 4}},
         1000,
         0,
         0,
         {{"WeaponLevelMp5", 5}},
         "upgrade",
         1000,
         0,
         {{"WeaponLevelMp5", 5}},
         ""},
        {"grenade for cash",
         Grenade,
         false,
         {},
         60,
         0,
         0,
         {},
         "buy",
         10,
         0,
         {{"Grenades", 4}},
         "WeaponBuy = Grenade"},
        {"grenade upgrade for medals",
         Grenade,
         true,
         {{"GrenadeLevel", 3}},
         0,
         12,
         0,
         {},
         "buy",
         0,
         2,
         {{"GrenadeLevel", 4}, {"Grenades", 3}},
         "WeaponUpgrade = Grenade Level = 4"},
        {"grenade at the top level",
         Grenade,
         true,
         {{"GrenadeLevel", 4}},
         1000,
         100,
         0,
         {},
         "",
         1000,
         100,
         {{"GrenadeLevel", 4}, {"Grenades", 3}},
         ""},
        {"grenade upgraded to the top elsewhere",
         Grenade,
         true,
         {{"GrenadeLevel", 3}},
         0,
         100,
         0,
         {{"GrenadeLevel", 4}},
         "buy",
         0,
         100,
         {{"GrenadeLevel", 4}, {"Grenades", 3}},
         ""},
        {"armor for cash, short",
         Armor,
         false,
         {},
         149,
         50,
         0,
         {},
         "short",
         149,
         50,
         {{"HasArmor", 1}},
         ""},
        {"armor upgrade for cash",
         Armor,
         true,
         {},
         500,
         0,
         0,
         {},
         "buy",
         100,
         0,
         {{"ArmorLevel", 2}, {"HasArmor", 1}},
         "WeaponUpgrade = Armor Level = 2"},
        {"armor upgrade for medals, short",
         Armor,
         true,
         {{"ArmorLevel", 3}},
         1000,
         14,
         0,
         {},
         "short",
         1000,
         14,
         {{"ArmorLevel", 3}},
         ""},
    };
    // A row is played from start to end here. The comparisons are EXPECTs, so one wrong value does
    // not hide the others, but a cell that cannot be tapped ends the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows count on an empty store: the first one leaves Mp5 owned, and the second expects
        // WeaponPurchasedMp5 to be 0 without storing it.
        Restart();
        // Stored before the shop opens, so that it starts from this progress. The balance is set
        // only afterwards, on the running game.
        for (const auto& [key, value] : c.keys) PlayerPrefs::SetInt(key, value);
        OpenShop();
        SetBalance(c.cash, c.medals);
        // Created after the shop has opened, so that only lines from the tap onwards count in the
        // analytics checks below.
        LogCapture log;
        switch (c.item) {
            case Gun0:
            case Gun4:
                ASSERT_TRUE(TapCell(c.item == Gun0 ? 0 : 4));
                // A button that cannot be pressed is right only in a row that expects no popup,
                // such as a gun at its top level.
                if (!PressBuy()) {
                    EXPECT_STREQ(c.popup, "") << "the button shows";
                }
                break;
            case Grenade:
            case Armor:
                ASSERT_TRUE(c.item == Grenade ? TapGrenade() : TapArmor());
                // The break leaves the switch, not the loop over the rows. Only a failed press
                // goes on to the two lines below.
                if (c.upgrade ? PressItemUpgrade() : PressBuy()) break;
                EXPECT_STREQ(c.popup, "") << "the button shows";
                // Calling the handler directly proves that the top level is guarded in the code as
                // well as by hiding the button. The popup check that follows must still find
                // nothing open.
                if (c.upgrade) shop->ConfirmGrenadeUpgrade();  // the hidden button's call
                break;
        }
        // This is the answer of the first check, made with the balance from before the spending
        // below. The price is checked once more at the confirmation, which the next steps put to
        // the test.
        EXPECT_EQ(Popup(), c.popup);
        // Zero in all rows but one, where it takes 250 of the 350 cash while the popup is open.
        GameStatisticsManager::instance->IncrementCash(-c.spend);
        // Raises a level to its top behind the open popup. The confirmation has to read the level
        // anew, or it would charge for a step that does not exist.
        for (const auto& [key, value] : c.meanwhile) PlayerPrefs::SetInt(key, value);
        // Gun upgrades have a popup of their own, while purchases and the grenade and armor
        // upgrades share the other one. When neither is open, as in the short rows, the purchase
        // popup is taken, and its Confirm must then change nothing.
        const Ref<GameObject> popup =
            Shown(shop->confirmUpgrade) ? shop->confirmUpgrade : shop->confirmPurchase;
        Press(Child(popup, "Confirm"));
        EXPECT_EQ(Cash(), c.cashAfter);
        EXPECT_EQ(Medals(), c.medalsAfter);
        // The stored balance has to match the one in memory, otherwise a restart would bring spent
        // cash back.
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalCash"), c.cashAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), c.medalsAfter);
        for (const auto& [key, value] : c.keysAfter)
            EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        // An expected analytics line stands for a paid row. The checks below use it both ways: a
        // paid row must log, and an unpaid one must not.
        const bool paid = *c.logged != 0;
        if (paid) {
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_NE(Popup(), "buy");
        }
        // Covers the unpaid rows too: there neither kind of line may appear, so a refused purchase
        // is not reported as a sale.
        EXPECT_EQ(log.Contains("WeaponBuy") || log.Contains("WeaponUpgrade"), paid);
        // The level can be written out as 2 because the one paid armor row goes from level 1 to 2.
        // Paid grenades and guns must not log this line.
        EXPECT_EQ(log.Contains("ARMORLEVELNEW:2"), c.item == Armor && paid);
        // Short rows still have this popup open. It has to be closed before the flag below is
        // looked at, since that is cleared at the end of the popups.
        Press(Child(shop->notEnoughMedals, "Close"));
        EXPECT_FALSE(shop->upgradingGrenade) << "cleared once the popups are done";
        EXPECT_EQ(Shown(shop->gunGlow->gameObject()), paid) << "the glow follows a paid purchase";
    }
}

// Follows the display after a purchase, where the table of cases above looks at balances and keys.
// The stored primary is gun 4, Mp5, which is not owned yet, so the purchase has to turn a mere
// default into a real choice.
TEST_F(ShopTest, APaidGunBecomesThePrimaryAndShowsItsUpgrade) {
    PlayerPrefs::SetInt("WeaponPurchasedM1911", 1);
    PlayerPrefs::SetInt("WeaponLevelM1911", 1);
    PlayerPrefs::SetInt("primaryWeaponGun", 4);
    PlayerPrefs::SetInt("secWeaponGun", 2);
    PlayerPrefs::SetInt("soundfx", 1);
    OpenShop();
    SetBalance(350, 0);
    ASSERT_TRUE(TapCell(0));  // Mp5, the primary gun, not owned
    ASSERT_TRUE(PressBuy());
    ASSERT_TRUE(Press(Child(shop->confirmPurchase, "Confirm")));
    // Exactly one play: a second one would mean that the purchase ran twice.
    EXPECT_EQ(AudioHistory::Count("Sounds/Buy"), 1);
    EXPECT_EQ(Popup(), "");
    // Before the purchase the label stood for the price of 200. Now that the gun is owned, the
    // same label and button serve the upgrade for 80.
    EXPECT_EQ(shop->gunPrice->text, "80") << "the upgrade price once owned";
    EXPECT_TRUE(Shown(shop->upgradeText));
    EXPECT_FALSE(Shown(shop->buyText));
    EXPECT_EQ(GameState::GetInstance().primaryWeapon, Gun::Mp5);
    EXPECT_EQ(Cell(0)->selectionText->text, "Primary");
    EXPECT_FALSE(Shown(Cell(0)->lockImage));
    // A bought gun starts at level 1, so the first pip is lit and the second is not.
    EXPECT_TRUE(Shown(shop->weaponLevelImages[0]));
    EXPECT_FALSE(Shown(shop->weaponLevelImages[1]));
}

// The pips show min(level, pips); the top level hides the buy button and both its texts.
TEST_F(ShopTest, UpgradesAreOfferedUpToTheTopLevel) {
    struct Case {
        int  level;
        bool buy;
        int  pips;
    };
    // Five upgrade steps on top of level 1 make 6 the top level. Level 5 therefore still offers a
    // step although all five pips are lit, and level 6 shows min(6, 5) = 5 pips without a button.
    const Case cases[] = {{1, true, 1}, {5, true, 5}, {6, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Restart();
        PlayerPrefs::SetInt("WeaponPurchasedM4_3", 1);  // cell 10, five upgrade steps
        PlayerPrefs::SetInt("WeaponLevelM4_3", c.level);
        OpenShop();
        ASSERT_TRUE(TapCell(10));
        EXPECT_EQ(Shown(shop->buyButton), c.buy);
        EXPECT_EQ(Shown(shop->upgradeText), c.buy);
        EXPECT_FALSE(Shown(shop->buyText));
        // The equip buttons stay for an owned gun at any of these levels, also when there is
        // nothing left to buy.
        EXPECT_TRUE(Shown(ParentOf(shop->primaryText)));
        int pips = 0;
        // Each shown pip adds 1, as a bool converts to 0 or 1.
        for (const auto& pip : shop->weaponLevelImages) pips += Shown(pip);
        EXPECT_EQ(pips, c.pips);
        // The grenade can still be bought after a fully upgraded gun.
        ASSERT_TRUE(TapGrenade());
        EXPECT_TRUE(Shown(shop->buyButton));
        EXPECT_TRUE(Shown(shop->buyText));
    }
}

// Keeps the rule that one gun never fills both slots: equipping a gun that sits in the other slot
// exchanges the two, and a gun from outside replaces only the chosen slot.
TEST_F(ShopTest, EquippingSwapsTheSlotsOfOneGun) {
    struct Case {
        const char* name;
        int         cell;
        bool        primary;  // which equip button
        bool        pressed;  // whether the button shows
        Gun         primaryAfter, secondaryAfter;
    };
    // Owned: Mp5 (cell 0, primary), M1911 (cell 1, secondary), Shotgun (cell 2).
    const Case cases[] = {
        {"a third gun as primary", 2, true, true, Gun::Shotgun, Gun::M1911},
        {"the secondary as primary", 1, true, true, Gun::M1911, Gun::Mp5},
        {"the primary as secondary", 0, false, true, Gun::M1911, Gun::Mp5},
        {"the primary as primary", 0, true, true, Gun::Mp5, Gun::M1911},
        {"a gun not owned", 3, false, false, Gun::Mp5, Gun::M1911},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        for (const char* gun : {"Mp5", "M1911", "Shotgun"})
            PlayerPrefs::SetInt(std::string("WeaponPurchased") + gun, 1);
        // The stored numbers are values of the gun enum, not cells: 4 is Mp5 in cell 0 and 2 is
        // M1911 in cell 1.
        PlayerPrefs::SetInt("primaryWeaponGun", 4);
        PlayerPrefs::SetInt("secWeaponGun", 2);
        OpenShop();
        ASSERT_TRUE(TapCell(c.cell));
        EXPECT_EQ(c.primary ? PressPrimary() : PressSecondary(), c.pressed);
        // The button of a gun that is not owned is hidden, so its handler is called directly. It
        // must refuse by itself and leave both slots as they were.
        if (!c.pressed) c.primary ? shop->SelectPrimary() : shop->SelectSecondary();
        const auto& game = GameState::GetInstance();
        EXPECT_EQ(game.primaryWeapon, c.primaryAfter);
        EXPECT_EQ(game.secondaryWeapon, c.secondaryAfter);
        // The store is compared only after a real press, which has to write both slots, since a
        // swap changes the two together.
        if (c.pressed) {
            EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(c.primaryAfter));
            EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(c.secondaryAfter));
        }
        for (int i = 0; i < ShopManagerNew::kGunCells; ++i) {
            // Converts the cell to its gun, because the order of the cells differs from that of
            // the enum.
            const Gun   gun   = static_cast<Gun>(Cell(i)->weapon.usedGameIndex);
            // Walks all gun cells, not just the tapped one, so that a badge left behind on the gun
            // that lost its slot is found as well.
            const char* badge = gun == c.primaryAfter     ? "Primary"
                                : gun == c.secondaryAfter ? "Secondary"
                                                          : "";
            EXPECT_EQ(Shown(ParentOf(Cell(i)->selectionText)), *badge != 0) << i;
            if (*badge) {
                EXPECT_EQ(Cell(i)->selectionText->text, badge) << i;
            }
        }
        // The equip buttons of the previewed gun.
        const Gun shown = static_cast<Gun>(Cell(c.cell)->weapon.usedGameIndex);
        // White marks the slot that the previewed gun holds. Comparing two bools checks both
        // directions: in the row of the gun that is not owned, neither text may be white.
        EXPECT_EQ(shop->primaryText->color == Color(1, 1, 1, 1), shown == c.primaryAfter);
        EXPECT_EQ(shop->secondaryText->color == Color(1, 1, 1, 1), shown == c.secondaryAfter);
    }
}

// Next and previous walk one line of 14 stops: guns 0 to 11, then the grenade at 12 and the armor
// at 13. Both ends hold instead of wrapping round, so a further press at 0 or 13 stays there.
TEST_F(ShopTest, BrowsingFromBothEnds) {
    struct Case {
        const char*      name;
        int              from;
        const char*      presses;  // n next, p previous
        std::vector<int> visited;  // selectedWeaponIndex after each press
    };
    // The third row presses four times from 10 and expects 13 twice, which is the stop at the end.
    // The first row crosses from the armor over the grenade back into the guns.
    const Case cases[] = {
        {"from the armor backwards", 13, "ppp", {12, 11, 10}},
        {"from the first gun backwards", 0, "p", {0}},
        {"to the end", 10, "nnnn", {11, 12, 13, 13}},
        {"there and back", 1, "pnn", {0, 1, 2}},
    };
    // Opened once for all rows, so each row also starts from wherever the last one left the scroll
    // position. The tap on the starting item has to put that right.
    OpenShop();
    const float width   = Cell(1)->GetComponent<RectTransform>()->rect().width;
    const float spacing = shop->contentRect->GetComponent<HorizontalLayoutGroup>()->spacing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The armor is no gun cell and needs its own tap.
        if (c.from == ShopManagerNew::kArmorCell)
            TapArmor();
        else
            TapCell(c.from);
        // Runs to the closing zero of the string, so the number of presses is the length of the
        // text.
        for (size_t i = 0; c.presses[i]; ++i) {
            ASSERT_TRUE(
                Press(GameObject::Find(c.presses[i] == 'n' ? "NextButton" : "PreviousButton")));
            const int s = shop->selectedWeaponIndex;
            EXPECT_EQ(s, c.visited[i]) << "press " << i;
            const char* kind = s < 12 ? "weapon" : s == 12 ? "grenade" : "armor";
            EXPECT_EQ(static_cast<int>(shop->previewType), s < 12 ? 0 : s == 12 ? 1 : 2) << kind;
            // The scroll position is checked only for these guns. The formula below does not cover
            // the first gun, the grenade or the armor.
            if (s >= 1 && s <= 11) {
                // Gun 2 moves the row by one cell width and no spacing, and each further gun adds
                // a width and a spacing. With a width of 100 and a spacing of 10, gun 3 gives 200
                // + 10 = 210. Gun 1 gives 0 - 10, so the row sits one spacing to the right of its
                // start.
                const float shift =
                    width * static_cast<float>(s - 1) + spacing * static_cast<float>(s - 2);
                // Both offsets have to move by the same shift. If only one did, the content would
                // change its width instead of sliding.
                EXPECT_NEAR(shop->contentRect->offsetMin().x, shop->initialAnchorsMin.x - shift,
                            1e-3);
                EXPECT_NEAR(shop->contentRect->offsetMax().x, shop->initialAnchorsMax.x - shift,
                            1e-3);
            }
        }
    }
}

TEST_F(ShopTest, TheRowsSpacingFollowsTheScreen) {
    struct Case {
        int   width, height;
        float spacing;
    };
    // The two 16:9 sizes share a spacing of 1 although their pixel counts differ. The narrower 4:3
    // screen gets 59 and the upright one 159, while the wider 20:9 screen gets 0.
    const Case cases[] = {
        {1280, 720, 1}, {1920, 1080, 1}, {1024, 768, 59}, {2400, 1080, 0}, {720, 1280, 159}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Restart();
        // Set after the restart and before the shop opens, so that the row is laid out for this
        // size.
        Screen::SetResolution(c.width, c.height);
        OpenShop();
        EXPECT_EQ(shop->contentRect->GetComponent<HorizontalLayoutGroup>()->spacing, c.spacing);
        // Twelve guns, the grenade and the armor.
        EXPECT_EQ(shop->ScrollContent->transform()->childCount(), 14);
        EXPECT_NEAR(shop->contentRect->anchorMax.x, 1.4f, 1e-5);
        // A shop that has just opened is not scrolled. These starting offsets are the base from
        // which the browsing test measures its shifts.
        EXPECT_EQ(shop->contentRect->offsetMax(), shop->initialAnchorsMax);
        EXPECT_EQ(shop->contentRect->offsetMin(), shop->initialAnchorsMin);
    }
}

TEST_F(ShopTest, AFreshInstallShowsEveryGunLockedWithItsPrice) {
    OpenShop(true);
    const auto& game = GameState::GetInstance();
    EXPECT_EQ(game.primaryWeapon, Gun::Unarmed);
    EXPECT_EQ(game.secondaryWeapon, Gun::Unarmed);
    // The order of the cells is fixed here by key, and other tests rely on it when they tap by
    // number, for instance cell 4 for M1911S and cell 10 for M4_3. It needs one entry for each gun
    // cell, as the loop below reads it by cell.
    const char* order[] = {"Mp5",    "M1911",  "Shotgun",   "AK47",     "M1911S", "M4",
                           "Sniper", "AK47_2", "Shotgun_1", "Sniper_1", "M4_3",   "Sniper_2"};
    for (int i = 0; i < ShopManagerNew::kGunCells; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i)->key, order[i]);
        EXPECT_EQ(Cell(i)->index, i);
        EXPECT_TRUE(Shown(Cell(i)->lockImage));
        EXPECT_EQ(Cell(i)->gunPrice->text, std::to_string(Cell(i)->weapon.price));
        // Pictures are named by the gun's game index, not its cell: cell 0 holds gun 4 and shows
        // "Guns/4".
        EXPECT_EQ(Cell(i)->gunImage->sprite.name,
                  "Guns/" + std::to_string(Cell(i)->weapon.usedGameIndex));
        EXPECT_FALSE(Shown(ParentOf(Cell(i)->selectionText)));
    }
    EXPECT_EQ(shop->selectedGrenadeItem->gunPrice->text, "50");
    EXPECT_EQ(shop->selectedArmorItem->gunPrice->text, "150");
    EXPECT_EQ(shop->selectedGrenadeItem->gunName->text, "Grenade");
    // The glow already carries the picture of gun 4, the one in the first cell, but stays hidden
    // because nothing has been paid.
    EXPECT_EQ(shop->gunGlow->sprite.name, "Guns/Glow/4_glow");
    EXPECT_FALSE(Shown(shop->gunGlow->gameObject()));
}

TEST_F(ShopTest, TheAdOfferWithNoAdReady) {
    struct Case {
        const char* name;
        int         cell;  // Mp5 costs cash, M1911S medals
        const char* cashButton;
        const char* medalButton;  // "" when hidden
    };
    // The popup offers only the currency that is lacking: 15 for a gun priced in cash, 2 for one
    // priced in medals. The empty text says that the other button is hidden.
    const Case cases[] = {{"short of cash", 0, "15", ""}, {"short of medals", 4, "", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        OpenShop();
        SetBalance(0, 0);
        TapCell(c.cell);
        ASSERT_TRUE(PressBuy());
        ASSERT_EQ(Popup(), "short");
        // The grey, half transparent colour tells the player that no ad can be shown. The buttons
        // stay visible and can still be pressed, so the press below has to be harmless.
        for (const auto& image : shop->adButtonImages)
            EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 0.5f));
        // Folds visibility and text into one value, so a button that shows when it should not
        // fails the comparison just as a wrong amount does.
        const auto label = [](const Ref<GameObject>& b) {
            return Shown(b) ? b->GetComponentInChildren<Text>(true)->text : std::string();
        };
        EXPECT_EQ(label(shop->cashButtonsInPopup[0]), c.cashButton);
        EXPECT_EQ(label(shop->medalButtonsInPopup[0]), c.medalButton);
        LogCapture log;
        // Presses the button that the row expects to show, picked by its non-empty label.
        Press(*c.cashButton ? shop->cashButtonsInPopup[0] : shop->medalButtonsInPopup[0]);
        EXPECT_FALSE(log.Contains("rewarded ad requested"));
        EXPECT_EQ(Popup(), "short") << "nothing happens without an ad";
        Press(Child(shop->notEnoughMedals, "Close"));
        EXPECT_EQ(Popup(), "");
    }
}

// A broken table is logged and leaves the shop unbuilt; every control is then harmless, and the
// walk-through of a first run ends so that the shop can be left.
TEST_F(ShopTest, ABrokenTableLeavesTheShopUnbuilt) {
    struct Case {
        const char*                            name;
        std::function<void(WeaponProperties&)> breakIt;
    };
    // Each entry harms the table in one way: wrong number of guns, a missing level, a missing
    // section, a record of the wrong type, or an index out of range. The first three edit a copy
    // of the entries and put a new dictionary in its place.
    const Case cases[] = {
        {"eleven guns",
         [](WeaponProperties& t) {
             auto guns = t.weaponsConfiguration.dict();
             guns.pop_back();
             t.weaponsConfiguration = PlistValue::MakeDict(guns);
         }},
        {"thirteen guns",
         [](WeaponProperties& t) {
             auto guns = t.weaponsConfiguration.dict();
             // Reuses the record of the first gun, so the new entry is valid in itself and only
             // the count of thirteen is wrong.
             guns.emplace_back("Katana", guns.front().second);
             t.weaponsConfiguration = PlistValue::MakeDict(guns);
         }},
        {"no armor level 4",
         [](WeaponProperties& t) {
             auto levels = t.armorConfiguration.dict();
             std::erase_if(levels, [](const auto& e) { return e.first == "Level4"; });
             t.armorConfiguration = PlistValue::MakeDict(levels);
         }},
        {"no grenade table", [](WeaponProperties& t) { t.grenadeConfiguration = PlistValue(); }},
        {"a gun that is no record",
         [](WeaponProperties& t) {
             t.weaponsConfiguration.Set("M4", PlistValue::MakeString("x"));
         }},
        {"a gun index past the guns",
         [](WeaponProperties& t) {
             t.weaponsConfiguration.Find("M4")->Set("UsedGameIndex", PlistValue::MakeString("40"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The damage has to be done before the menu opens, which is when the shop is built. Each
        // row also relies on the restart for a whole table: otherwise the second row would add a
        // gun to eleven and arrive at a valid twelve.
        c.breakIt(WeaponProperties::GetInstance());
        PlayerPrefs::SetInt("firstTimeLanguage", 1);  // a first run: the walk-through waits
        LogCapture log;
        OpenMenu();
        EXPECT_TRUE(log.Contains("the shop is not built"));
        EXPECT_FALSE(shop->IsBuilt());
        gui->showWeapons();
        EXPECT_TRUE(Shown(shop->shopPanelObj));
        // Without cells no tap could move the walk-through on, and an unfinished one keeps the
        // shop from being left. Ending it is what lets the player back out below.
        EXPECT_EQ(shop->tutorialState, ShopManagerNew::TutorialState::shop_closed)
            << "the walk-through cannot run";
        // The handlers are called directly, as there are no cells to tap. Each has to notice that
        // nothing was built before it reaches for an item or a price.
        shop->PreviewSelected(0);
        shop->PreviewSelectedGrenade();
        shop->NextWeapon();
        shop->PreviousWeapon();
        shop->ConfirmPurchasePopup();
        shop->Purchase();
        shop->SelectPrimary();
        shop->RefreshScroller();
        // One frame, so that the work done per frame also runs on the unbuilt shop.
        Engine::Step();
        EXPECT_TRUE(shop->scrollItems.empty());
        EXPECT_EQ(Popup(), "");
        // Shows that the calls above returned quietly, and not by way of an exception that was
        // caught and logged.
        EXPECT_FALSE(log.Contains("Exception in"));
        gui->BackFromWeapons();
        EXPECT_FALSE(Shown(shop->shopPanelObj));
    }
}

TEST_F(ShopTest, TheBalanceLabelsFollowEveryFrame) {
    OpenShop();
    // Four different values, so that a label showing the wrong counter cannot pass by chance.
    SetBalance(1234, 56);
    PlayerPrefs::SetInt("Grenades", 9);
    PlayerPrefs::SetInt("HasArmor", 2);
    gui->BackFromWeapons();  // the labels run also while the shop is hidden
    // The labels are filled during the frame and not by the setters, so one has to pass before
    // they are compared.
    Engine::Step();
    EXPECT_EQ(shop->cashLabel->text, "1234");
    EXPECT_EQ(shop->medalLabel->text, "56");
    EXPECT_EQ(shop->grenadeLabel->text, "9");
    EXPECT_EQ(shop->armorLabel->text, "2");
}

}  // namespace
