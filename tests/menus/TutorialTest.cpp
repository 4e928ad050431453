// The first-run highlights of the main menu: the four starts the stored progress leads to, the
// end at the first opening of the map, and the gun-cell steps of the older shop.

#include "engine/anim/Animator.h"
#include "menus/ShopManagerNew.h"
#include "menus/Tutorial.h"
#include "tests/menus/MenuFixture.h"

namespace {

using ShopState = ShopManagerNew::TutorialState;
using Mission   = GameState::AllMissions;

// Which main-menu items are lit: "1" at full opacity and interactable with its animation on,
// "." dimmed to the tutorial's fade and not interactable, "-" normal (full, interactable, still).
// Once the menu scene has gone only the groups' own fields are read (a lit item counts as "1").
std::string Items(const Tutorial& t) {
    std::string s;
    for (const auto& item : t.MainMenuItems) {
        const bool animated = !item || item->GetComponent<Animator>()->GetBool("Animate");
        if (item->interactable && item->alpha() == 1)
            s += animated ? '1' : '-';
        else if (!item->interactable && std::abs(item->alpha() - t.fade) < 1e-6)
            s += '.';
        else
            s += '?';
    }
    return s;
}

TEST_F(MenuTest, TheStoredProgressChoosesTheFirstRunStart) {
    struct Case {
        const char* name;
        int         shopTutorial, trainingDone, tutorialComplete;
        std::string items;
        bool        inTutorial;
        ShopState   shop;
        const char* loads;  // "" for none
    };
    const Case cases[] = {
        {"fresh install", 0, 0, 0, ".1...", true, ShopState::not_started, ""},
        {"shop done, training not", 1, 0, 0, "....1", true, ShopState::shop_closed, "MissionIntro"},
        {"training done", 1, 1, 0, "1....", true, ShopState::shop_closed, ""},
        {"training done without the shop key", 0, 1, 0, "1....", true, ShopState::shop_closed, ""},
        {"tutorial complete", 0, 0, 1, "-----", false, ShopState::shop_closed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("ShopTutorial", c.shopTutorial);
        PlayerPrefs::SetInt("TrainingDone", c.trainingDone);
        PlayerPrefs::SetInt("TutorialComplete", c.tutorialComplete);
        PlayerPrefs::SetInt("WeaponPurchasedMp5", 1);
        PlayerPrefs::SetInt("WeaponPurchasedM4_2", 1);
        PlayerPrefs::SetInt("WeaponPurchasedM1911S", 1);
        PlayerPrefs::SetInt("primaryWeaponGun", 6);
        OpenMenu();
        EXPECT_EQ(Items(*tutorial), c.items);
        EXPECT_EQ(GameState::GetInstance().isInTutorial, c.inTutorial);
        EXPECT_EQ(shop->tutorialState, c.shop);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), *c.loads ? c.loads : "Menu 1");
        const bool fresh = c.items == ".1...";
        EXPECT_EQ(PlayerPrefs::GetInt("WeaponPurchasedMp5"), fresh ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), fresh ? 0 : 6);
        EXPECT_EQ(PlayerPrefs::GetInt("WeaponPurchasedM4_2"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("WeaponPurchasedM1911S"), 1);
        if (*c.loads) {
            EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_Tutorial);
        }
    }
}

// An interrupted walk-through: the training runs at once through "MissionIntro"; once it has
// stored "TrainingDone" the next menu start lights the way to the missions.
TEST_F(MenuTest, ShopDoneWithoutTrainingRunsTheTrainingThenLightsTheMissions) {
    PlayerPrefs::SetInt("ShopTutorial", 1);
    OpenMenu();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MissionIntro");
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_Tutorial);
    PlayerPrefs::SetInt("TrainingDone", 1);  // what the training's exit stores
    GameState::GetInstance().isInTutorial = false;
    ASSERT_TRUE(Engine::Boot("Menu 1"));
    Engine::Step();
    EXPECT_EQ(Items(*GUIManager::instance->GetComponent<Tutorial>()), "1....");
}

TEST_F(MenuTest, TheFirstOpeningOfTheMapEndsTheTutorial) {
    PlayerPrefs::SetInt("ShopTutorial", 1);
    PlayerPrefs::SetInt("TrainingDone", 1);
    OpenMenu();
    LogCapture log;
    gui->ShowMapGui();
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialComplete"), 1);
    EXPECT_EQ(Items(*tutorial), "-----");
    EXPECT_FALSE(GameState::GetInstance().isInTutorial);
    EXPECT_TRUE(log.Contains("STEP: 9, select_missions"));
    log.Clear();
    gui->ShowMapGui();
    EXPECT_FALSE(log.Contains("select_missions"));
}

TEST_F(MenuTest, GunCellStepsOfTheOlderShop) {
    PlayerPrefs::SetInt("TutorialComplete", 1);
    OpenMenu();
    tutorial->AllWeapons.clear();
    for (int i = 0; i < 3; ++i)
        tutorial->AllWeapons.push_back(GameObject::Create("Cell")->AddComponent<CanvasGroup>());
    auto cells = [&] {
        std::string s;
        for (const auto& cell : tutorial->AllWeapons)
            s += cell->interactable && cell->alpha() == 1 ? 'o' : '.';
        return s;
    };
    const std::pair<int, const char*> steps[] = {{0, "o.."}, {3, ".o."}, {4, ".o."},
                                                 {6, "..."}, {7, "ooo"}, {1, "ooo"}};
    for (const auto& [step, expected] : steps) {
        tutorial->ClickedInShop(step);
        EXPECT_EQ(cells(), expected) << step;
    }
}

}  // namespace
