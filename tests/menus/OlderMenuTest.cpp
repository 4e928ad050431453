// The older template main menu: its first frame, map and gun browsing at both ends, the locked
// map's look, the settings panel closing and the rewarded-unlock messages. Operations are called
// by name, as its controls and the delayed message button call them.

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "menus/CompaignAnimations.h"
#include "menus/MenuController1.h"
#include "menus/TextureController.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// Stands in for a rewarded-ads object that answers the unlock messages.
class UnlockAdsProbe : public Behaviour {
    COMPONENT(UnlockAdsProbe, Behaviour)
  public:
    // Counts per message, so a test can tell both which one arrived and how often.
    int  maps = 0, guns = 0;
    void showAdMobIntertitialMap() { ++maps; }
    void showAdMobIntertitialGun() { ++guns; }
};
// Registers the two methods by name, so that a message sent by name can reach them. The strings
// must keep this exact spelling, or the counters would stay at 0.
REGISTER_COMPONENT(UnlockAdsProbe) {
    type.Method("showAdMobIntertitialMap", &UnlockAdsProbe::showAdMobIntertitialMap)
        .Method("showAdMobIntertitialGun", &UnlockAdsProbe::showAdMobIntertitialGun);
}

// Builds the older main menu with numbered dummy objects in its lists and plain ones for its
// buttons and screens, so a test can read the result from which objects are active. Open() fills
// the fields while the menu is inactive, wakes it and runs its first frame; after that the tests
// change keys or indices and call operations by name. What a test wants the first frame to read
// must be stored before Open(), and a lock must be cleared after it, because that frame unlocks
// the maps and guns.
class OlderMenuTest : public WidgetTest {
  protected:
    // The menu with its displays, panels and buttons (all shown at first, as in the editor);
    // it wakes, and its first frame runs.
    void Open(int maps = 8, int levels = 8, int guns = 19, int gunParts = 2) {
        // Inactive until the fields below are set, since the menu would otherwise wake with empty
        // lists.
        Ref<GameObject> go = Inactive("MenuController");
        menu               = go->AddComponent<MenuController1>();
        auto list          = [](const char* what, int n) {
            std::vector<Ref<GameObject>> objects;
            for (int i = 0; i < n; ++i)
                objects.push_back(GameObject::Create(what + std::to_string(i)));
            return objects;
        };
        menu->Maps         = list("Map", maps);
        menu->Levels       = list("Levels", levels);
        menu->waponsList   = list("Gun", guns);
        menu->gunpannelGui = list("GunPanel", gunParts);
        for (auto* field :
             {&menu->levelGui, &menu->mainGui, &menu->mapGui, &menu->nextButton, &menu->prevButton,
              &menu->selectButton, &menu->lockButton, &menu->watchButton, &menu->selectGun,
              &menu->lockGUn, &menu->watchVidGun})
            *field = GameObject::Create("Part");
        Ref<GameObject> settings                                      = Inactive("SettingsPanel");
        settings->AddComponent<Animator>()->runtimeAnimatorController = "SettingPanel";
        settingsPanel       = settings->AddComponent<SettingAnimationLoader>();
        menu->Settingobject = settings;
        // The settings panel wakes before the menu, so its animator is ready when the menu's first
        // frame runs.
        settings->SetActive(true);
        go->SetActive(true);
        Engine::Step();
    }

    // A message finds an operation by its registered name, so the odd spellings used in the tests
    // have to stay as they are.
    void Call(const char* operation) { menu->gameObject()->SendMessage(operation); }

    // Which of a list is shown, as a string of 0 and 1.
    static std::string Looks(const std::vector<Ref<GameObject>>& list) {
        std::string s;
        for (const auto& o : list) s += o->activeSelf() ? '1' : '0';
        return s;
    }
    // The string Looks() gives when one object of n is shown: OneShown(8, 3) is "00010000". A
    // negative index means none is shown.
    static std::string OneShown(int n, int shown) {
        std::string s(static_cast<size_t>(n), '0');
        if (shown >= 0) s[static_cast<size_t>(shown)] = '1';
        return s;
    }

    bool SettingsPlays(const char* state) const {
        return settingsPanel->anim->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    Ref<MenuController1>        menu;
    Ref<SettingAnimationLoader> settingsPanel;
};

// Stored values the first frame must overwrite are set first: a locked map, a locked gun, a
// campaign count of 40 that comes down to 16, and a halved time scale that returns to 1. The
// stored map is kept, and an absent one is stored as 0.
TEST_F(OlderMenuTest, TheFirstFrameUnlocksEveryMapAndGunAndOpensTheStoredMap) {
    struct Case {
        const char* name;
        int         storedMap;  // -1: "currentMap" absent
        int         map;
    } cases[] = {{"no stored map", -1, 0}, {"map 5", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty preferences in memory; otherwise the "currentMap" stored by
        // the first case would still be there for later ones.
        Engine::Reset();
        PlayerPrefs::UseMemory();
        if (c.storedMap >= 0) PlayerPrefs::SetInt("currentMap", c.storedMap);
        PlayerPrefs::SetInt("level4Unlock", 0);
        PlayerPrefs::SetInt("gun20Unlock", 0);
        PlayerPrefs::SetInt("campaign2Completed", 40);
        Time::SetTimeScale(0.5f);
        Open();
        // The keys count from 1 while mapIndex counts from 0, so map index 3 belongs to
        // "level4Unlock". The check starts at 2, the first map that has a key here.
        for (int m = 2; m <= 8; ++m)
            EXPECT_EQ(PlayerPrefs::GetInt("level" + std::to_string(m) + "Unlock"), 1) << m;
        for (int g = 1; g <= 20; ++g)
            EXPECT_EQ(PlayerPrefs::GetInt("gun" + std::to_string(g) + "Unlock"), 1) << g;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(PlayerPrefs::GetInt("campaign" + std::to_string(k) + "Completed"), 16) << k;
        // Needed beside the next check: reading an absent key also gives 0, so the value alone
        // wouldn't prove that it was stored.
        EXPECT_TRUE(PlayerPrefs::HasKey("currentMap"));
        EXPECT_EQ(PlayerPrefs::GetInt("currentMap"), c.map);
        EXPECT_EQ(menu->mapIndex, c.map);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Looks(menu->Levels), OneShown(8, -1)) << "panels hidden until 1 s later";
        EXPECT_FALSE(menu->levelGui->activeSelf());
        EXPECT_TRUE(menu->Maps[static_cast<size_t>(c.map)]->activeSelf());
        EXPECT_TRUE(menu->selectButton->activeSelf());
        EXPECT_FALSE(menu->lockButton->activeSelf());
        EXPECT_TRUE(menu->selectGun->activeSelf());
        EXPECT_FALSE(menu->watchVidGun->activeSelf());
        // Just past the one second after which the level panel opens.
        RunFor(1.05f);
        EXPECT_TRUE(menu->levelGui->activeSelf());
        EXPECT_EQ(Looks(menu->Levels), OneShown(8, c.map));
    }
}

// The two ends differ. Next hides its button on reaching map 7, while Back keeps the previous
// button when it reaches map 0 and hides it at the next call there. At either end the index stays
// put and the map remains shown.
TEST_F(OlderMenuTest, MapBrowsingStopsAtBothEnds) {
    struct Case {
        const char* name;
        int         from;
        const char* op;
        int         to;
        bool        nextBefore, prevBefore;  // the buttons shown before it
        bool        next, prev;              // and after it
    } cases[] = {
        {"next at the last map", 7, "nextMap", 7, true, false, false, true},
        {"next onto the last map", 6, "nextMap", 7, true, false, false, true},
        {"next from the first", 0, "nextMap", 1, true, false, true, true},
        {"back at the first map", 0, "BackMap", 0, false, true, true, false},
        {"back onto the first keeps the previous button", 1, "BackMap", 0, false, true, true, true},
        {"back from the last", 7, "BackMap", 6, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::SetInt("currentMap", c.from);
        Open();
        // The dummies are made active, so the starting state is set by hand: one map shown, as
        // after normal browsing.
        for (size_t m = 0; m < menu->Maps.size(); ++m)
            menu->Maps[m]->SetActive(static_cast<int>(m) == c.from);
        // Chosen to differ from the expected result where the operation should change a button, so
        // that doing nothing fails the row.
        menu->nextButton->SetActive(c.nextBefore);
        menu->prevButton->SetActive(c.prevBefore);
        Call(c.op);
        EXPECT_EQ(menu->mapIndex, c.to);
        EXPECT_EQ(Looks(menu->Maps), OneShown(8, c.to));
        EXPECT_EQ(menu->nextButton->activeSelf(), c.next);
        EXPECT_EQ(menu->prevButton->activeSelf(), c.prev);
    }
}

// Guns have indices 0 to 18 and keys from 1, so moving from index 4 to 5 looks at "gun6Unlock".
// With that key cleared, index 5 shows the lock and going back to index 4 shows the select button
// again.
TEST_F(OlderMenuTest, GunBrowsingStopsAtBothEndsAndShowsTheLock) {
    struct Case {
        const char* name;
        int         from;
        const char* op;
        int         to;
        int         clearedGun;  // its "gun<N>Unlock" cleared after the first frame; 0 none
        bool        locked;      // lock and watch buttons shown, select hidden
    } cases[] = {
        {"next at the last gun", 18, "NextFunction", 18, 0, false},
        {"back at the first gun", 0, "BackFunction", 0, 0, false},
        {"next onto a locked gun", 4, "NextFunction", 5, 6, true},
        {"back onto an open gun", 5, "BackFunction", 4, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Open();
        menu->gunIndex = c.from;
        for (size_t g = 0; g < menu->waponsList.size(); ++g)
            menu->waponsList[g]->SetActive(static_cast<int>(g) == c.from);
        // After Open(), because the first frame sets the gun keys to 1 and would undo an earlier
        // 0.
        if (c.clearedGun) PlayerPrefs::SetInt("gun" + std::to_string(c.clearedGun) + "Unlock", 0);
        Call(c.op);
        EXPECT_EQ(menu->gunIndex, c.to);
        EXPECT_EQ(Looks(menu->waponsList), OneShown(19, c.to));
        EXPECT_EQ(menu->lockGUn->activeSelf(), c.locked);
        EXPECT_EQ(menu->watchVidGun->activeSelf(), c.locked);
        EXPECT_EQ(menu->selectGun->activeSelf(), !c.locked);
    }
    // Uses the menu left by the last case. The stored selection counts from 1 like the keys, so
    // index 4 is saved as 5.
    menu->gunIndex = 4;
    Call("SelectedGun");
    EXPECT_EQ(PlayerPrefs::GetInt("selectedGun"), 5);
}

TEST_F(OlderMenuTest, AClearedMapKeyOpensTheFirstPanelAndShowsTheLockUntilTheReward) {
    PlayerPrefs::SetInt("currentMap", 3);
    Open();
    // Map index 3 is locked through key 4. The buttons follow when UnlockMaps reads the key again.
    PlayerPrefs::SetInt("level4Unlock", 0);
    Call("UnlockMaps");
    EXPECT_FALSE(menu->selectButton->activeSelf());
    EXPECT_TRUE(menu->lockButton->activeSelf());
    EXPECT_TRUE(menu->watchButton->activeSelf());
    RunFor(1.05f);  // the panel opens 1 s after the first frame
    // The stored map is locked by the time the panel opens, so panel 0 appears in place of panel
    // 3.
    EXPECT_EQ(Looks(menu->Levels), OneShown(8, 0));

    // The reward sets the key and brings the select button back by itself; the panel follows when
    // the level screen is hidden and shown again.
    Call("UnlokMapReward");
    EXPECT_EQ(PlayerPrefs::GetInt("level4Unlock"), 1);
    EXPECT_TRUE(menu->selectButton->activeSelf());
    EXPECT_FALSE(menu->lockButton->activeSelf());
    Call("HideLevel");
    Call("ShowGamePlay");
    EXPECT_EQ(Looks(menu->Levels), OneShown(8, 3));
}

// The settings panel slides out just when the view is 2, the value the Settings button sets. The
// screens themselves switch the same way in both cases, with the main screen hidden while the map
// or weapon screen is open.
TEST_F(OlderMenuTest, TheScreenSwitchesCloseAnOpenSettingsPanel) {
    struct Case {
        int  texturestate;
        bool slidesOut;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texturestate);
        Engine::Reset();
        Open();
        // Static and shared with the Play and Settings buttons, so it is set here directly, after
        // the menu has opened.
        TextureController::texturestate = c.texturestate;
        Call("ShowMapGui");
        Engine::Step();
        EXPECT_TRUE(menu->mapGui->activeSelf());
        EXPECT_FALSE(menu->mainGui->activeSelf());
        EXPECT_EQ(SettingsPlays("SettingOutGoingnimation"), c.slidesOut);
        Call("HideMapGui");
        EXPECT_FALSE(menu->mapGui->activeSelf());
        EXPECT_TRUE(menu->mainGui->activeSelf());
        Call("showWeapons");
        EXPECT_EQ(Looks(menu->gunpannelGui), "11");
        EXPECT_FALSE(menu->mainGui->activeSelf());
        Call("hideWeapons");
        EXPECT_EQ(Looks(menu->gunpannelGui), "00");
        EXPECT_TRUE(menu->mainGui->activeSelf());
    }
}

TEST_F(OlderMenuTest, TheUnlockVideosMessageTheRewardedAdsObjectWhenThereIsOne) {
    Open();
    LogCapture log;
    Call("UnlockByWatchVid");
    Call("unlockGunshere");
    // The two calls made without an ads object aren't kept for later either: the counts below
    // include just the calls made after it exists.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "without the ads object nothing happens";

    Ref<UnlockAdsProbe> ads = GameObject::Create("AdsManager")->AddComponent<UnlockAdsProbe>();
    Call("UnlockByWatchVid");
    Call("unlockGunshere");
    Call("unlockGunshere");
    EXPECT_EQ(ads->maps, 1);
    EXPECT_EQ(ads->guns, 2);
}

// The ends of browsing are fixed and don't follow the list lengths: the map index still reaches 7
// with three maps, and the gun index 18 with five guns. What a list lacks is skipped, and each
// list reports that once however often it is met.
TEST_F(OlderMenuTest, ShortListsSkipWhatIsMissingWithOneLinePerList) {
    // Created before Open(), so that lines logged during the first frame are counted too.
    LogCapture log;
    PlayerPrefs::SetInt("currentMap", 2);
    Open(3, 2, 5, 1);
    // From map 2 five calls reach the last index and three more stay there; the 20 calls below do
    // the same for the guns, from 0 to 18.
    for (int i = 0; i < 8; ++i) Call("nextMap");
    for (int i = 0; i < 20; ++i) Call("NextFunction");
    Call("showWeapons");
    // Lets the delayed level panel open, which is when the short Levels list is looked up.
    RunFor(1.05f);
    EXPECT_EQ(menu->mapIndex, 7);
    EXPECT_EQ(menu->gunIndex, 18);
    EXPECT_EQ(log.Count("Maps has 3 elements"), 1);
    EXPECT_EQ(log.Count("Levels has 2 elements"), 1);
    EXPECT_EQ(log.Count("waponsList has 5 elements"), 1);
    EXPECT_EQ(log.Count("gunpannelGui has 1 elements"), 1);
    EXPECT_EQ(Looks(menu->gunpannelGui), "1");
}

}  // namespace
