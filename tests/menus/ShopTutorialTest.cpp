// The first-run walk-through of the shop, from the main menu of a fresh install to the reload of
// "Menu 1", and the restarts it can meet.

#include <functional>

#include "tests/menus/ShopFixture.h"

namespace {

using State = ShopManagerNew::TutorialState;
using Gun   = GameState::AllGuns;

// Whether exactly the arrow of the state shows (none for a state without one).
bool OnlyItsArrowShows(const ShopManagerNew& shop) {
    // The list is indexed by the number of the state.
    const auto&           arrows = shop.tutorialStateArrows;
    // A state past the end of the list has no arrow. Its own arrow is then null, and the loop
    // below accepts only hidden ones.
    const size_t          s      = static_cast<size_t>(shop.tutorialState);
    const Ref<GameObject> own    = s < arrows.size() ? arrows[s] : nullptr;
    // Empty places in the list are skipped. For the rest, being active must agree with being the
    // state's own arrow, so both a missing arrow and a stray one fail.
    for (const auto& arrow : arrows)
        if (arrow && arrow->activeSelf() != (arrow == own)) return false;
    return true;
}

// Plays the whole walk-through in one go, mixing the right actions with wrong ones that must
// neither move it on nor cost anything.
TEST_F(ShopTest, TheFirstRunWalkThroughFromTheMenu) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    OpenMenu();
    ASSERT_EQ(shop->tutorialState, State::not_started);
    // Enough for both guns: 200 for the first leaves 150, and 100 for the second leaves 50.
    ASSERT_EQ(Cash(), 350);
    LogCapture log;
    ASSERT_TRUE(Press(GameObject::Find("MenuCanvas/MainPanel/Shop")));
    Engine::Step();
    EXPECT_TRUE(Shown(shop->shopPanelObj));
    EXPECT_TRUE(log.Contains("STEP: 1, shop_opened"));
    EXPECT_FALSE(Shown(shop->firstPreviewObjects[0]));
    EXPECT_TRUE(Shown(shop->firstPreviewObjectsToShow[0]));
    EXPECT_TRUE(shop->tutorialStateAnimators[0]->enabled()) << "gun cell 0 is highlighted";
    EXPECT_EQ(shop->tutorialStateAnimators[0], Cell(0)->gunImage->GetComponent<Animator>());

    // One action of the player and what must hold right after it.
    struct Step {
        const char*           name;
        std::function<void()> act;
        State                 after;
        const char*           funnel;  // "" when no step is reported
        int                   cash;
        int                   preview;  // selectedWeaponIndex
    };
    // The order matters, as each entry goes on from the state the one before left. Wrong taps,
    // browsing, leaving and the ad offer change nothing. The armor may be looked at, which moves
    // the preview to 13, but pressing buy there pays nothing and brings the preview back to gun 0.
    const Step steps[] = {
        {"tap gun cell 2", [&] { TapCell(2); }, State::shop_opened, "", 350, 0},
        {"browse on", [&] { Press(GameObject::Find("NextButton")); }, State::shop_opened, "", 350,
         0},
        {"leave", [&] { gui->BackFromWeapons(); }, State::shop_opened, "", 350, 0},
        {"buy before a tap", [&] { shop->ConfirmPurchasePopup(); }, State::shop_opened, "", 350, 0},
        {"tap gun cell 0", [&] { TapCell(0); }, State::primary_selected,
         "STEP: 2, primary_selected", 350, 0},
        {"tap gun cell 1", [&] { TapCell(1); }, State::primary_selected, "", 350, 0},
        {"preview the armor", [&] { TapArmor(); }, State::primary_selected, "", 350, 13},
        {"buy on the armor", [&] { PressBuy(); }, State::primary_selected, "", 350, 0},
        {"ad offer", [&] { shop->ShowRewardedAdIfAvailable(); }, State::primary_selected, "", 350,
         0},
        {"buy", [&] { PressBuy(); }, State::primary_confirmed, "STEP: 3, primary_confirmed", 150,
         0},
        {"tap gun cell 0 again", [&] { TapCell(0); }, State::primary_confirmed, "", 150, 0},
        {"browse back", [&] { Press(GameObject::Find("PreviousButton")); },
         State::primary_confirmed, "", 150, 0},
        {"tap gun cell 1", [&] { TapCell(1); }, State::secondary_selected,
         "STEP: 4, secondary_selected", 150, 1},
        {"leave again", [&] { gui->BackFromWeapons(); }, State::secondary_selected, "", 150, 1},
        {"buy the second", [&] { PressBuy(); }, State::shop_closed, "STEP: 5, secondary_confirmed",
         50, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Cleared before each action, so that the count of steps below belongs to this action
        // alone and a repeated report is noticed.
        log.Clear();
        s.act();
        EXPECT_EQ(shop->tutorialState, s.after);
        if (*s.funnel) {
            EXPECT_TRUE(log.Contains(s.funnel));
        }
        // A refused action must report no step, and an accepted one exactly one.
        EXPECT_EQ(log.Count("STEP:"), *s.funnel ? 1 : 0);
        EXPECT_EQ(Cash(), s.cash);
        EXPECT_EQ(shop->selectedWeaponIndex, s.preview);
        EXPECT_EQ(Popup(), "") << "both purchases are paid at once";
        // The shop stays open throughout, also after the two attempts to leave and after the last
        // purchase.
        EXPECT_TRUE(Shown(shop->shopPanelObj));
        EXPECT_TRUE(OnlyItsArrowShows(*shop));
        if (s.after == State::primary_confirmed) {
            // The first gun bought goes to the secondary slot, despite the name of the state. The
            // primary slot is kept for the second gun.
            EXPECT_EQ(GameState::GetInstance().secondaryWeapon, Gun::Mp5) << "gun cell 0";
            EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), 4);
        }
    }
    const auto& game = GameState::GetInstance();
    EXPECT_EQ(game.primaryWeapon, Gun::M1911) << "gun cell 1";
    EXPECT_EQ(game.secondaryWeapon, Gun::Mp5) << "gun cell 0";
    EXPECT_FALSE(game.isInTutorial);
    // Everything the next start depends on has to be stored by now, because the reload builds the
    // menu anew from these keys.
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, int>>{{"primaryWeaponGun", 2},
                                                  {"secWeaponGun", 4},
                                                  {"ShopTutorial", 1},
                                                  {"TrainingDone", 1},
                                                  {"WeaponPurchasedMp5", 1},
                                                  {"WeaponPurchasedM1911", 1},
                                                  {"WeaponLevelMp5", 1},
                                                  {"StatstotalCash", 50}})
        EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
    // The log was last cleared before the second purchase, so the line comes from that action.
    EXPECT_TRUE(log.Contains("<color=green>AAAA</color>"));
    // The load is only requested at this point. It is carried out in the frames stepped below.
    EXPECT_EQ(SceneManager::PendingLoad(), "Menu 1");

    // The reloaded menu starts past the walk-through and the training.
    const Ref<GUIManager> before = gui;
    Engine::Step();
    Engine::Step();
    ASSERT_TRUE(GUIManager::instance);
    EXPECT_NE(GUIManager::instance.get(), before.get());
    // Fetched from the new manager, since the test's own shop still refers to the old menu.
    Ref<ShopManagerNew> reloaded = GUIManager::instance->GetComponent<ShopManagerNew>();
    EXPECT_EQ(reloaded->tutorialState, State::shop_closed);
    EXPECT_EQ(reloaded->scrollItems[0]->selectionText->text, "Secondary");
    EXPECT_EQ(reloaded->scrollItems[1]->selectionText->text, "Primary");
    EXPECT_FALSE(Shown(reloaded->scrollItems[1]->lockImage));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1") << "no training mission";
}

// The state lives in memory only: a restart rebuilds it from the stored progress.
TEST_F(ShopTest, RestartsOfTheWalkThrough) {
    // Entering shop_closed from shop_closed, as a menu start past the training does.
    PlayerPrefs::SetInt("TrainingDone", 1);
    OpenMenu();
    EXPECT_EQ(shop->tutorialState, State::shop_closed);
    // A finished training implies a finished shop walk-through, so starting the menu stores that
    // flag as well.
    EXPECT_EQ(PlayerPrefs::GetInt("ShopTutorial"), 1);
    EXPECT_EQ(SceneManager::PendingLoad(), "");
    // Ending the walk-through again must not ask for a reload; a menu that did so at each start
    // would load itself over and over.
    shop->UpdateTutorialStateTo(State::shop_closed);
    EXPECT_EQ(SceneManager::PendingLoad(), "");
}

// Left after its first purchase, the walk-through starts again with the first gun no longer
// owned and its price spent; the balance cannot pay it again, so the walk-through ends there
// and the shop can be left. Bought later, the gun's level goes on from 1.
TEST_F(ShopTest, AWalkThroughLeftAfterItsFirstPurchase) {
    OpenShop(true);
    TapCell(0);
    PressBuy();
    ASSERT_EQ(shop->tutorialState, State::primary_confirmed);
    Engine::Reset();  // the player quits; the store stays
    OpenMenu();
    ASSERT_EQ(shop->tutorialState, State::not_started);
    // Only the ownership is taken back. The level of 1 stays, which is why the later purchase ends
    // at 2.
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponPurchasedMp5"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponLevelMp5"), 1);
    EXPECT_EQ(Cash(), 150);
    gui->showWeapons();
    TapCell(0);
    // Created after the tap, so the count of steps below covers only the press on buy.
    LogCapture log;
    PressBuy();
    // The 150 left cannot pay 200. Staying in the walk-through would lock the player in, because
    // the shop cannot be left before it ends.
    EXPECT_EQ(shop->tutorialState, State::shop_closed);
    EXPECT_EQ(Popup(), "short");
    EXPECT_EQ(Cash(), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("ShopTutorial"), 1);
    // Unlike the full walk-through, this way out leaves the training undone and asks for no
    // reload.
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingDone"), 0);
    EXPECT_EQ(SceneManager::PendingLoad(), "");
    EXPECT_EQ(log.Count("STEP:"), 0);
    Press(Child(shop->notEnoughMedals, "Close"));
    gui->BackFromWeapons();
    EXPECT_FALSE(Shown(shop->shopPanelObj)) << "the shop can be left";

    // Raises 150 to 200, exactly the price, so the purchase below leaves 0.
    GameStatisticsManager::instance->IncrementCash(50);
    gui->showWeapons();
    Engine::Step();
    TapCell(0);
    ASSERT_TRUE(PressBuy());
    // With the walk-through over, a purchase needs its confirmation again, whereas the first one
    // was paid at once.
    ASSERT_TRUE(Press(Child(shop->confirmPurchase, "Confirm")));
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponPurchasedMp5"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponLevelMp5"), 2);
    EXPECT_EQ(Cash(), 0);
}

}  // namespace
