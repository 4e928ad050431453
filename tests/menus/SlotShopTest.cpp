// The older slot shop: swipes and arrows over the carousel and its scroll, buying guns, the
// grenade and the armor steps for medals, the badges per equip mode, equipping with swaps and
// the keys it writes, and its start-up with its own first-run seeding.

#include <functional>

#include "engine/input/Input.h"
#include "tests/menus/OlderShopFixture.h"

namespace {

// The offset is negative when the row is scrolled to the left, so a step to the next card lowers
// it by 200. A scroll moves both edges alike, which is why the left one is enough to tell the
// distance.
float RowX(const ShopManager& shop) {
    return shop.contentWeapons->offsetMin().x;
}

// A press at one x and a release at another, a frame each, at height y.
void Swipe(float fromX, float toX, float y) {
    // The mouse is placed before the button changes, so the press belongs to fromX and the release
    // to toX. Without the step between them both button changes would fall into one frame and
    // there would be no movement to see.
    InputInjector::SetMousePosition({fromX, y});
    InputInjector::MouseButton(0, true);
    Engine::Step();
    InputInjector::SetMousePosition({toX, y});
    InputInjector::MouseButton(0, false);
    Engine::Step();
}

// The cases at 9 and 11 px bracket the distance that counts as a swipe. A swipe to the left goes
// to the next card and one to the right to the previous card. The index stays within 1 to 11, so a
// swipe past either end changes nothing.
TEST_F(OlderShopTest, SwipesOverTheRowMoveTheCarouselByOneCard) {
    struct Case {
        const char* name;
        int         shopTut;
        bool        panel;
        int         from;
        // A y of 350 lies over the row and 150 below it; a swipe down there must be ignored even
        // when it is long enough.
        float       startX, endX, y;
        int         to;
    };
    const Case cases[] = {
        {"left by 11 px", 1, true, 3, 600, 589, 350, 4},
        {"left by 9 px", 1, true, 3, 600, 591, 350, 3},
        {"right by 11 px", 1, true, 3, 600, 611, 350, 2},
        {"right by 11 px at the first card", 1, true, 1, 600, 611, 350, 1},
        {"left by 11 px at the last card", 1, true, 11, 600, 589, 350, 11},
        {"below the row", 1, true, 3, 600, 589, 150, 3},
        {"before the walk-through's shop part", 0, true, 3, 600, 589, 350, 3},
        {"with the gun panel closed", 1, false, 3, 600, 589, 350, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The key is stored before the shop is built, so that the start of the shop already finds
        // it.
        PlayerPrefs::SetInt("ShopTut", c.shopTut);
        MakeSlotShop();
        gui->gunpannelGui->SetActive(c.panel);
        // The index is written straight into the field, so the row itself does not scroll and
        // stays at offset 0 whichever card the case starts from.
        slots->gunIndex = c.from;
        Swipe(c.startX, c.endX, c.y);
        EXPECT_EQ(slots->gunIndex, c.to);
        // Twenty frames outlast the 17 steps of one scroll, so the row is at rest when it is
        // measured.
        Engine::RunFrames(20);
        // The distance counts from the starting card and not from card 1: from 3 to 4 gives -200,
        // from 3 to 2 gives +200, and a swipe that is ignored gives 0.
        EXPECT_NEAR(RowX(*slots), -200.0f * static_cast<float>(c.to - c.from), 1e-3f);
    }
}

// 0.33 s of 0.02 s physics steps: 17 equal shares, the last at 0.34 s.
TEST_F(OlderShopTest, TheRowMovesExactlyOneCardInAThirdOfASecond) {
    // One card is -200, so each of the 17 shares is about -11.76. After 8 frames the row has moved
    // by about -94.1 and after 17 by the full -200.
    MakeSlotShop();
    ASSERT_FLOAT_EQ(slots->dist, -200);
    const float start = RowX(*slots);
    slots->GunSetup(1);
    // Each pair holds a frame count since the scroll began and the shares moved by then. The last
    // pair shows that the row stops: 13 further frames add nothing to the 17 shares.
    const std::pair<int, float> checks[] = {{1, 1}, {8, 8}, {16, 16}, {17, 17}, {30, 17}};
    int                         frames   = 0;
    for (const auto& [at, shares] : checks) {
        // The frame counts are totals, so only the difference to the previous check is run: 1, 7,
        // 8, 1 and 13 frames.
        Engine::RunFrames(at - frames);
        frames = at;
        EXPECT_NEAR(RowX(*slots) - start, -200 * shares / 17, 1e-3f) << at << " frames";
        // The width of 2600 is 13 slots of 200. It must hold in the middle of a scroll too; if one
        // edge moved without the other, the row would be stretched instead of shifted.
        EXPECT_NEAR(slots->contentWeapons->offsetMax().x - slots->contentWeapons->offsetMin().x,
                    2600, 1e-3f);
    }
    // With the call above this makes four moves from card 1 to card 5. The three scrolls run side
    // by side and each adds its own -200, so the row ends at -800 from the start.
    for (int i = 0; i < 3; ++i) slots->GunSetup(1);  // scrolls that overlap add up
    Engine::RunFrames(30);
    EXPECT_EQ(slots->gunIndex, 5);
    EXPECT_NEAR(RowX(*slots) - start, -800, 1e-3f);
}

// The carousel has 11 positions although the shop has 13 slots. The previous arrow is hidden at
// position 1 and the next arrow at position 11. A further move outwards must leave the index, the
// arrows and the row as they are.
TEST_F(OlderShopTest, TheArrowsHideAtBothEndsAndTheRowStaysThere) {
    MakeSlotShop();
    struct Step {
        int  moves;  // GunSetup calls of +1 or -1
        int  index;
        bool prev, next;
    };
    // Each step goes on from where the one before it ended, so the order matters. From card 2,
    // eight moves lead to card 10 with the row at -1800, and one more leads to card 11 at -2000.
    const Step steps[] = {
        {+1, 2, true, true},  {+8, 10, true, true}, {+1, 11, true, false}, {+1, 11, true, false},
        {-1, 10, true, true}, {-8, 2, true, true},  {-1, 1, false, true},  {-1, 1, false, true},
    };
    for (const Step& s : steps) {
        // The calls follow each other without a frame between them, so up to eight scrolls overlap
        // and must still add up to whole cards.
        for (int i = 0; i < std::abs(s.moves); ++i) slots->GunSetup(s.moves > 0 ? 1 : -1);
        Engine::RunFrames(20);
        SCOPED_TRACE("at " + std::to_string(s.index));
        EXPECT_EQ(slots->gunIndex, s.index);
        EXPECT_EQ(Shown(slots->prevBtnGun), s.prev);
        EXPECT_EQ(Shown(slots->nextBtnGun), s.next);
        EXPECT_NEAR(RowX(*slots), -200.0f * static_cast<float>(s.index - 1), 0.01f);
    }
}

// Prices: gun slot i 50 + 10 i, the grenade 10, the armor's steps 70 and 90. Secondary mode.
TEST_F(OlderShopTest, BuyingGunsTheGrenadeAndTheArmorForMedals) {
    // A purchase takes two calls. UnlockGun compares the price with the medals and opens one of
    // two popups, and ConfirmPurchase compares them again before it takes anything. Slot 2 costs
    // 70, so 100 medals leave 30 and 69 are one too few.
    struct Case {
        const char*                              name;
        int                                      slot, medals, armorStep;
        const char*                              popup;  // after UnlockGun
        // Runs while the popup is open, between UnlockGun and ConfirmPurchase, so a case can
        // change the balance after the first check.
        std::function<void(ShopManager&)>        meanwhile;
        const char*                              popupAfter;  // after ConfirmPurchase
        int                                      medalsAfter;
        std::vector<std::pair<const char*, int>> keysAfter;
    };
    auto       none    = [](ShopManager&) {};
    // A gun that is bought is also equipped at once in the current mode, hence secWeapon 2 next to
    // weapon2. The grenade raises its count from 3 to 4 but never marks weapon11 as owned. The
    // armor stores its step instead of an owned flag: 100 less 70 leaves 30, and 100 less 90
    // leaves 10.
    const Case cases[] = {
        {"a gun",
         2,
         100,
         0,
         "buy",
         none,
         "",
         30,
         {{"weapon2", 1}, {"secWeapon", 2}, {"secWeaponGun", 5}, {"StatstotalMedals", 30}}},
        {"a gun, short", 2, 69, 0, "short", none, "short", 69, {{"weapon2", 0}}},
        {"the grenade", 11, 15, 0, "buy", none, "", 5, {{"Grenades", 4}, {"weapon11", 0}}},
        {"the armor's first step", 12, 100, 0, "buy", none, "", 30, {{"ArmorUpgrade", 1}}},
        {"the armor's second step", 12, 100, 1, "buy", none, "", 10, {{"ArmorUpgrade", 2}}},
        {"the armor at the top", 12, 100, 2, "", none, "", 100, {{"ArmorUpgrade", 2}}},
        {"medals spent since the popup",
         2,
         100,
         0,
         "buy",
         [](ShopManager&) { SetMedals(30); },
         "short",
         30,
         {{"weapon2", 0}}},
        {"the popup reopened without a check",
         2,
         100,
         0,
         "buy",
         [](ShopManager& shop) {
             // The popup is closed and opened again directly, past the price check in UnlockGun.
             // Only the check in ConfirmPurchase can then notice that 10 medals do not pay for a
             // gun of 70.
             shop.CancelPurchasePopup();
             SetMedals(10);
             shop.ShowConfirmPurchasePopup(0);
         },
         "short",
         10,
         {{"weapon2", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("ArmorUpgrade", c.armorStep);
        MakeSlotShop();
        SetMedals(c.medals);
        // Joins the names of the popups that are open. Were both open at once, the result would be
        // "buyshort", which matches no case.
        auto popups = [&] {
            return std::string(Shown(slots->ConfirmPurchasePopup) ? "buy" : "") +
                   (Shown(slots->notEnoughMedalsPopup) ? "short" : "");
        };
        slots->UnlockGun(c.slot);
        EXPECT_EQ(popups(), c.popup);
        // The question is set in every case, even when the short popup or no popup opens. Only
        // slot 12 has wording of its own.
        EXPECT_EQ(slots->purchaseText->text, c.slot == 12
                                                 ? "Are you sure you want to Upgrade the Armor?"
                                                 : "Are you sure you want to purchase this Item?");
        c.meanwhile(*slots);
        // This call is made even where no purchase was offered. With too few medals, or with the
        // armor at its top step, it must leave the medals and the keys untouched.
        slots->ConfirmPurchase();
        EXPECT_EQ(popups(), c.popupAfter);
        EXPECT_EQ(Medals(), c.medalsAfter);
        // The balance is checked at once, but the label is read after one more frame.
        Engine::Step();
        EXPECT_EQ(slots->toatlMedals->text, std::to_string(c.medalsAfter));
        for (const auto& [key, value] : c.keysAfter)
            EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        if (c.slot == 11) {
            EXPECT_EQ(slots->totalGrenades->text, std::to_string(PlayerPrefs::GetInt("Grenades")));
        }
        // One of the three armor pictures is shown, the one for the stored step. This is checked
        // after gun and grenade purchases too, which must not disturb it.
        const int step = PlayerPrefs::GetInt("ArmorUpgrade");
        EXPECT_EQ(Shown(slots->armorUp1), step == 0);
        EXPECT_EQ(Shown(slots->armorUp2), step == 1);
        EXPECT_EQ(Shown(slots->armorUp3), step == 2);
    }
}

TEST_F(OlderShopTest, TheBadgesFollowTheEquipMode) {
    // The keys make slots 0 to 2 owned, so their badges differ from those of the ten slots that
    // are still for sale.
    for (const char* key : {"weapon0", "weapon1", "weapon2"}) PlayerPrefs::SetInt(key, 1);
    MakeSlotShop();
    // Red is a colour the shop does not use here, so a part that still reads red has not been
    // touched. It shows that the third child of each selector is left alone, and that nothing is
    // recoloured before a mode is chosen.
    for (const auto& selector : {slots->selectPrimaryObj, slots->selectSecObj})
        for (int i = 0; i < 3; ++i) Child(selector, i)->GetComponent<Image>()->color = Color::red;
    // Gives one letter per child: r for untouched, w for white, g for the dimmed grey. Other
    // colours become '?', so an unexpected one fails the comparison and stays visible in the
    // message.
    auto colours = [](const Ref<GameObject>& selector) {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            const Color c = Child(selector, i)->GetComponent<Image>()->color;
            s += c == Color::red                      ? 'r'
                 : c == Color(1, 1, 1, 1)             ? 'w'
                 : c == Color(0.35f, 0.35f, 0.35f, 1) ? 'g'
                                                      : '?';
        }
        return s;
    };
    struct Step {
        const char*           name;
        std::function<void()> run;
        const char*           badges;
        const char*           primary;  // selector colours
        const char*           secondary;
    };
    // The steps build on each other. The E sits on the slot equipped in the current mode: slot 0
    // in secondary mode, slot 1 in primary mode. Choosing a mode twice changes nothing, and
    // equipping leaves the selector colours alone. When slot 5, which is not owned, is equipped,
    // its badge stays $ and no slot shows an E.
    const Step steps[] = {
        {"secondary mode at the start", [] {}, "Eoo$$$$$$$$$$", "rrr", "rrr"},
        {"primary mode", [&] { slots->SelectPrimary(); }, "oEo$$$$$$$$$$", "wwr", "ggr"},
        {"primary mode again", [&] { slots->SelectPrimary(); }, "oEo$$$$$$$$$$", "wwr", "ggr"},
        {"secondary mode", [&] { slots->SelectSecondary(); }, "Eoo$$$$$$$$$$", "ggr", "wwr"},
        {"a third gun as secondary", [&] { slots->EquipGun(2); }, "ooE$$$$$$$$$$", "ggr", "wwr"},
        {"a gun not owned as secondary", [&] { slots->EquipGun(5); }, "ooo$$$$$$$$$$", "ggr",
         "wwr"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(Badges(), s.badges);
        EXPECT_EQ(colours(slots->selectPrimaryObj), s.primary);
        EXPECT_EQ(colours(slots->selectSecObj), s.secondary);
    }
}

// Equipping ignores ownership; every equip stores the slots, the guns and every slot's key.
TEST_F(OlderShopTest, EquippingSwapsThePairAndStoresTheGuns) {
    MakeSlotShop();  // Mp5 (slot 1) primary, M1911 (slot 0) secondary
    // The expected state is given twice, as guns and as slots, because the shop stores both and
    // they must agree.
    struct Step {
        const char* name;
        bool        primaryMode;
        int         slot;
        Gun         primary;
        int         primarySlot;
        Gun         secondary;
        int         secondarySlot;
    };
    // Each step starts from the pair the previous one left. The slots run from 1/0 to 0/1, 4/1,
    // 1/4 and 1/10, primary first. Choosing the gun of the other hand swaps the two, so the same
    // gun is never in both. Slot 13 is one past the last slot, 12, and leaves the pair unchanged.
    const Step steps[] = {
        {"M1911 as primary: the old primary becomes the secondary", true, 0, Gun::M1911, 0,
         Gun::Mp5, 1},
        {"M4 as primary", true, 4, Gun::M4, 4, Gun::Mp5, 1},
        {"the primary as secondary: the old secondary becomes the primary", false, 4, Gun::Mp5, 1,
         Gun::M4, 4},
        {"the last gun as secondary", false, 10, Gun::Mp5, 1, Gun::Sniper_2, 10},
        {"no such slot", false, 13, Gun::Mp5, 1, Gun::Sniper_2, 10},
    };
    const auto& game = GameState::GetInstance();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The mode must be set before EquipGun, because it decides which of the two hands receives
        // the gun.
        if (s.primaryMode)
            slots->SelectPrimary();
        else
            slots->SelectSecondary();
        slots->EquipGun(s.slot);
        EXPECT_EQ(game.primaryWeapon, s.primary);
        EXPECT_EQ(game.secondaryWeapon, s.secondary);
        // These two keys hold slot numbers, while the two with the Gun suffix hold the numeric
        // value of the enum.
        EXPECT_EQ(PlayerPrefs::GetInt("primaryWeapon"), s.primarySlot);
        EXPECT_EQ(PlayerPrefs::GetInt("secWeapon"), s.secondarySlot);
        EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(s.primary));
        EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(s.secondary));
        // The picture is looked up by slot and not by gun, so after a swap both selectors must
        // change their sprites.
        EXPECT_EQ(Child(slots->selectPrimaryObj, 0)->GetComponent<Image>()->sprite.name,
                  "Guns/" + std::to_string(s.primarySlot));
        EXPECT_EQ(Child(slots->selectSecObj, 0)->GetComponent<Image>()->sprite.name,
                  "Guns/" + std::to_string(s.secondarySlot));
        // Only the presence of the keys is tested, since slots that are not owned are stored as
        // well.
        for (int i = 0; i < 13; ++i)
            EXPECT_TRUE(PlayerPrefs::HasKey("weapon" + std::to_string(i))) << i;
    }
}

TEST_F(OlderShopTest, TheSlotShopStartsFromTheStoredKeys) {
    struct Case {
        const char* name;
        int         armorStep;
        const char* armorLabel;
        int         armorPrice;  // of slot 12 after the start
    };
    // The price of slot 12 depends on the stored step: 70 for the first upgrade, 90 for the second
    // and 0 once there is nothing left to buy.
    const Case cases[] = {{"armor at step 0", 0, "Upgrade 70", 70},
                          {"armor at step 1", 1, "Upgrade 90", 90},
                          {"armor upgraded", 2, "Upgraded", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("ArmorUpgrade", c.armorStep);
        // The capture has to exist before the shop is built, since the messages are written during
        // its start.
        LogCapture log;
        MakeSlotShop();
        EXPECT_TRUE(log.Contains("Shop Manager"));
        EXPECT_TRUE(log.Contains("GameState.GetInstance.primaryWeapon Mp5"));
        EXPECT_TRUE(log.Contains("GameState.GetInstance.secondaryWeapon M1911"));
        EXPECT_EQ(PriceLabel(0), "Buy 50");
        EXPECT_EQ(PriceLabel(10), "Buy 150");
        EXPECT_EQ(PriceLabel(11), "Buy 10");
        EXPECT_EQ(PriceLabel(12), c.armorLabel);
        EXPECT_EQ(slots->weaponPrice[12], c.armorPrice);
        // No slot is owned in this store, so every badge reads $, even those of the two guns that
        // are in hand.
        EXPECT_EQ(Badges(), "$$$$$$$$$$$$$");
        EXPECT_FALSE(Shown(slots->ConfirmPurchasePopup));
        // 7 medals and 3 grenades are not the first-run amounts of 300 and 1, so this start has
        // not seeded the store.
        EXPECT_EQ(slots->toatlMedals->text, "7");
        EXPECT_EQ(slots->totalGrenades->text, "3");
        EXPECT_EQ(ShopManager::Instance(), slots);
    }
    {
        // Slot 3 becomes the primary and slot 5 the secondary. The shop ends up in primary mode,
        // so the E is on slot 3, while slot 5 shows the plain badge of an owned gun.
        SCOPED_TRACE("after the walk-through's shop part the stored slots are equipped again");
        Restart();
        PlayerPrefs::SetInt("ShopTut", 1);
        PlayerPrefs::SetInt("primaryWeapon", 3);
        PlayerPrefs::SetInt("secWeapon", 5);
        PlayerPrefs::SetInt("weapon3", 1);
        PlayerPrefs::SetInt("weapon5", 1);
        MakeSlotShop();
        EXPECT_EQ(GameState::GetInstance().primaryWeapon, Gun::Shotgun);
        EXPECT_EQ(GameState::GetInstance().secondaryWeapon, Gun::Sniper);
        EXPECT_TRUE(slots->selectPrimary);
        EXPECT_EQ(Badges(), "$$$E$o$$$$$$$");
    }
}

// The slot shop seeds a store that no statistics manager has seeded yet, and only once.
TEST_F(OlderShopTest, TheSlotShopSeedsTheFirstRunOnce) {
    // Without this key the store counts as new. The shop then writes its starting amounts and
    // stores the key itself, which keeps the second start below from seeding again.
    PlayerPrefs::DeleteKey("firstTimeLoaded");
    MakeSlotShop();
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), 300);
    EXPECT_EQ(Medals(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("firstTimeLoaded"), 1);

    // Both amounts differ from the seeds, so a second seeding would show as 1 grenade and 300
    // medals.
    PlayerPrefs::SetInt("Grenades", 5);
    SetMedals(20);
    Engine::Reset();  // the next run, on the same store
    stats = Make<GameStatisticsManager>("Managers");
    MakeSlotShop();
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 5);
    EXPECT_EQ(Medals(), 20);
}

}  // namespace
