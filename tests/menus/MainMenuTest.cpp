// The main menu: first frame, screens and the back key, the game mode, the statistics, the
// rewarded unlock, the leaderboard gates and the debug panel.

#include "core/AchievementsManager.h"
#include "engine/audio/AudioHistory.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/Button.h"
#include "menus/ShopManagerNew.h"
#include "services/AdRewardPopup.h"
#include "tests/menus/MenuFixture.h"
#include "web/TicketsManager.h"
#include "web/TournamentManager.h"

namespace {

using ShopState = ShopManagerNew::TutorialState;

void PressBack() {
    InputInjector::Press(KeyCode::Escape);  // down this frame, up (the back key) the next
    // Both steps are needed before a test looks at the result: the menu acts on the release, which
    // arrives in the second frame.
    Engine::Step();
    Engine::Step();
}

TEST_F(MenuTest, FirstRunShowsTheLanguageChooserAndTheBackKeyOnlyClicks) {
    PlayerPrefs::SetInt("soundfx", 1);
    OpenMenu();
    EXPECT_TRUE(Shown(gui->languageSelectionParent));
    EXPECT_TRUE(Shown(gui->languageSelectionBlocker));
    EXPECT_TRUE(Shown(gui->mainGui));
    PressBack();
    // The click is the only trace of the key here. Counting it shows that the press arrived and
    // was held back by the chooser, not lost.
    EXPECT_EQ(AudioHistory::Count("Sounds/Click"), 1);
    EXPECT_TRUE(Shown(gui->languageSelectionParent));
    EXPECT_TRUE(Shown(gui->mainGui));
}

TEST_F(MenuTest, ChoosingALanguageHidesTheChooser) {
    OpenMenu();
    // Found by its scene name and pressed as a button, so the test also covers the wiring between
    // the button and the menu.
    Ref<Button> spanish = GameObject::Find("FirstSpanish")->GetComponent<Button>();
    ASSERT_TRUE(spanish->Press());
    EXPECT_EQ(Localization::CurrentLanguage(), "Spanish");
    EXPECT_FALSE(Shown(gui->languageSelectionParent));
    EXPECT_FALSE(Shown(gui->languageSelectionBlocker));
    // This key ends the first run for the chooser. Other tests store it up front to open the menu
    // without the chooser in the way.
    EXPECT_EQ(PlayerPrefs::GetInt("firstTimeLanguage"), 1);
}

// One row per entry of the back key: what is open, and what is open after the key.
TEST_F(MenuTest, TheBackKeyClosesTheTopmostDialog) {
    // Describes a screen state by panel names. By default the shop's walk-through is over, so shop
    // and buy popup can close; cases within the walk-through name their state and expect both to
    // stay.
    struct Case {
        const char*              name;
        std::vector<std::string> open;   // GUIManager panels, or tickets/web/popup/leaderboard
        std::vector<std::string> after;  // still open
        ShopState                shop = ShopState::shop_closed;
    };
    // Opening "settings" brings up its list too, which is why "settingsList" turns up in results
    // without being opened. Some states hold on purpose: the quit dialog, the chooser and two
    // overlays at once are all unchanged by the key.
    const Case cases[] = {
        {"login panel", {"login", "leaderboard"}, {"leaderboard"}},
        {"tickets web view", {"tickets", "web"}, {"tickets"}},
        {"tickets", {"tickets", "map"}, {"map"}},
        {"tournament popup", {"tournament", "map"}, {"map"}},
        {"reward popup", {"reward", "settings"}, {"settings", "settingsList"}},
        {"buy popup after the walk-through", {"shop", "buy"}, {"shop"}},
        {"buy popup in the walk-through",
         {"shop", "buy"},
         {"shop", "buy"},
         ShopState::primary_selected},
        {"upgrade popup", {"shop", "upgrade"}, {"shop"}},
        {"rate popup", {"rate"}, {}},
        {"language chooser", {"chooser", "settings"}, {"chooser", "settings", "settingsList"}},
        {"bare main panel", {}, {}},
        {"quit dialog", {"quit"}, {"quit"}},
        {"settings", {"settings"}, {}},
        {"language list", {"settings", "languages"}, {"settings", "settingsList"}},
        {"gun panel", {"guns"}, {"guns"}},  // the way back from the guns leaves their panel
        {"shop", {"shop"}, {}},
        {"shop in the walk-through", {"shop"}, {"shop"}, ShopState::shop_opened},
        {"mission canvas", {"map"}, {"map"}},
        {"stats", {"stats"}, {}},
        {"leaderboard over the map", {"leaderboard", "map"}, {"map"}},
        {"achievements", {"achievements"}, {}},
        {"social", {"social"}, {}},
        {"game services", {"gpgs"}, {}},
        {"two overlays", {"social", "gpgs"}, {"social", "gpgs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        OpenMenu();
        Ref<TicketsManager>                          tickets = TicketsManager::instance;
        Ref<TournamentManager>                       t       = TournamentManager::instance;
        // Built anew for each case because the objects belong to the menu just opened. The map
        // iterates in name order, so the list of open panels comes out sorted and the expected
        // names are sorted to match.
        const std::map<std::string, Ref<GameObject>> panels  = {
             {"login", gui->leaderBoardLOGINPANEL},
             {"leaderboard", gui->leaderBoardMenu},
             {"tickets", tickets->ticketsPanel},
             {"web", tickets->webViewPanel},
             {"tournament", t->tournamentPopup},
             {"reward", gui->adRewardPopup},
             {"settings", gui->Settingobject},
             {"settingsList", gui->Settingspanel},
             {"languages", gui->LanguagesPanel},
             {"shop", gui->shopGui},
             {"buy", gui->weaponBuyPopup},
             {"upgrade", gui->weaponUpgradePopup},
             {"rate", gui->ratePopup},
             {"chooser", gui->languageSelectionParent},
             {"quit", gui->quitMenuObj},
             {"guns", gui->gunpannelGui},
             {"map", gui->mapGui},
             {"stats", gui->statsGui},
             {"achievements", gui->achievementsObj},
             {"social", gui->socialMenuObj},
             {"gpgs", gui->GPGSMenuObj}};
        gui->GetComponent<ShopManagerNew>()->tutorialState = c.shop;
        for (const auto& name : c.open) panels.at(name)->SetActive(true);
        // The language list takes the place of the settings list, so that one is hidden first. The
        // key then has to bring it back.
        if (std::count(c.open.begin(), c.open.end(), "languages"))
            gui->Settingspanel->SetActive(false);
        // The main panel shows only when nothing else is open or under the quit dialog. It has no
        // name in the map, so its return after a closed screen is not compared here.
        const bool mainShown = c.open.empty() || (c.open == std::vector<std::string>{"quit"});
        gui->mainGui->SetActive(mainShown);
        PressBack();
        std::vector<std::string> open;
        // activeInHierarchy leaves out a panel whose parent is closed: the settings list, for
        // instance, does not count once the settings around it are gone.
        for (const auto& [name, panel] : panels)
            if (panel->activeInHierarchy()) open.push_back(name);
        std::vector<std::string> after = c.after;
        std::sort(after.begin(), after.end());
        EXPECT_EQ(open, after);
    }
}

// From the mission canvas the back key returns to the chapter canvas, then closes the map.
TEST_F(MenuTest, TheBackKeyLeavesTheMapCanvasByCanvas) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    OpenMenu();
    // The map opens with a chapter already selected, so the first press has a mission canvas to
    // leave. It only clears the selection and swaps the canvas; the second press closes the map.
    gui->ShowMapGui();
    EXPECT_TRUE(Shown(gui->mapGui));
    EXPECT_TRUE(Shown(gui->mapGuiWorld));
    EXPECT_FALSE(Shown(gui->mainGui));
    PressBack();
    EXPECT_FALSE(levels->chapterSelected);
    EXPECT_TRUE(Shown(levels->chaptersCanvas));
    EXPECT_EQ(levels->titleText->text, "SELECT CHAPTER");
    PressBack();
    EXPECT_FALSE(Shown(gui->mapGui));
    EXPECT_FALSE(Shown(gui->mapGuiWorld));
    EXPECT_TRUE(Shown(gui->mainGui));
}

TEST_F(MenuTest, ASwitchFromAnOpenSettingsPanelWaitsASecond) {
    OpenMenu();
    // The settings go at once but the next screen follows about a second later, so for that time
    // neither is shown. The 1.05 seconds step just past the wait.
    gui->ShowSetting();
    EXPECT_TRUE(Shown(gui->Settingobject));
    gui->ShowStatsGui();
    EXPECT_FALSE(Shown(gui->Settingobject));
    EXPECT_FALSE(Shown(gui->statsGui));
    RunFor(1.05f);
    EXPECT_TRUE(Shown(gui->statsGui));
    EXPECT_FALSE(Shown(gui->mainGui));
}

TEST_F(MenuTest, TheShopOpensTheWalkThroughAndStaysOpenDuringIt) {
    OpenMenu();  // a fresh run: the walk-through has not started
    Ref<ShopManagerNew> shop = gui->GetComponent<ShopManagerNew>();
    ASSERT_EQ(shop->tutorialState, ShopState::not_started);
    gui->showWeapons();
    // Opening the shop moves the walk-through on from not_started, and from then on
    // BackFromWeapons leaves the shop open until the state is shop_closed.
    EXPECT_EQ(shop->tutorialState, ShopState::shop_opened);
    EXPECT_TRUE(Shown(gui->shopGui));
    gui->BackFromWeapons();
    EXPECT_TRUE(Shown(gui->shopGui));
    // Opened before leaving, to show that closing the shop takes its medal notice along and does
    // not leave it for the next visit.
    shop->notEnoughMedals->SetActive(true);
    shop->UpdateTutorialStateTo(ShopState::shop_closed);
    gui->BackFromWeapons();
    EXPECT_FALSE(Shown(gui->shopGui));
    EXPECT_FALSE(shop->notEnoughMedals->activeInHierarchy());
    EXPECT_TRUE(Shown(gui->mainGui));
}

// Without the booking panel, the tournament client or the rate object the back key goes on to
// the next entry instead of failing.
TEST_F(MenuTest, TheBackKeySkipsEntriesWhoseReceiverIsMissing) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    OpenMenu();
    // Takes away the receivers of three entries of the back key while the panels of the menu
    // itself remain.
    for (const char* name : {"TicketsManager", "TournamentManager", "RateScript"})
        Destroy(GameObject::Find(name));
    // Destroyed objects go at the end of the frame, so a step has to pass before the instance
    // reads as empty.
    Engine::Step();
    ASSERT_FALSE(TicketsManager::instance);
    gui->ratePopup->SetActive(true);
    gui->Settingobject->SetActive(true);
    LogCapture log;
    PressBack();
    // The rate popup stays because nothing is left to close it, and the same press goes on to the
    // settings below.
    EXPECT_TRUE(Shown(gui->ratePopup));
    EXPECT_FALSE(Shown(gui->Settingobject));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MenuTest, LegendaryOpensOnceTheStoryIsCompleted) {
    // 35 and 36 lie on either side of the gate. 36 is the 23 + 13 missions of the first two
    // chapters, and three stars for each make the 108 in the star text.
    for (int completed : {35, 36}) {
        SCOPED_TRACE(completed);
        Restart();
        PlayerPrefs::SetInt("MissionsCompleted", completed);
        // The modes hold different sums, 3 in Heroic and 2 + 2 = 4 in Legendary, so the text shows
        // which mode was counted.
        PlayerPrefs::SetInt("rewardsHeroic1", 3);
        PlayerPrefs::SetInt("rewardsLegendary1", 2);
        PlayerPrefs::SetInt("rewardsLegendary2", 2);
        OpenMenu();
        auto& game = GameState::GetInstance();
        gui->LegendaryModeSelected();
        const bool open = completed >= 36;
        EXPECT_EQ(Shown(gui->ModeErrorNotificationObject), !open);
        EXPECT_EQ(game.currentGameMode, open ? "Legendary" : "Heroic");
        // The star text is refreshed by the frame and not by the mode switch itself.
        Engine::Step();
        EXPECT_EQ(gui->starsTextReal->text, open ? "4/108" : "3/108");
        if (!open) continue;
        EXPECT_EQ(gui->gameModeText->text, "Legendary");
        EXPECT_EQ(gui->gameModeImage->sprite.name, "Menu/Legendary");
        EXPECT_TRUE(Shown(gui->LegendarySelectedSettings));
        EXPECT_FALSE(Shown(gui->HeroicSelectedSettings));
        EXPECT_EQ(PlayerPrefs::GetString("Duskhollow_GameMode"), "Heroic");  // never stored
        // The next menu load selects it again; a new run starts in Heroic.
        ASSERT_TRUE(Engine::Boot("Menu 1"));
        Engine::Step();
        // The mode survives the scene load in GameState, not in the store. The check after it goes
        // through GUIManager::instance because gui belongs to the menu before the load.
        EXPECT_EQ(GameState::GetInstance().currentGameMode, "Legendary");
        EXPECT_EQ(GUIManager::instance->gameModeText->text, "Legendary");
    }
}

TEST_F(MenuTest, StatisticsShowTheChosenModesTotals) {
    OpenMenu();
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    stats->totalKills                = 120;
    stats->totalheadKills            = 30;
    stats->accuracy                  = 47;
    stats->longestShotDistance       = 85;
    // 3725.9 seconds are 1 hour, 2 minutes and 5.9 seconds; the text drops everything below the
    // minute.
    stats->totalTimePlayed           = 3725.9f;
    stats->totalKillsLegendary       = 4;
    stats->totalTimePlayedLegendary  = 59;
    stats->totalMedals               = 12;
    gui->HeroicClicked();
    EXPECT_EQ(gui->totalKillStats->text, "120");
    EXPECT_EQ(gui->totalHeadShotKillStats->text, "30");
    EXPECT_EQ(gui->overallAccuracyStats->text, "47%");
    EXPECT_EQ(gui->longestShotStats->text, "85m");
    EXPECT_EQ(gui->totalTimeStats->text, "1h:2m");
    EXPECT_EQ(gui->totalMedalsStats->text, "12");
    // The chosen mode shows its selected look and the other its plain one, so exactly one of each
    // pair is visible.
    EXPECT_TRUE(Shown(gui->HeroicSelected));
    EXPECT_TRUE(Shown(gui->Legendary));
    EXPECT_FALSE(Shown(gui->Heroic));
    gui->LegendaryClicked();
    EXPECT_EQ(gui->totalKillStats->text, "4");
    EXPECT_EQ(gui->totalTimeStats->text, "0h:0m");
    EXPECT_TRUE(Shown(gui->LegendarySelected));
    EXPECT_FALSE(Shown(gui->HeroicSelected));

    // Edges of the format: 59 seconds are not yet a minute, 7260 are two hours and one minute, and
    // a negative time shows as zero.
    const std::pair<int, const char*> times[] = {
        {0, "0h:0m"}, {59, "0h:0m"}, {3725, "1h:2m"}, {7260, "2h:1m"}, {-5, "0h:0m"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(gui->GetTimeString(seconds), text) << seconds;
}

TEST_F(MenuTest, QuestCountHasTwoDigitsUpToNine) {
    OpenMenu();
    auto& achievements = Achievements::AchievementsManager::GetInstance();
    for (const auto& [medals, text] :
         std::vector<std::pair<int, std::string>>{{0, "00"}, {5, "05"}, {9, "09"}, {12, "12"}}) {
        // The counter is set directly and the text changes only with UpdateQuestsCount. 9 is the
        // last value that gets a leading zero.
        achievements.unclaimedMedals = medals;
        gui->UpdateQuestsCount();
        EXPECT_EQ(gui->questsText->text, text);
    }
}

TEST_F(MenuTest, TheRewardedUnlockOpensTheNextRowInEitherChapter) {
    struct Case {
        const char*      name;
        int              chapter;
        int              missionsCompleted;
        std::vector<int> keys;  // "MissionUnlockedNumber" set before
        int              stars;
        int              missionsCompletedAfter;
        int              keySet;   // 0: none
        int              openRow;  // first row expected open in the chapter after the reward
    };
    // Chapter one raises the mission count, 4 to 5, which opens row 5. Chapter two leaves the
    // count and sets the first absent key instead: after 24 and 25 that is 26, for row 26 - 23 =
    // 3. With all keys set, or with 39 of the 40 stars, nothing is written. An openRow of -1
    // expects the first row to stay locked.
    const Case cases[] = {
        {"chapter one", 0, 4, {}, 0, 5, 0, 5},
        {"chapter two", 1, 23, {24, 25}, 40, 23, 26, 3},
        {"chapter two, all done",
         1,
         23,
         {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
         40,
         23,
         0,
         12},
        {"chapter two short of stars", 1, 23, {24}, 39, 23, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("MissionsCompleted", c.missionsCompleted);
        PlayerPrefs::SetInt("lastSelectedChapter", c.chapter);
        for (int k : c.keys) PlayerPrefs::SetInt("MissionUnlockedNumber" + std::to_string(k), 1);
        SetStars(c.stars);
        OpenMenu();
        // A higher count afterwards shows that the new key was committed and not only set, so the
        // reward outlasts the run.
        const int before = PlayerPrefs::CommitCount();
        gui->ForceUnlockNextMission();
        EXPECT_EQ(PlayerPrefs::GetInt("MissionsCompleted"), c.missionsCompletedAfter);
        if (c.keySet) {
            EXPECT_EQ(PlayerPrefs::GetInt("MissionUnlockedNumber" + std::to_string(c.keySet)), 1);
            EXPECT_GT(PlayerPrefs::CommitCount(), before);
        }
        if (c.openRow >= 0) {
            EXPECT_FALSE(Row(c.chapter, c.openRow)->locked);
        } else {
            EXPECT_TRUE(Row(c.chapter, 0)->locked);
        }
        // The row after it is still locked, so one reward opens one row and no more.
        if (c.chapter == 0) {
            EXPECT_TRUE(Row(0, c.openRow + 1)->locked);
        }
    }
}

// The unlock offer needs a ready rewarded ad, which this build never has.
TEST_F(MenuTest, TheUnlockButtonStaysHiddenWithoutAReadyAd) {
    OpenMenu();
    gui->ShowMapGui();
    // Runs a frame with the map open, giving the menu the chance to show the button before it is
    // checked.
    Engine::Step();
    EXPECT_FALSE(Shown(gui->watchVideoMission));  // no rewarded ad is loaded in this build
}

TEST_F(MenuTest, TheLeaderboardAsksForANameFirst) {
    OpenMenu();
    gui->LeaderBoardButton();
    EXPECT_TRUE(Shown(gui->leaderBoardLOGINPANEL));
    EXPECT_FALSE(Shown(gui->leaderBoardMenu));
    gui->HideLeaderboardLoginPanel();

    // The identity is tried in three steps: none, the id "a", and "ab12" with a name. Only the
    // last is taken; it is stored as id, star and name, and opens the board in place of the main
    // panel.
    gui->LeaderBoardFB();  // no tournament identity: nothing
    EXPECT_FALSE(PlayerPrefs::HasKey("userNameGooglePlay"));
    PlayerPrefs::SetString(TournamentManager::userID, "a");
    gui->LeaderBoardFB();
    EXPECT_FALSE(PlayerPrefs::HasKey("userNameGooglePlay"));
    PlayerPrefs::SetString(TournamentManager::userID, "ab12");
    PlayerPrefs::SetString(TournamentManager::userName, "Kay");
    gui->LeaderBoardFB();
    EXPECT_EQ(PlayerPrefs::GetString("userNameGooglePlay"), "ab12*Kay");
    EXPECT_TRUE(Shown(gui->leaderBoardMenu));
    EXPECT_FALSE(Shown(gui->mainGui));
    gui->LeaderBoardBack();
    EXPECT_TRUE(Shown(gui->mainGui));
}

TEST_F(MenuTest, GameServicesOpenTheirDialogOnlyWhenSignedIn) {
    OpenMenu();
    // Signs out first so the test does not depend on the state the menu starts with. The later
    // sign-in needs a step before it counts.
    GameServices::SignOut();
    gui->GPGSLogin();
    EXPECT_FALSE(Shown(gui->GPGSMenuObj));
    GameServices::Authenticate(nullptr);
    Engine::Step();
    ASSERT_TRUE(GameServices::IsAuthenticated());
    gui->GPGSLogin();
    EXPECT_TRUE(Shown(gui->GPGSMenuObj));
}

TEST_F(MenuTest, DebugPanelSwitchesAndGrants) {
    OpenMenu();
    EXPECT_FALSE(Shown(gui->debugPanels[0]));
    EXPECT_EQ(PlayerPrefs::GetInt("playerDamage"), 1);  // debug off always stores 1
    // 1 means the player takes damage and 0 that he does not. Two toggles return to the start, and
    // the on and off markers swap each time.
    gui->TogglePlayerDamage();
    EXPECT_EQ(PlayerPrefs::GetInt("playerDamage"), 0);
    EXPECT_TRUE(Shown(gui->playerDamageOff));
    EXPECT_FALSE(Shown(gui->playerDamageOn));
    gui->TogglePlayerDamage();
    EXPECT_EQ(PlayerPrefs::GetInt("playerDamage"), 1);
    EXPECT_TRUE(Shown(gui->playerDamageOn));

    // Unlocking stores 36 and opens even row 22, the last of chapter one. Locking stores 1 and not
    // 0, so rows 0 and 1 stay open and row 2 is the first locked one.
    gui->ForceUnlockAllMission();
    EXPECT_EQ(PlayerPrefs::GetInt("MissionsCompleted"), 36);
    EXPECT_FALSE(Row(0, 22)->locked);
    gui->ForceLockAllMission();
    EXPECT_EQ(PlayerPrefs::GetInt("MissionsCompleted"), 1);
    EXPECT_TRUE(Row(0, 2)->locked);

    const int medals = GameStatisticsManager::instance->totalMedals;
    gui->FreeMedals(100);
    EXPECT_EQ(GameStatisticsManager::instance->totalMedals, medals + 100);
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), medals + 100);
    EXPECT_TRUE(Shown(gui->adRewardPopup));
    gui->FreeCash(1000);
    // A first run starts with 350 cash, so the gift of 1000 makes 1350.
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalCash"), 1350);
}

TEST_F(MenuTest, ADebugStartShowsThePanelAndAddsTheTypedStars) {
    OpenMenu();
    // Set before DebugInit, which reads it to decide on the panel. No stars are earned in this
    // run, so the typed 12 are the whole total.
    gui->debugMode = true;
    PlayerPrefs::SetString("additionalStarsField", "12");
    gui->DebugInit();
    EXPECT_TRUE(Shown(gui->debugPanels[0]));
    EXPECT_EQ(gui->additionalStars->text(), "12");
    EXPECT_EQ(GameState::GetInstance().GetTotalStarsForCurrentMode(), 12);
}

// A progress reset starts a true first run: an empty store, no statistics or achievement
// counters held from before, the splash again and, through it, the first-run seeding.
TEST_F(MenuTest, ResetProgressStartsAFirstRunAgain) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    PlayerPrefs::SetInt("MissionsCompleted", 12);
    // Stored before the menu opens so the manager loads it. The assertion below makes sure that a
    // count is really held in memory for the reset to clear.
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_totalKills", 49);
    OpenMenu();
    auto& achievements = Achievements::AchievementsManager::GetInstance();
    ASSERT_EQ(achievements.totalKills, 49);
    GameStatisticsManager::instance->totalKills = 300;
    GameState::GetInstance().currentGameMode    = "Legendary";
    // Kept to show that the reset destroys the managers' object: the reference reads as empty once
    // the object is gone.
    Ref<GameObject> managers                    = GameStatisticsManager::instance->gameObject();

    gui->Invoke("ResetProgress", 0);  // inside a frame, as the debug button calls it
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "SplashScene");
    EXPECT_FALSE(managers);
    EXPECT_EQ(Achievements::AchievementsManager::GetInstance().totalKills, 0);
    // Counting one kill writes 1. A counter that had outlived the reset would write 50 and bring
    // the old progress back into the empty store.
    Achievements::AchievementsManager::GetInstance().UpdateTotalKills();
    EXPECT_EQ(PlayerPrefs::GetInt("ACHIEVEMENT_DB_totalKills"), 1);
    EXPECT_EQ(GameState::GetInstance().currentGameMode, "Heroic");
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionsCompleted"));

    // Long enough for the splash to hand over to the menu. The objects are new by then, so the
    // checks go through the static instances and not through gui.
    RunFor(3.2f);  // the splash leads to the menu of a first run
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
    ASSERT_TRUE(GameStatisticsManager::instance);
    EXPECT_EQ(GameStatisticsManager::instance->totalKills, 0);
    EXPECT_EQ(GameStatisticsManager::instance->totalCash, 350);
    EXPECT_TRUE(Shown(GUIManager::instance->languageSelectionParent));
}

// A blank becomes %20 and not a plus sign, which a mail program would show as it stands. A real
// plus becomes %2B, so the two cannot be confused.
TEST_F(MenuTest, EscapedUrlsUsePercentTwentyForBlanks) {
    OpenMenu();
    EXPECT_EQ(gui->MyEscapeURL("mailto:team@example.com?subject=Hi there"),
              "mailto%3Ateam%40example.com%3Fsubject%3DHi%20there");
    EXPECT_EQ(gui->MyEscapeURL("a+b"), "a%2Bb");
}

}  // namespace
