// The boot splash and its variant, and the removal of a mission's leftover fade in the menu.

#include "menus/MenuController.h"
#include "menus/ShowVideo.h"
#include "tests/menus/MenuFixture.h"

namespace {

// The two runs bracket the delay: after about 2.95 s the splash is still active, and 0.1 s later
// the menu has replaced it. The GUI manager exists by then, which shows that the menu scene really
// came up.
TEST_F(MenuTest, TheSplashAsksForTheMenuAfterThreeSeconds) {
    ASSERT_TRUE(Engine::Boot("SplashScene"));
    Engine::Step();
    ASSERT_TRUE(GameStatisticsManager::instance) << "the splash starts the persistent managers";
    RunFor(2.95f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "SplashScene");
    RunFor(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
    EXPECT_TRUE(GUIManager::instance);
}

// In the second pass both panel fields stay empty. The boot object must cope with that and still
// load the menu, and the logo stays visible because nothing refers to it.
TEST_F(MenuTest, TheVideoVariantShowsItsPanelsAndLoadsTheMenuAfterASecond) {
    for (bool panels : {true, false}) {
        SCOPED_TRACE(panels);
        Restart();
        Ref<ShowVideo>  boot   = GameObject::Create("Boot")->AddComponent<ShowVideo>();
        Ref<GameObject> logo   = GameObject::Create("Logo");
        Ref<GameObject> loader = GameObject::Create("Loader");
        if (panels) {
            boot->logoPanel   = logo;
            boot->loaderPanel = loader;
        }
        Engine::Step();
        EXPECT_EQ(logo->activeSelf(), !panels);
        RunFor(0.95f);
        // Just before the second is over no load may have been asked for. The next frame of 0.05 s
        // completes the second.
        EXPECT_TRUE(SceneManager::PendingLoad().empty());
        Engine::Step(0.05f);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
    }
}

TEST_F(MenuTest, TheMenuRemovesALeftoverFade) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    Ref<GameObject> fade = GameObject::Create("FadeIn");
    fade->tag            = "fadein";
    // The object has to survive the scene load, as a mission's fade does. Otherwise the load
    // itself would remove it and the test would prove nothing about the menu.
    DontDestroyOnLoad(fade);
    OpenMenu();
    // A reference to a destroyed object tests as false. It still compares equal to the
    // controller's own reference, which shows that the controller had found this very object.
    EXPECT_FALSE(fade);
    Ref<MenuController> controller = FindObjectOfType<MenuController>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->fadein, fade);

    ASSERT_TRUE(Engine::Boot("Menu 1"));  // a menu load without one
    Engine::Step();
    EXPECT_FALSE(FindObjectOfType<MenuController>()->fadein);
}

// Back from a mission the menu opens the mission canvas of the stored chapter at once and runs
// the map switch a second later.
TEST_F(MenuTest, BackFromAMissionTheMenuReopensTheMissionCanvas) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    PlayerPrefs::SetInt("TutorialComplete", 1);
    PlayerPrefs::SetInt("MissionsCompleted", 23);
    PlayerPrefs::SetInt("lastSelectedChapter", 1);
    PlayerPrefs::SetInt("rewardsHeroic1", 3);
    // The flag is a one-time request. The menu clears it when it opens the canvas, so a later menu
    // start is not sent there again.
    GameState::GetInstance().openMissionScreen = true;
    OpenMenu();
    EXPECT_FALSE(GameState::GetInstance().openMissionScreen);
    EXPECT_TRUE(Shown(gui->mapGui));
    EXPECT_FALSE(Shown(gui->mainGui));
    EXPECT_TRUE(levels->chapterSelected);
    EXPECT_EQ(levels->selectedChapter, 1);
    EXPECT_TRUE(gui->IsInvoking("ShowMapGui"));
    // The stars stay empty until the pending ShowMapGui call has run. After 1.05 s the three
    // stored stars fill the image to 0.99.
    EXPECT_FLOAT_EQ(Row(0, 0)->starsImage->fillAmount(), 0);
    RunFor(1.05f);
    EXPECT_FALSE(gui->IsInvoking("ShowMapGui"));
    EXPECT_FLOAT_EQ(Row(0, 0)->starsImage->fillAmount(), 0.99f);
    EXPECT_TRUE(Shown(gui->mapGui));
}

}  // namespace
