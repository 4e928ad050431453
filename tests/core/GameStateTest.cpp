// GameState: its fixed tables, creation, loadout, stars and configuration lookups.

#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "core/WeaponProperties.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "menus/GUIManager.h"
#include "mission/BombManager.h"
#include "mission/HostageManager.h"
#include "services/AnalyticsManager.h"
#include "web/BookingInterface.h"

namespace {

using AllGuns     = GameState::AllGuns;
using AllMissions = GameState::AllMissions;

// Checks the game's central state object: its mission and gun tables, what creation leaves in it,
// the loadout read from preferences, the star total, and lookups in the configuration tables.
// Creation loads the tables, then picks the loadout, then builds other singletons that ask for the
// state again, and several tests check that order through the log. Since this happens on the first
// gs() call, a test that needs its own preferences or resource files must prepare them before that
// call. Engine::Reset discards the instance, so the next call creates a new one.
class GameStateTest : public GameDataTest {
  protected:
    GameState& gs() { return GameState::GetInstance(); }
};

// Missions run from 1 to 40. Numbers outside that range, here -1, 0 and 41, fall back to
// GamePlay4, which is also the proper scene of missions 7 and 38.
TEST_F(GameStateTest, SceneNameOfEveryMissionAndOutsideTheRange) {
    const struct {
        int         mission;
        const char* scene;
    } cases[] = {{-1, "GamePlay4"}, {0, "GamePlay4"},  {41, "GamePlay4"}, {1, "GamePlay1"},
                 {2, "GamePlay1"},  {3, "GamePlay6"},  {5, "GamePlay5"},  {7, "GamePlay4"},
                 {10, "GamePlay3"}, {11, "GamePlay2"}, {24, "GamePlay6"}, {25, "GamePlay7"},
                 {32, "GamePlay8"}, {36, "GamePlay8"}, {37, "GamePlay1"}, {38, "GamePlay4"},
                 {39, "GamePlay7"}, {40, "GamePlay8"}};
    for (const auto& c : cases) EXPECT_EQ(gs().SceneName(c.mission), c.scene) << c.mission;
}

// Slots 1 to 10 map one to one to guns in both directions. The fallbacks sit outside that mapping:
// an unknown slot gives M1911, and a gun without a slot gives 0, which is not a slot number.
TEST_F(GameStateTest, OlderShopSlotsBothWays) {
    const struct {
        int     slot;
        AllGuns gun;
    } slots[] = {{1, AllGuns::Mp5},      {2, AllGuns::AK47},      {3, AllGuns::Shotgun},
                 {4, AllGuns::M4},       {5, AllGuns::Sniper},    {6, AllGuns::AK47_2},
                 {7, AllGuns::Sniper_1}, {8, AllGuns::Shotgun_1}, {9, AllGuns::M4_3},
                 {10, AllGuns::Sniper_2}};
    for (const auto& s : slots) {
        EXPECT_EQ(gs().GetGun(s.slot), s.gun) << "slot " << s.slot;
        EXPECT_EQ(gs().GetIndex(s.gun), s.slot) << GameState::NameOf(s.gun);
    }
    for (int outside : {0, 11, -3}) EXPECT_EQ(gs().GetGun(outside), AllGuns::M1911) << outside;
    for (AllGuns none : {AllGuns::M1911, AllGuns::Katana, AllGuns::Knife, AllGuns::M1911S}) {
        EXPECT_EQ(gs().GetIndex(none), 0) << GameState::NameOf(none);
    }
}

// The stealth missions are the hostage missions without number 2. The loop goes one past the last
// mission, so a number that has no enumerator must answer false to all three questions.
TEST_F(GameStateTest, MissionFlagsFollowTheCurrentMission) {
    const std::set<int> night    = {5, 6, 7, 8, 9, 10, 15, 17, 18, 19, 20, 21};
    const std::set<int> hostage  = {2, 15, 18, 22};
    const std::set<int> stealthy = {15, 18, 22};
    for (int m = -1; m <= 41; ++m) {
        gs().currentMission = static_cast<AllMissions>(m);
        EXPECT_EQ(gs().IsNightMission(), night.contains(m)) << "mission " << m;
        EXPECT_EQ(gs().IsHostageMission(), hostage.contains(m)) << "mission " << m;
        EXPECT_EQ(gs().IsHostageStealthMission(), stealthy.contains(m)) << "mission " << m;
    }
}

// Auto fire is refused for the knife and the three sniper rifles, yet allowed when unarmed. A new
// gun has to be placed in both lists, since the two answers are independent: the knife is neither
// automatic nor a sniper.
TEST_F(GameStateTest, AutoFireAndSniperByGunInHand) {
    const struct {
        AllGuns gun;
        bool    autoFire, sniper;
    } cases[] = {{AllGuns::Unarmed, true, false},  {AllGuns::Knife, false, false},
                 {AllGuns::Mp5, true, false},      {AllGuns::Sniper, false, true},
                 {AllGuns::Sniper_1, false, true}, {AllGuns::Sniper_2, false, true},
                 {AllGuns::M1911S, true, false}};
    for (const auto& c : cases) {
        gs().currentWeapon = c.gun;
        EXPECT_EQ(gs().AutoFireValid(), c.autoFire) << GameState::NameOf(c.gun);
        EXPECT_EQ(gs().CurrentWeaponIsSniper(), c.sniper) << GameState::NameOf(c.gun);
    }
}

TEST_F(GameStateTest, EnumNamesReadBackAndUnknownNumbersShowAsDecimal) {
    // Guns are numbered 0 to 20 without gaps. Each name must parse back to its own number, so a
    // misspelt or swapped entry in the name table shows up here.
    for (int g = 0; g <= 20; ++g) {
        AllGuns back = AllGuns::Unarmed;
        ASSERT_TRUE(GameState::TryParse(GameState::NameOf(static_cast<AllGuns>(g)), back)) << g;
        EXPECT_EQ(static_cast<int>(back), g);
    }
    for (int m = -1; m <= 40; ++m) {
        AllMissions back = AllMissions::k_None;
        ASSERT_TRUE(GameState::TryParse(GameState::NameOf(static_cast<AllMissions>(m)), back)) << m;
        EXPECT_EQ(static_cast<int>(back), m);
    }
    // 25 is no gun, so its name is the plain number.
    EXPECT_EQ(GameState::NameOf(static_cast<AllGuns>(25)), "25");
    EXPECT_EQ(GameState::NameOf(AllMissions::k_SeaPortNight_Thunder), "k_SeaPortNight_Thunder");
    EXPECT_EQ(GameState::NameOf(GameState::GameMode::Legendary), "Legendary");
    EXPECT_EQ(GameState::NameOf(GameState::AdRewardType::timer_refill), "timer_refill");
    // A failed parse must leave the output argument as it was, which lets callers preset a
    // default.
    AllGuns untouched = AllGuns::M4;
    EXPECT_FALSE(GameState::TryParse("Bazooka", untouched));
    EXPECT_EQ(untouched, AllGuns::M4);
}

// Pins the defaults that other code starts from. The second half changes a field and asks for the
// instance again: the same address and the changed title show that a later call does not create or
// initialize anything anew.
TEST_F(GameStateTest, CreationLeavesTheDocumentedStateOnceAndForAll) {
    GameState& first = gs();
    EXPECT_EQ(first.currentMission, AllMissions::k_JungleNight_Getaway);
    EXPECT_EQ(first.currentMissionTitle, "not available");
    EXPECT_EQ(first.currentGameMode, "Heroic");
    EXPECT_EQ(first.currentWeapon, AllGuns::Knife);
    EXPECT_EQ(first.primaryWeapon, AllGuns::Mp5);
    EXPECT_EQ(first.secondaryWeapon, AllGuns::M1911);
    EXPECT_EQ(first.tertiaryWeapon, AllGuns::Sniper_2);
    EXPECT_EQ(first.jeepWeapon, AllGuns::AK47_2);
    EXPECT_TRUE(first.shouldAllowWeaponSwitch);
    // Joined with "or", so one flag that starts as true is enough to fail the check.
    EXPECT_FALSE(first.isInTutorial || first.shouldFinishLevel || first.showAllWeapons ||
                 first.openMissionScreen);
    EXPECT_EQ(first.medalsRewardAmount, 2);
    EXPECT_EQ(first.cashRewardAmount, 15);
    EXPECT_EQ(first.totalMissionsHeroic, 36);
    EXPECT_EQ(first.lastMission, 36);
    EXPECT_TRUE(first.allGamesConfiguration.IsDict());
    EXPECT_FALSE(first.allLocalizationData.empty());

    first.currentMissionTitle = "Jungle Sweep";
    GameState& second         = gs();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.currentMissionTitle, "Jungle Sweep");
    // The inventory order is compared too, not just which eleven guns it holds.
    EXPECT_EQ(
        second.playerWeaponsInInventory,
        (std::vector<AllGuns>{AllGuns::M1911, AllGuns::Shotgun, AllGuns::Mp5, AllGuns::AK47,
                              AllGuns::M4, AllGuns::Sniper, AllGuns::AK47_2, AllGuns::Sniper_1,
                              AllGuns::Shotgun_1, AllGuns::M4_3, AllGuns::Sniper_2}));
    // The number 5 has no influence here: MissionName answers with the current title that was set
    // above.
    EXPECT_EQ(second.MissionName(5), "Jungle Sweep");  // the title being played, any number
}

TEST_F(GameStateTest, SingletonsMadeDuringCreationSeeThePublishedInstance) {
    // A log sink runs inside creation (at the loadout's log line) and asks for the instance there,
    // as the catalogues and achievements do while they are built.
    const GameState* seen           = nullptr;
    size_t           rowsAtThatTime = 0;
    // The sink runs in the middle of creation, at the loadout line, and calls GetInstance from
    // there. The pointer must therefore be published before creation ends; otherwise this nested
    // call would start a second creation.
    const int        sink           = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line.rfind("primaryWeapon ", 0) == 0) {
            seen           = &GameState::GetInstance();
            rowsAtThatTime = seen->allLocalizationData.size();
        }
    });
    LogCapture       log;
    GameState&       made = gs();
    // The sink refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(seen, &made);
    EXPECT_GT(rowsAtThatTime, 0u);  // the tables were loaded before the loadout
    // A second creation would have logged the loadout twice.
    EXPECT_EQ(log.Count("primaryWeapon "), 1);
    // The mission catalogue, built in the last step, asked the same instance for scene names.
    EXPECT_EQ(MissionDetails::GetInstance().missionsList.size(), 40u);
    EXPECT_EQ(MissionDetails::GetInstance().missionsList[37]->latLong,
              MissionDetails::GetInstance().missionsList[0]->latLong);
}

// Damages three tables in different ways and leaves two out. Creation has to go on past each
// failure, log it, and still end with a usable instance and its singletons.
TEST_F(GameStateTest, BrokenTablesAreLoggedLeftEmptyAndEverySingletonIsStillMade) {
    UseOwnResources();
    // The XML breaks off inside a key, so it cannot be parsed. The weapons table below is
    // well-formed but has the wrong root element.
    Write("Plists/GameConfigurations.xml", "<plist version=\"1.0\"><dict><key>k_Tutorial");
    Write("Plists/WeaponsConfigurations.xml", "<config/>");
    // The length is given so that the two NUL bytes are written: 13 header bytes plus 2 make 15.
    Write("FPSLocalizationFileNew.csv", std::string("English,Term\n\0\0", 15));
    // No mission catalogue and no achievement table at all.
    LogCapture                     log;
    GameState&                     made  = gs();
    // The messages in the order creation must produce them: game configuration, localization,
    // loadout, weapons, missions. Moving a loading step changes this list.
    const std::vector<std::string> order = {
        "Plists/GameConfigurations: not well-formed XML", "FPSLocalizationFileNew: not UTF-8 text",
        "primaryWeapon Mp5", "Plists/WeaponsConfigurations: the root element is <config>",
        "Plists/MissionConfigurations: no such resource"};
    size_t at = 0;
    // Moves through the expected list while reading the log once. Other lines may stand between
    // the messages, but a message that comes too early is not counted, and the index then stops
    // short of the end.
    for (const auto& line : log.Lines()) {
        if (at < order.size() && line.text.find(order[at]) != std::string::npos) ++at;
    }
    EXPECT_EQ(at, order.size()) << "missing or out of order: "
                                << (at < order.size() ? order[at] : "");
    // After a failed load the configuration is an empty dictionary, not a missing value, so
    // lookups in it still work and find nothing.
    EXPECT_TRUE(made.allGamesConfiguration.IsDict());
    EXPECT_EQ(made.allGamesConfiguration.size(), 0u);
    EXPECT_TRUE(made.allLocalizationData.empty());
    EXPECT_EQ(made.GetLevelData("k_Tutorial"), nullptr);
    // Without a translation the term itself comes back as the text.
    EXPECT_EQ(made.GetLocalizedString("Clear the tunnel.", "Spanish"), "Clear the tunnel.");
    EXPECT_TRUE(MissionDetails::GetInstance().missionsList.empty());
    EXPECT_FALSE(WeaponProperties::GetInstance().GetWeaponProperties("Mp5"));
    EXPECT_EQ(AnalyticsManager::GetInstance().showTestLogs, true);
    // These two are called to show that they can be created without their tables; nothing is
    // compared.
    Achievements::AchievementsManager::GetInstance();
    BookingInterface::GetInstance();
    EXPECT_EQ(&gs(), &made);
}

// Stored numbers are gun numbers, not shop slots: 6 is M4 here, although M4 sits in slot 4. Valid
// numbers run from 0 to 20, so 21 and -1 are the nearest wrong ones. Each of them falls back to
// the default of its own hand, Mp5 or M1911, with one warning apiece.
TEST_F(GameStateTest, LoadoutFromThePreferencesWithOutOfRangeGunsFallingBack) {
    const struct {
        const char* name;
        int         primary, secondary;  // -99: not stored
        AllGuns     expectPrimary, expectSecondary;
        int         warnings;
    } cases[] = {
        {"never stored", -99, -99, AllGuns::Mp5, AllGuns::M1911, 0},
        {"stored guns", 6, 3, AllGuns::M4, AllGuns::Shotgun, 0},
        {"edges of the range", 20, 0, AllGuns::M1911S, AllGuns::Unarmed, 0},
        {"outside the range", 21, -1, AllGuns::Mp5, AllGuns::M1911, 2},
    };
    for (const auto& c : cases) {
        // The loadout is read during creation, so the instance must go before the preferences of
        // the next case can have an effect.
        Engine::Reset();
        PlayerPrefs::UseMemory();
        // An absent key is a case of its own: the default applies without a warning.
        if (c.primary != -99) PlayerPrefs::SetInt("primaryWeaponGun", c.primary);
        if (c.secondary != -99) PlayerPrefs::SetInt("secWeaponGun", c.secondary);
        LogCapture log;
        EXPECT_EQ(gs().primaryWeapon, c.expectPrimary) << c.name;
        EXPECT_EQ(gs().secondaryWeapon, c.expectSecondary) << c.name;
        EXPECT_EQ(log.Count("is no gun"), c.warnings) << c.name;
        EXPECT_TRUE(log.Contains("primaryWeapon " + GameState::NameOf(c.expectPrimary))) << c.name;
        EXPECT_TRUE(log.Contains("secWeaponGun " + GameState::NameOf(c.expectSecondary))) << c.name;
    }
}

// The total adds the stored stars of the current mode's story missions. For Heroic that is 3 + 2 =
// 5, because the entry for mission 37 lies past the 36 that count; Legendary has its own keys and
// gives 1.
TEST_F(GameStateTest, StarTotalWithTheDeveloperBonusOnlyForIntegerText) {
    EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), 0);
    PlayerPrefs::SetInt("rewardsHeroic1", 3);
    PlayerPrefs::SetInt("rewardsHeroic36", 2);
    PlayerPrefs::SetInt("rewardsHeroic37", 3);  // beyond the story missions
    PlayerPrefs::SetInt("rewardsLegendary2", 1);
    EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), 5);
    gs().currentGameMode = "Legendary";
    EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), 1);
    gs().currentGameMode = "Heroic";

    Ref<GameObject> menu = GameObject::Create("Menu");
    Ref<GUIManager> gui  = menu->AddComponent<GUIManager>();
    gui->additionalStars = GameObject::Create("Stars")->AddComponent<InputField>();
    // The bonus needs debug mode and text that is a whole number, blanks around it allowed. " 10 "
    // gives 5 + 10 = 15 and "-4" gives 5 - 4 = 1. Other text adds nothing and is not stored, so
    // "2.5" is not cut down to 2.
    const struct {
        bool        debug;
        const char* text;
        int         total;
        bool        stored;
    } cases[] = {{false, "10", 5, false}, {true, "ten", 5, false},  {true, "", 5, false},
                 {true, "2.5", 5, false}, {true, " 10 ", 15, true}, {true, "-4", 1, true}};
    for (const auto& c : cases) {
        // A value stored by an earlier case would make the HasKey check below pass or fail for the
        // wrong reason.
        PlayerPrefs::DeleteKey("additionalStarsField");
        gui->debugMode = c.debug;
        gui->additionalStars->SetText(c.text);
        EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), c.total) << '"' << c.text << '"';
        EXPECT_EQ(PlayerPrefs::HasKey("additionalStarsField"), c.stored) << '"' << c.text << '"';
    }
    // A menu without the input field must be tolerated, just like a scene without the menu.
    gui->additionalStars = nullptr;
    EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), 5);
    DestroyImmediate(menu);
    EXPECT_EQ(gs().GetTotalStarsForCurrentMode(), 5);  // no menu scene: no bonus
}

// A manager that merely exists in the scene is not enough; its activeInScene flag decides.
// Destroying the hostage manager ends its countdown, which also leaves the bomb manager alone
// responsible for the last answer.
TEST_F(GameStateTest, TimerAvailableWhileABombOrHostageCountdownRuns) {
    EXPECT_FALSE(gs().TimerAvailable());
    Ref<HostageManager> hostages = GameObject::Create("Hostages")->AddComponent<HostageManager>();
    EXPECT_FALSE(gs().TimerAvailable());
    hostages->activeInScene = true;
    EXPECT_TRUE(gs().TimerAvailable());
    DestroyImmediate(hostages->gameObject());
    EXPECT_FALSE(gs().TimerAvailable());
    Ref<BombManager> bombs = GameObject::Create("Bombs")->AddComponent<BombManager>();
    bombs->activeInScene   = true;
    EXPECT_TRUE(gs().TimerAvailable());
}

// The two tables differ in length: resource hashes exist for missions 1 to 38, scene hashes for 1
// to 24. Numbers outside get the table's default, the same value as for mission 0.
TEST_F(GameStateTest, BundleHashesAreHexadecimalWithDefaultsOutsideTheirTables) {
    auto isHash = [](const std::string& h) {
        return h.size() == 32 && h.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    // Sets drop duplicates, so sizes of 38 and 24 prove that no two missions share a hash.
    std::set<std::string> resources, scenes;
    for (int m = 1; m <= 38; ++m) resources.insert(gs().ResourcesHash(m));
    for (int m = 1; m <= 24; ++m) scenes.insert(gs().SceneHash(m));
    EXPECT_EQ(resources.size(), 38u);
    EXPECT_EQ(scenes.size(), 24u);
    for (const auto& h : resources) EXPECT_TRUE(isHash(h)) << h;
    for (const auto& h : scenes) EXPECT_TRUE(isHash(h)) << h;
    for (int m : {-1, 0, 39, 40}) EXPECT_EQ(gs().ResourcesHash(m), gs().ResourcesHash(0)) << m;
    for (int m : {-1, 0, 25, 40}) EXPECT_EQ(gs().SceneHash(m), gs().SceneHash(0)) << m;
    // If the default equalled a real entry, a mission outside the table could not be told from
    // that mission.
    EXPECT_FALSE(resources.contains(gs().ResourcesHash(0)));
    EXPECT_TRUE(isHash(gs().SceneHash(0)));
    EXPECT_TRUE(gs().CheckIsGameDownloaded(7));
}

// Every part is read on its own. "a,2,3" gives (0, 2, 3): the bad part becomes 0 and the others
// survive. Missing parts are 0 as well, and both cases are logged, while a fourth part is ignored
// silently. Blanks around a part are allowed.
TEST_F(GameStateTest, ParseVector3ReadsTheFirstThreePartsAndLogsBadText) {
    const struct {
        const char* text;
        Vector3     expected;
        bool        logged;
    } cases[] = {{"1,2,3,4", {1, 2, 3}, false},     {"12.5,0,-3", {12.5f, 0, -3}, false},
                 {" 1 , 2 , 3 ", {1, 2, 3}, false}, {"1e1,.5,-0", {10, 0.5f, 0}, false},
                 {"1,2", {1, 2, 0}, true},          {"a,2,3", {0, 2, 3}, true},
                 {"1;2;3", {0, 0, 0}, true},        {"", {0, 0, 0}, true}};
    for (const auto& c : cases) {
        LogCapture    log;
        const Vector3 v = GameState::ParseVector3(c.text);
        EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(log.Contains("is not x,y,z"), c.logged) << '"' << c.text << '"';
    }
}

TEST_F(GameStateTest, LevelDataAndEndlessSectorsFromTheShippedTable) {
    const PlistValue* level = gs().GetLevelData("k_JungleDay_Easy");
    // Stops the test here on a null pointer, which the next line would dereference.
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Find("Terrorists")->IsArray());
    EXPECT_NE(gs().GetLevelDataTutorial(), nullptr);
    // An unknown level is a null pointer, so callers have to check before use.
    EXPECT_EQ(gs().GetLevelData("k_Nowhere"), nullptr);

    std::vector<GameState::SectorData> sectors = gs().GetEndlessData("k_SeaPort_Endless");
    // The elements 0 and 1 are read below, so the test must stop if there are fewer.
    ASSERT_GE(sectors.size(), 2u);
    EXPECT_NE(sectors[0].cornerPosition, sectors[1].cornerPosition);
    EXPECT_TRUE(sectors[0].randomWaves.IsArray());
}

// Of the four entries under "Sectors", the second has no corner position and the third is not a
// dictionary; these two are skipped. The first lacks "Terrorists" but stays, with randomWaves as
// none. The result therefore closes up: index 1 is the fourth entry of the file.
TEST_F(GameStateTest, DamagedEndlessEntriesAreLoggedAndSkipped) {
    UseOwnResources();
    // Written before the first gs() call, because the table is loaded during creation.
    Write("Plists/GameConfigurations.xml", Plist(R"(
        <key>k_JungleDay_Endless</key><dict><key>Sectors</key><array>
            <dict><key>cornerPosition</key><string>1,2,3</string></dict>
            <dict><key>Terrorists</key><array/></dict>
            <string>not a sector</string>
            <dict><key>cornerPosition</key><string>4,5,6</string><key>Terrorists</key><array/></dict>
        </array></dict>
        <key>k_SeaPort_Endless</key><dict/>
        <key>k_JungleNight_Endless</key><string>flat</string>)"));
    LogCapture log;
    auto       sectors = gs().GetEndlessData("k_JungleDay_Endless");
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_EQ(sectors[0].cornerPosition, Vector3(1, 2, 3));
    EXPECT_TRUE(sectors[0].randomWaves.IsNone());
    EXPECT_EQ(sectors[1].cornerPosition, Vector3(4, 5, 6));
    EXPECT_EQ(log.Count("skipped"), 2);
    // Three ways to have no sectors: an empty dictionary, a string in place of a dictionary, and a
    // name that is not in the table. They end alike, with an empty list and a log line naming the
    // entry.
    for (const char* name : {"k_SeaPort_Endless", "k_JungleNight_Endless", "k_Nowhere"}) {
        EXPECT_TRUE(gs().GetEndlessData(name).empty()) << name;
        EXPECT_TRUE(log.Contains(std::string(name) + " has no \"Sectors\"")) << name;
    }
}

}  // namespace
