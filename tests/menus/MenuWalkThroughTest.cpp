// The older menu walk-through: its start per stored progress, the three one-shot shop events
// and the drawing-order exchanges of each, the developer key, and the training entry.

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "tests/menus/OlderShopFixture.h"

namespace {

using Mission = GameState::AllMissions;

// Drives the older menu's walk-through in a slot shop and compares what it shows with expected
// tables. The tests prepare PlayerPrefs where the case needs it, build the shop with
// MakeSlotShop(true), then run frames, press a key or call the walk-through's own methods. Order()
// renders a parent's children as a string of letters, so an exchange in drawing order reads as
// letters changing places. A key must be stored before the step that reads it: before MakeSlotShop
// for the start state, before the frames for a shop event.
TEST_F(OlderShopTest, TheWalkThroughStartsFromTheStoredProgress) {
    struct Case {
        const char* name;
        int         shopTut, trainingDone, tutorialComplete;
        const char* menuOrder;
        bool        fade, next, images, shopFades;
    };
    const Case cases[] = {
        {"the shop steps ahead", 0, 0, 0, "FTSM", true, false, false, true},
        {"the shop done, the training not", 1, 0, 0, "FSTM", true, true, true, true},
        {"the training done", 1, 1, 0, "FTMS", true, true, true, true},
        {"everything done", 1, 1, 1, "FSTM", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("ShopTut", c.shopTut);
        PlayerPrefs::SetInt("TrainingDone", c.trainingDone);
        PlayerPrefs::SetInt("TutorialComplete", c.tutorialComplete);
        PlayerPrefs::SetInt("Grenades", 0);  // no shop event
        // Set to true so that the false expected below has to come from the walk-through's start
        // and not from a default value.
        GameState::GetInstance().isInTutorial = true;
        MakeSlotShop(true);
        EXPECT_EQ(walk->ShopManager, slots);
        EXPECT_FALSE(GameState::GetInstance().isInTutorial);
        EXPECT_EQ(Order(menuItems), c.menuOrder);
        EXPECT_EQ(Shown(walk->fade), c.fade);
        EXPECT_EQ(Shown(walk->nextTrans), c.next);
        EXPECT_EQ(walk->primaryImage->enabled(), c.images);
        EXPECT_EQ(walk->secondaryImage->enabled(), c.images);
        EXPECT_EQ(Shown(walk->fade1), c.shopFades);
        EXPECT_EQ(Shown(walk->fade2), c.shopFades);
        // The same in every row: with no grenades stored the start leaves the shop items in their
        // first order, whatever the progress.
        EXPECT_EQ(Order(shopItems), "FgpmPS......f");
    }
}

// A fresh install: the statistics manager's seeding leaves 3 grenades, so the grenade step
// comes on the first frame; buying the pistol and the rifle in the slot shop brings the others.
TEST_F(OlderShopTest, TheShopEventsFireOnceEachAsTheirKeysChange) {
    MakeSlotShop(true);
    // The first row of the table depends on this count, so the test stops here if the seeding gave
    // another one.
    ASSERT_EQ(PlayerPrefs::GetInt("Grenades"), 3);
    Ref<Animator> back = walk->backButton->GetComponent<Animator>();
    struct Step {
        const char* name;
        const char* key;  // set to 1 before the frames; none for ""
        const char* shopOrder;
        const char* menuOrder;
        bool        primaryImage, secondaryImage, fade1, animate, shopDone;
        Gun         primary, secondary;
    };
    // The rows build on each other without a restart, so their order matters. The rifle row, for
    // example, starts from "FPmSgp......f": P and S change places, and f moves from place 12 to
    // place 11, which gives "FSmPgp.....f.". The last row repeats the rifle's values, because
    // changing the grenade count again must not replay an exchange.
    const Step steps[] = {
        {"the grenade, on the first frame", "", "FpgPmS......f", "FTSM", false, false, true, false,
         false, Gun::Mp5, Gun::M1911},
        {"the pistol", "weapon0", "FPmSgp......f", "FTSM", true, false, true, false, false,
         Gun::Mp5, Gun::M1911},
        {"the rifle", "weapon1", "FSmPgp.....f.", "FSTM", true, true, false, true, true, Gun::M1911,
         Gun::Mp5},
        {"nothing more", "Grenades", "FSmPgp.....f.", "FSTM", true, true, false, true, true,
         Gun::M1911, Gun::Mp5},
    };
    // A reference to the live singleton, so the checks in the loop see the weapons as they are
    // after each step.
    const auto& game = GameState::GetInstance();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (*s.key) PlayerPrefs::SetInt(s.key, 1);
        Engine::RunFrames(3);
        EXPECT_EQ(Order(shopItems), s.shopOrder);
        EXPECT_EQ(Order(menuItems), s.menuOrder);
        EXPECT_EQ(walk->primaryImage->enabled(), s.primaryImage);
        EXPECT_EQ(walk->secondaryImage->enabled(), s.secondaryImage);
        EXPECT_EQ(Shown(walk->fade1), s.fade1);
        EXPECT_EQ(back->GetBool("Animate"), s.animate);
        EXPECT_EQ(walk->shopDone, s.shopDone);
        EXPECT_EQ(game.primaryWeapon, s.primary);
        EXPECT_EQ(game.secondaryWeapon, s.secondary);
        if (*s.key) {  // stored by the slot shop's equip
            EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(s.secondary));
        }
    }
    EXPECT_EQ(walk->eventNumber, 2);
    // The shop events alone leave the next item hidden; ShopTutorialDone is what shows it, once
    // "ShopTut" is stored.
    EXPECT_FALSE(Shown(walk->nextTrans));
}

TEST_F(OlderShopTest, TheDeveloperKeyAppliesTheNextMenuEvent) {
    PlayerPrefs::SetInt("ShopTut", 1);
    MakeSlotShop(true);
    ASSERT_EQ(Order(menuItems), "FSTM");
    struct Step {
        int         eventNumber;
        const char* order;
        bool        fade;
    };
    // One press per row, each starting from the order the last one left. From "FSTM", event 2
    // exchanges S and T, event 3 exchanges S and M, and event 4 exchanges T and S and hides the
    // fade. Event 5 still raises the number but changes nothing on screen.
    const Step steps[] = {
        {2, "FTSM", true}, {3, "FTMS", true}, {4, "FSMT", false}, {5, "FSMT", false}};
    for (const Step& s : steps) {
        InputInjector::Press(KeyCode::P);
        Engine::RunFrames(2);
        EXPECT_EQ(walk->eventNumber, s.eventNumber);
        EXPECT_EQ(Order(menuItems), s.order) << s.eventNumber;
        EXPECT_EQ(Shown(walk->fade), s.fade) << s.eventNumber;
    }
}

TEST_F(OlderShopTest, TheShopAndTutorialEndsShowTheirItems) {
    MakeSlotShop(true);  // the shop steps ahead: the next item hidden
    ASSERT_FALSE(Shown(walk->nextTrans));
    PlayerPrefs::SetInt("ShopTut", 1);
    walk->ShopTutorialDone();
    EXPECT_TRUE(Shown(walk->nextTrans));
    Engine::Step();
    EXPECT_TRUE(Shown(walk->fade1));  // until the tutorial is complete
    PlayerPrefs::SetInt("TutorialComplete", 1);
    walk->TutorialCompleted();
    EXPECT_EQ(Order(menuItems), "FSTM");
    EXPECT_FALSE(Shown(walk->fade));
    EXPECT_TRUE(walk->primaryImage->enabled() && walk->secondaryImage->enabled());
    // The shop's two fades are checked after another frame, while the menu order and the menu fade
    // are already right when TutorialCompleted returns.
    Engine::Step();
    EXPECT_FALSE(Shown(walk->fade1));
    EXPECT_FALSE(Shown(walk->fade2));
}

TEST_F(OlderShopTest, TheTrainingEntryLoadsTheTutorialSceneWithMissionZero) {
    PlayerPrefs::SetInt("soundfx", 1);
    MakeSlotShop(true);
    // Clicks are compared with a count taken after the shop is built, so sounds from the set-up
    // don't matter.
    const int  clicks = Clicks();
    LogCapture log;
    walk->RunTutorial();
    const auto& game = GameState::GetInstance();
    EXPECT_EQ(game.currentMission, Mission::k_Tutorial);
    EXPECT_TRUE(game.isInTutorial);
    EXPECT_EQ(Clicks(), clicks + 1);
    // The text has to match the logged spelling letter for letter.
    EXPECT_TRUE(log.Contains("Tutoiral manager"));
    // The load is only requested at this point; the active scene changes in the next engine step.
    EXPECT_EQ(SceneManager::PendingLoad(), "Tutorial");
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Tutorial");
}

TEST_F(OlderShopTest, MissingWalkThroughItemsAndPlacesAreLoggedAndSkipped) {
    MakeSlotShop(true);
    ASSERT_EQ(Order(shopItems), "FpgPmS......f");  // the grenade step
    // Removing the child at place 6 six times takes out the six dots, since the later children
    // move down each time. Seven children remain, at places 0 to 6, so place 11 no longer exists.
    for (int i = 0; i < 6; ++i) DestroyImmediate(Child(shopItems, 6));
    // Leaves one item of an exchange unset, to show that the other exchanges of the same events
    // still run.
    walk->mp5 = nullptr;
    LogCapture log;
    walk->UpdateShopEvent(3);
    walk->UpdateShopEvent(4);
    EXPECT_TRUE(log.Contains("an item to exchange is not set; skipped"));
    EXPECT_TRUE(log.Contains("no item or no place 11 to move it to; skipped"));
    EXPECT_EQ(Order(shopItems), "FSpPgmf");
    EXPECT_EQ(Order(menuItems), "FSTM");
    EXPECT_TRUE(walk->shopDone);
}

}  // namespace
