// The older medal card shop: the row built from the catalogue and the stored keys, paying for a
// card, the legendary lock, equipping with swaps, the armor upgrade, the steps it sends to the
// first-run tutorial, and broken scene data.

#include <functional>

#include "tests/menus/OlderShopFixture.h"

namespace {

using GunType = GunInterface::GunType;

// The tutorial steps the shop sent, as "1,4".
std::string Steps(const LogCapture& log) {
    // Only lines that begin with this prefix count, since rfind with position 0 matches at the
    // start or not at all. What follows the prefix is kept as text, so two sent steps 1 and 4 give
    // "1,4" and a log without steps gives "".
    const std::string prefix = "ClickCheck: tutorial step ";
    std::string       s;
    for (const auto& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0)
            s += (s.empty() ? "" : ",") + line.text.substr(prefix.size());
    return s;
}

// Names the open popups without a separator, so "" proves that both are closed and "buyshort"
// would show both open at once.
std::string Popups(const ClickCheck& shop) {
    std::string s;
    if (shop.confirmPurchase->activeSelf()) s += "buy";
    if (shop.notEnoughMedals->activeSelf()) s += "short";
    return s;
}

TEST_F(OlderShopTest, TheRowIsBuiltFromTheCatalogueAndTheStoredKeys) {
    PlayerPrefs::SetInt("TutorialComplete", 1);
    PlayerPrefs::SetInt("ShopTutorial", 1);  // no card is dimmed for the tutorial
    PlayerPrefs::SetInt("weapon1", 1);
    PlayerPrefs::SetInt("weapon11", 1);
    // The store holds the Gun value, not the card index: 4 is read back below as Gun::Mp5, while
    // its picture is "Guns/1". A test that wrote the card number here would equip another gun.
    PlayerPrefs::SetInt("primaryWeaponGun", 4);  // Mp5: card 1
    // 0 stands for an empty slot and is read back as Gun::Unarmed, which leaves the secondary
    // image off.
    PlayerPrefs::SetInt("secWeaponGun", 0);
    SetMedals(17);
    MakeCardShop();

    // Indexed by card number. "Sniper Rifle" stands at both 5 and 7, so a name alone does not
    // identify a card; the loop also compares the gun index, the picture and the price.
    const char* names[] = {"M1911",         "MP-5",    "AK-47",        "Shotgun", "M4",
                           "Sniper Rifle",  "Uzi CO2", "Sniper Rifle", "SWAT",    "FNP-90",
                           "DSR 50 Sniper", "Grenade", "Armor"};
    ASSERT_EQ(card->ScrollContent->transform()->childCount(), 13);
    // 13 cards at a tenth of the anchor width each come to 1.3; the tolerance absorbs the float
    // rounding.
    EXPECT_NEAR(card->contentRect->anchorMax.x, 1.3f, 1e-5f);
    for (int n = 0; n < 13; ++n) {
        SCOPED_TRACE(names[n]);
        // An assert rather than an expect, because the lines below dereference the card and a
        // missing one has to end the test here.
        ASSERT_TRUE(Card(n));
        EXPECT_EQ(Child(card->ScrollContent, n), Card(n)->gameObject());
        EXPECT_EQ(static_cast<int>(Card(n)->thisGun), n);
        EXPECT_EQ(Card(n)->GunPriceText->text, "Cost " + std::to_string(kPrices[n]));
        EXPECT_EQ(Card(n)->GunPreview->sprite.name, "Guns/" + std::to_string(n));
        EXPECT_EQ(Desc(n).Name, names[n]);
        EXPECT_EQ(Desc(n).Price, kPrices[n]);
        // The accuracy differs for each card, 0.25 for card 5 for example, so a description filled
        // from a neighbouring catalogue entry would fail here.
        EXPECT_FLOAT_EQ(Desc(n).Accuracy, 0.05f * static_cast<float>(n));
        // The two cards whose "weapon" keys were stored above; the purchased and notPurchased
        // marks must be exact opposites for every card.
        const bool owned = n == 1 || n == 11;
        EXPECT_EQ(Desc(n).Purchased, owned);
        EXPECT_EQ(Shown(Card(n)->purchased), owned);
        EXPECT_EQ(Shown(Card(n)->notPurchased), !owned);
    }
    // Card 0 in the preview, the stats panel open.
    EXPECT_EQ(card->selectedWeapon, Card(0));
    EXPECT_EQ(card->previewText->text, "M1911");
    EXPECT_EQ(card->previewImage->sprite.name, "Guns/0");
    EXPECT_FLOAT_EQ(card->damage->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(card->range->fillAmount(), 0.25f);
    // Card 0 has no stored "weapon0", so the buy button is offered and, further down, both equip
    // buttons stay hidden.
    EXPECT_TRUE(BuyShown());
    EXPECT_TRUE(Shown(card->StatsPanel));
    EXPECT_FALSE(Shown(card->StatsArmor));
    EXPECT_FALSE(Shown(card->legendaryLock));
    EXPECT_FALSE(Shown(card->primarySelect) || Shown(card->secondarySelect));
    // The equipped guns from the store: a primary, no secondary.
    const auto& game = GameState::GetInstance();
    EXPECT_EQ(game.primaryWeapon, Gun::Mp5);
    EXPECT_EQ(game.secondaryWeapon, Gun::Unarmed);
    EXPECT_TRUE(card->primaryImage->enabled());
    EXPECT_EQ(card->primaryImage->sprite.name, "Guns/1");
    EXPECT_FALSE(card->secondaryImage->enabled());
    // A card's own button previews it.
    ASSERT_TRUE(Card(3)->GetComponent<Button>()->Press());
    EXPECT_EQ(card->selectedWeapon, Card(3));
    EXPECT_EQ(card->previewText->text, "Shotgun");
    // The cards feed the tutorial; the labels follow the balances every frame.
    ASSERT_EQ(tutorial->AllWeapons.size(), 13u);
    EXPECT_EQ(tutorial->AllWeapons[5], Card(5)->GetComponent<CanvasGroup>());
    // Both balances change after the shop is built, so the labels can show 2 and 9 only if the
    // next frame reads them again. The 17 medals set at the start must be gone from the label.
    PlayerPrefs::SetInt("HasArmor", 2);
    stats->totalMedals = 9;
    Engine::Step();
    EXPECT_EQ(card->medalLabel->text, "9");
    EXPECT_EQ(card->grenadeLabel->text, "3");
    EXPECT_EQ(card->armorLabel->text, "2");
}

// Each case taps one card, runs its actions in order and then compares the popups, the balance in
// memory and in the store, the stored keys and the card's marks.
TEST_F(OlderShopTest, PayingForACardChecksTheBalance) {
    enum Action { Confirm, Purchase, ForceBuy };
    struct Case {
        const char*                              name;
        int                                      card, medals;
        std::vector<Action>                      actions;
        const char*                              popups;  // after the actions
        int                                      medalsAfter;
        // Lists keys that must stay unchanged as well as those that change: a grenade raises
        // "Grenades" to 4 but must leave "weapon11" at 0.
        std::vector<std::pair<const char*, int>> keysAfter;
        bool                                     owned;
    };
    // Card 0 costs 25: 20 medals are short, 30 leave 5. Asking for the popup takes nothing yet,
    // and a direct purchase without enough medals changes nothing and opens no popup. The armor at
    // 30 medals shows that an exact balance is enough. A force buy works with 0 medals and leaves
    // the balance at 0 rather than negative, but it does nothing for a gun already owned or for
    // the grenade.
    const Case cases[] = {
        {"short for the popup", 0, 20, {Confirm}, "short", 20, {{"weapon0", 0}}, false},
        {"short for the purchase", 0, 20, {Purchase}, "", 20, {{"weapon0", 0}}, false},
        {"enough for the popup", 0, 30, {Confirm}, "buy", 30, {{"weapon0", 0}}, false},
        {"bought", 0, 30, {Confirm, Purchase}, "", 5, {{"weapon0", 1}}, true},
        {"a grenade", 11, 15, {Purchase}, "", 5, {{"Grenades", 4}, {"weapon11", 0}}, false},
        {"an armor", 12, 30, {Purchase}, "", 0, {{"HasArmor", 2}, {"weapon12", 0}}, false},
        {"force buy", 1, 80, {ForceBuy}, "", 0, {{"weapon1", 1}}, true},
        {"force buy with no medals", 1, 0, {ForceBuy}, "", 0, {{"weapon1", 1}}, true},
        {"force buy of an owned gun", 2, 80, {ForceBuy}, "", 80, {{"weapon2", 1}}, true},
        {"force buy of the grenade", 11, 80, {ForceBuy}, "", 80, {{"Grenades", 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Purchases are written to the store, so without a restart a gun bought in one case would
        // already be owned in the next.
        Restart();
        PlayerPrefs::SetInt("TutorialComplete", 1);
        // Gives the case "force buy of an owned gun" its gun; the other cases do not touch card 2.
        PlayerPrefs::SetInt("weapon2", 1);
        MakeCardShop();
        SetMedals(c.medals);
        // Purchase and the force buy take no card argument. They act on the selected card, so the
        // tap has to come first.
        Tap(c.card);
        for (Action a : c.actions) {
            if (a == Confirm) card->ConfirmPurchasePopup(true);
            if (a == Purchase) card->Purchase();
            if (a == ForceBuy) card->ForceBuySelectedWeapon();
        }
        EXPECT_EQ(Popups(*card), c.popups);
        EXPECT_EQ(Medals(), c.medalsAfter);
        // The stored total is compared too, so a purchase that changed the balance in memory alone
        // would fail.
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), c.medalsAfter);
        for (const auto& [key, value] : c.keysAfter)
            EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        EXPECT_EQ(Desc(c.card).Purchased, c.owned);
        // Cards 11 and 12 are counted goods that can be bought again. They are not marked as
        // owned, so the checks of the mark and the buy button cover the guns alone.
        if (c.card < 11) {
            EXPECT_EQ(Shown(Card(c.card)->purchased), c.owned);
            EXPECT_EQ(BuyShown(), !c.owned);
        }
        if (c.card == 12) {
            EXPECT_TRUE(Shown(card->StatsArmor));
            EXPECT_FALSE(Shown(card->StatsPanel));
        }
    }
}

TEST_F(OlderShopTest, TheLastTwoGunsWaitForTheWholeStory) {
    struct Case {
        const char*      name;
        // Tapped in order, with the result checked after the last one.
        std::vector<int> taps;
        int              missionsCompleted;
        bool             lock, buy;
    };
    // The lock opens at exactly 36 completed missions, and 35 still holds it. The last case taps
    // the locked card 9 and then card 2 with no missions done: the lock must vanish again and the
    // buy button return, or it would stay over a gun that is free to buy.
    const Case cases[] = {
        {"FNP-90 at 35 missions", {9}, 35, true, false},
        {"DSR 50 at 35 missions", {10}, 35, true, false},
        {"FNP-90 at 36 missions", {9}, 36, false, true},
        {"DSR 50 at 36 missions", {10}, 36, false, true},
        {"another gun after the FNP-90", {9, 2}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("TutorialComplete", 1);
        PlayerPrefs::SetInt("MissionsCompleted", c.missionsCompleted);
        MakeCardShop();
        for (int n : c.taps) Tap(n);
        EXPECT_EQ(Shown(card->legendaryLock), c.lock);
        EXPECT_EQ(BuyShown(), c.buy);
    }
}

// One sequence of equips over owned cards M1911, MP-5, AK-47 and the grenade; nothing equipped
// at the start.
TEST_F(OlderShopTest, EquippingSwapsGunsAndPicturesAndFillsAnEmptySecondary) {
    for (const char* key : {"weapon0", "weapon1", "weapon2", "weapon11"})
        PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("TrainingDone", 1);  // the shop tutorial still sends its steps
    MakeCardShop();
    // The first rows of the table rely on two empty slots; with a gun already equipped, the "1,3"
    // of the first step would not follow.
    ASSERT_FALSE(card->primaryImage->enabled());
    ASSERT_FALSE(card->secondaryImage->enabled());
    struct Step {
        const char*            name;
        int                    card;
        bool                   primary;
        Gun                    primaryGun, secondaryGun;
        const char*            primaryPicture;
        const char*            secondaryPicture;  // "" while the secondary image is off
        ClickCheck::clickState state;
        const char*            steps;
    };
    using S            = ClickCheck::clickState;
    // Each row starts from the pair the row before it left, so the order matters. Tapping M1911
    // sends 1 and tapping MP-5 sends 4. The first primary adds 3, and a gun moving into the empty
    // secondary adds 6, while a swap of two filled slots adds nothing. AK-47 as secondary pushes
    // M1911 out of the pair. The last two rows leave guns, pictures and state as they were, though
    // the grenade is owned.
    const Step steps[] = {
        {"M1911 as primary", 0, true, Gun::M1911, Gun::Unarmed, "Guns/0", "", S::casePrimary,
         "1,3"},
        {"MP-5 as primary: M1911 moves to the empty secondary", 1, true, Gun::Mp5, Gun::M1911,
         "Guns/1", "Guns/0", S::casePrimary, "4,6"},
        {"the secondary as primary swaps", 0, true, Gun::M1911, Gun::Mp5, "Guns/0", "Guns/1",
         S::casePrimary, "1"},
        {"the primary as secondary swaps back", 0, false, Gun::Mp5, Gun::M1911, "Guns/1", "Guns/0",
         S::caseSecondary, "1,6"},
        {"AK-47 as secondary", 2, false, Gun::Mp5, Gun::AK47, "Guns/1", "Guns/2", S::caseSecondary,
         "6"},
        {"a gun not owned", 3, true, Gun::Mp5, Gun::AK47, "Guns/1", "Guns/2", S::caseSecondary, ""},
        {"the grenade card", 11, true, Gun::Mp5, Gun::AK47, "Guns/1", "Guns/2", S::caseSecondary,
         ""},
    };
    const auto& game = GameState::GetInstance();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Opened before the tap, because the tap itself can send a step, and renewed for each row
        // so that earlier steps are not counted again.
        LogCapture log;
        Tap(s.card);
        if (s.primary)
            card->SelectPrimary();
        else
            card->SelectSecondary();
        EXPECT_EQ(game.primaryWeapon, s.primaryGun);
        EXPECT_EQ(game.secondaryWeapon, s.secondaryGun);
        // The pair must reach the store with every step, as the numeric Gun values that the shop
        // reads at its next start.
        EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(s.primaryGun));
        EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(s.secondaryGun));
        EXPECT_TRUE(card->primaryImage->enabled());
        EXPECT_EQ(card->primaryImage->sprite.name, s.primaryPicture);
        // The first character is 0 just for the empty string, which marks a row whose secondary
        // image is off. Its sprite is then left unchecked.
        EXPECT_EQ(card->secondaryImage->enabled(), *s.secondaryPicture != 0);
        if (*s.secondaryPicture) {
            EXPECT_EQ(card->secondaryImage->sprite.name, s.secondaryPicture);
        }
        EXPECT_EQ(card->state, s.state);
        EXPECT_EQ(Steps(log), s.steps);
    }
}

TEST_F(OlderShopTest, TheArmorIsUpgradedInTwoPaidSteps) {
    PlayerPrefs::SetInt("TutorialComplete", 1);
    MakeCardShop();
    SetMedals(100);
    // One tap serves the whole table, since the armor card stays selected between the upgrades.
    Tap(12);
    struct Step {
        const char* name;
        bool        upgrade;  // else the tap alone
        int         step, medals;
        const char* label;
        float       bar;
        bool        done;  // green, no medal icon, the button off
    };
    // The medals run 100 - 40 = 60 and 60 - 60 = 0, so the second upgrade also shows that an exact
    // balance is enough. The bar fills by thirds and starts at one third before anything is paid.
    const Step steps[] = {
        {"the armor card", false, 0, 100, "Upgrade 40", 0.33f, false},
        {"first upgrade", true, 1, 60, "Upgrade 60", 0.67f, false},
        {"second upgrade", true, 2, 0, "Upgraded", 1, true},
        {"nothing past the top", true, 2, 0, "Upgraded", 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.upgrade) card->UpgradeArmor();
        EXPECT_EQ(PlayerPrefs::GetInt("ArmorUpgrade"), s.step);
        EXPECT_EQ(Medals(), s.medals);
        EXPECT_EQ(card->armorUpgradePrice->text, s.label);
        EXPECT_FLOAT_EQ(card->upgrade->fillAmount(), s.bar);
        EXPECT_TRUE(Shown(card->StatsArmor));
        EXPECT_FALSE(Shown(card->StatsPanel));
        EXPECT_EQ(card->armorUpgradeButton->GetComponent<Image>()->sprite.name,
                  s.done ? "UI/Green" : "UI/Blue");
        EXPECT_EQ(Shown(card->armorMedalIcon), !s.done);
        EXPECT_EQ(card->armorUpgradeButton->interactable, !s.done);
        // In the last row the balance is 0 and the armor is complete. The shortage popup must stay
        // closed there, so the top step has to be recognised before the medals are compared.
        EXPECT_EQ(Popups(*card), "");
    }
}

TEST_F(OlderShopTest, AnArmorUpgradeNeedsTheArmorCardAndTheMedals) {
    struct Case {
        const char*      name;
        int              tapped, stored, medals;
        std::vector<int> prices;
        int              stepAfter, medalsAfter;
        const char*      popups;
    };
    // 39 medals are one short of the first price and open the popup; the other three cases end
    // silently. Step 1 with the single price {40} would read index 1 past the end, and step -1
    // would read before the start. Both stored values are left as they are, and no medals are
    // taken.
    const Case cases[] = {
        {"short", 12, 0, 39, {40, 60}, 0, 39, "short"},
        {"another card in the preview", 0, 0, 100, {40, 60}, 0, 100, ""},
        {"no price for the step", 12, 1, 100, {40}, 1, 100, ""},
        {"a stored step below 0", 12, -1, 100, {40, 60}, -1, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("TutorialComplete", 1);
        PlayerPrefs::SetInt("ArmorUpgrade", c.stored);
        MakeCardShop();
        // Replaced before the tap and the upgrade, so both see the case's own price list.
        card->ArmorUpgradePrices = c.prices;
        SetMedals(c.medals);
        Tap(c.tapped);
        card->UpgradeArmor();
        EXPECT_EQ(PlayerPrefs::GetInt("ArmorUpgrade"), c.stepAfter);
        EXPECT_EQ(Medals(), c.medalsAfter);
        EXPECT_EQ(Popups(*card), c.popups);
    }
}

// The same events with the shop part of the tutorial open and done: only the move of the primary
// into the empty secondary slot is sent after it.
TEST_F(OlderShopTest, TutorialStepsFollowTheShopEventsUntilTheShopPartIsDone) {
    struct Event {
        const char*           name;
        // The lambdas reach the shop through the fixture when they run, so the same table also
        // works on the shop rebuilt for the second pass.
        std::function<void()> run;
        const char*           open;  // steps while "ShopTutorial" is 0
        const char*           done;  // and once it is 1
    };
    // The events share one shop and build on each other: both guns are bought before they are
    // equipped, because a gun not owned cannot be. In the last event M1911 already sits in the
    // secondary slot, and choosing it again still sends 6 while the shop part is open.
    const Event events[] = {
        {"tap M1911", [&] { Tap(0); }, "1", ""},
        {"tap MP-5", [&] { Tap(1); }, "4", ""},
        {"tap AK-47", [&] { Tap(2); }, "", ""},
        {"buy M1911", [&] { Tap(0), card->Purchase(); }, "1,2", ""},
        {"force buy MP-5", [&] { Tap(1), card->ForceBuySelectedWeapon(); }, "4,5", ""},
        {"M1911 as the first primary", [&] { Tap(0), card->SelectPrimary(); }, "1,3", ""},
        {"MP-5 as primary moves M1911", [&] { Tap(1), card->SelectPrimary(); }, "4,6", "6"},
        {"M1911 as secondary", [&] { Tap(0), card->SelectSecondary(); }, "1,6", ""},
    };
    // A restart begins each pass, so purchases and equipped guns of the first do not change the
    // steps of the second.
    for (int done : {0, 1}) {
        Restart();
        PlayerPrefs::SetInt("TrainingDone", 1);
        PlayerPrefs::SetInt("ShopTutorial", done);
        MakeCardShop();
        SetMedals(100);
        if (!done) {  // the first card is lit for the tutorial's first shop step
            EXPECT_EQ(tutorial->AllWeapons[0]->alpha(), 1);
            EXPECT_TRUE(tutorial->AllWeapons[0]->interactable);
            EXPECT_FALSE(tutorial->AllWeapons[1]->interactable);
        }
        for (const Event& e : events) {
            LogCapture log;
            e.run();
            EXPECT_EQ(Steps(log), done ? e.done : e.open) << e.name << ", ShopTutorial " << done;
        }
    }
}

TEST_F(OlderShopTest, BrokenSceneDataIsLoggedAndSkipped) {
    {
        SCOPED_TRACE("a catalogue without the armor");
        PlayerPrefs::SetInt("TutorialComplete", 1);
        // Captures from before the shop is built, because the message about the missing card is
        // logged while the row is made.
        LogCapture log;
        // 12 entries cover cards 0 to 11, so the card at index 12, the armor, is the one without
        // data. The rest of the row must still be built.
        MakeCardShop(12);
        EXPECT_EQ(card->ScrollContent->transform()->childCount(), 12);
        EXPECT_FALSE(Card(12));
        EXPECT_EQ(tutorial->AllWeapons.size(), 12u);
        EXPECT_TRUE(log.Contains("card 12 has no template or catalogue entry"));
    }
    {
        SCOPED_TRACE("an equipped gun outside the guns");
        Restart();
        PlayerPrefs::SetInt("TutorialComplete", 1);
        // 99 matches no gun. It must fall back to Gun::Unarmed with a logged message instead of
        // being cast into the enum unchecked.
        PlayerPrefs::SetInt("primaryWeaponGun", 99);
        LogCapture log;
        MakeCardShop();
        EXPECT_EQ(GameState::GetInstance().primaryWeapon, Gun::Unarmed);
        EXPECT_TRUE(log.Contains("\"primaryWeaponGun\" holds 99"));
        EXPECT_EQ(card->primaryImage->sprite.name, "Guns/0");  // card 0 for a gun without one
    }
    {
        SCOPED_TRACE("no row");
        Restart();
        menu = Make("Menu");
        // Added by hand instead of through MakeCardShop, so that ScrollContent stays unset.
        card = menu->AddComponent<ClickCheck>();
        LogCapture log;
        Engine::Step();
        EXPECT_TRUE(log.Contains("no ScrollContent"));
        EXPECT_FALSE(card->selectedWeapon);
        // With no row there is no selected card. These three handlers must return without
        // dereferencing it, and the single error counted below shows that they add none of their
        // own.
        card->Purchase();
        card->SelectPrimary();
        card->UpgradeArmor();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

// Every button handler clicks, once, except the two that only close or only equip.
TEST_F(OlderShopTest, TheCardShopsButtonsClick) {
    struct Case {
        const char*                      name;
        std::function<void(ClickCheck&)> press;
        int                              clicks;
    };
    // The cases run in order on one shop. Card 2 stays selected after the first, and the force buy
    // makes it owned whatever the balance, so the last two cases have a gun to equip. The armor
    // upgrade is pressed with a gun selected: it changes nothing but must still click.
    const Case cases[] = {
        {"a card", [](ClickCheck& s) { s.Click(s.Card(2)); }, 1},
        {"the buy button", [](ClickCheck& s) { s.ConfirmPurchasePopup(true); }, 1},
        {"the popup's cancel", [](ClickCheck& s) { s.VanishConfirmPurchase(); }, 1},
        {"the shortage popup's close", [](ClickCheck& s) { s.vanishNotEnough(); }, 0},
        {"the popup's confirm", [](ClickCheck& s) { s.Purchase(); }, 1},
        {"the force buy", [](ClickCheck& s) { s.ForceBuySelectedWeapon(); }, 1},
        {"the armor upgrade", [](ClickCheck& s) { s.UpgradeArmor(); }, 1},
        {"primary, through the store of the pair", [](ClickCheck& s) { s.SelectPrimary(); }, 1},
        {"secondary, likewise", [](ClickCheck& s) { s.SelectSecondary(); }, 1},
    };
    PlayerPrefs::SetInt("soundfx", 1);
    PlayerPrefs::SetInt("TutorialComplete", 1);
    PlayerPrefs::SetInt("weapon0", 1);
    MakeMenuManager();
    MakeCardShop();
    for (const Case& c : cases) {
        // Clicks accumulate over the table, so each case is judged by the difference it makes.
        const int before = Clicks();
        c.press(*card);
        EXPECT_EQ(Clicks() - before, c.clicks) << c.name;
    }
}

}  // namespace
