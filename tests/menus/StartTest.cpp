// Starting a mission from a row: the game state and preferences, the loading bar, the intro
// scene, the single start per menu visit; the download panel and the older list's steps.

#include "core/TimeEvents.h"
#include "engine/audio/AudioHistory.h"
#include "menus/MissionScrollItem.h"
#include "tests/menus/MenuFixture.h"

namespace {

using Mission = GameState::AllMissions;

// The tap must set the game state, the stored level and the counters at once, while the scene
// changes only after the loading bar is full. The first mission goes through "GameIntro" as long
// as its key is absent; the other cases use "MissionIntro".
TEST_F(MenuTest, ATappedRowStartsItsMissionThroughTheIntroScene) {
    struct Case {
        const char* name;
        int         chapter, row;
        bool        introDone;  // "GameIntroDone" stored before
        Mission     mission;
        int         number;
        const char* scene;
    };
    // The number counts through the whole catalogue and not per chapter, so row 3 of the first
    // chapter is mission 4 and row 0 of the second is mission 24.
    const Case cases[] = {
        {"first mission, first time", 0, 0, false, Mission::k_JungleDay_Easy, 1, "GameIntro"},
        {"first mission again", 0, 0, true, Mission::k_JungleDay_Easy, 1, "MissionIntro"},
        {"another mission", 0, 3, false, Mission::k_PathwayToTunnel_Part2, 4, "MissionIntro"},
        {"chapter two", 1, 0, false, Mission::k_PathwayBlockage, 24, "MissionIntro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("MissionsCompleted", 23);
        PlayerPrefs::SetInt("soundfx", 1);
        SetStars(40);
        if (c.introDone) PlayerPrefs::SetInt("GameIntroDone", 0);  // its presence counts
        OpenMenu();
        ASSERT_TRUE(TimeEvents::instance) << "a first run counts the starts";
        Ref<MissionScrollItem> row = Row(c.chapter, c.row);
        Ref<Image>             bar = row->progressBar;
        // The bar is shown and hidden through its parent object, so the parent is what has to be
        // inactive before the tap and active after it.
        ASSERT_FALSE(bar->transform()->parent()->gameObject()->activeSelf());
        row->PlayMission();

        auto& game = GameState::GetInstance();
        EXPECT_EQ(game.currentMission, c.mission);
        // Mission numbers start at 1 but the list starts at 0, hence the subtraction: mission 24
        // is entry 23.
        EXPECT_EQ(
            game.currentMissionTitle,
            MissionDetails::GetInstance().missionsList[static_cast<size_t>(c.number - 1)]->title);
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), c.number);
        EXPECT_EQ(PlayerPrefs::GetInt("FirstPlay"), 1);
        EXPECT_EQ(TimeEvents::instance->missions, 1);
        EXPECT_EQ(AudioHistory::Count("Sounds/MissionSelect"), 1);
        EXPECT_TRUE(bar->transform()->parent()->gameObject()->activeSelf());

        // 20 fill steps, one every 0.05 s; the scene is asked for after the last one.
        std::vector<float> fills{bar->fillAmount()};
        // The limit of 60 frames of 0.05 s, 3 s in all, ends the loop even if no load is ever
        // asked for, so a broken start fails the checks below instead of hanging.
        for (int step = 0; step < 60 && SceneManager::PendingLoad().empty(); ++step) {
            Engine::Step(0.05f);
            // A value is recorded only when it differs from the last one, so frames without a fill
            // step do not add to the count.
            if (SceneManager::PendingLoad().empty() && bar->fillAmount() != fills.back())
                fills.push_back(bar->fillAmount());
        }
        ASSERT_EQ(fills.size(), 20u);
        EXPECT_FLOAT_EQ(fills.front(), 0.05f);
        // The fill starts at 0.05 and grows by 0.05, so the tenth value is 0.5 and the twentieth
        // is 1.
        EXPECT_FLOAT_EQ(fills[9], 0.5f);
        EXPECT_FLOAT_EQ(fills.back(), 1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
        // Starting mission 1 stores the key. The other missions do not create it, so a player who
        // begins elsewhere still gets the game intro later.
        EXPECT_EQ(PlayerPrefs::HasKey("GameIntroDone"), c.introDone || c.number == 1);
    }
}

// The bar takes about a second, so a tap 0.3 s after the first falls into the running start. It
// raises the counter but changes neither the mission nor the recorded selection, and the bar of
// its own row stays hidden.
TEST_F(MenuTest, ASecondTapDuringTheStartIsIgnored) {
    PlayerPrefs::SetInt("MissionsCompleted", 5);
    OpenMenu();
    Row(0, 2)->PlayMission();
    Engine::Step(0.3f);
    Row(0, 4)->PlayMission();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstPlay"), 2);  // every tap counts
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_PathwayToTunnel_Part1);
    EXPECT_EQ(levels->lastSelectedMission, static_cast<int>(Mission::k_PathwayToTunnel_Part1));
    EXPECT_FALSE(Row(0, 4)->progressBar->transform()->parent()->gameObject()->activeSelf());
}

// With the legendary flag set the tap only records the selection. The wait of 1.5 s is longer than
// the loading bar takes, so a start that slipped through would have changed the scene.
TEST_F(MenuTest, ALegendaryListRecordsTheMissionWithoutStartingIt) {
    OpenMenu();
    levels->legendarySelected = true;
    Row(0, 0)->PlayMission();
    EXPECT_EQ(levels->lastSelectedMission, 1);
    EXPECT_FALSE(levels->startingLevel);
    RunFor(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
}

// The download panel's delayed close starts the mission named by the progress count, which is no
// identifier at 0 or past the catalogue: nothing starts then.
TEST_F(MenuTest, PlayLevelWithoutACatalogueRowStartsNothing) {
    // The values lie on both sides of the valid range. The lookup must refuse them before the
    // start flag or the current mission is touched.
    for (int identifier : {0, 41, -1}) {
        SCOPED_TRACE(identifier);
        Restart();
        OpenMenu();
        const auto before = GameState::GetInstance().currentMission;
        LogCapture log;
        levels->PlayLevel(identifier);
        EXPECT_TRUE(log.Contains("is not in the catalogue"));
        EXPECT_FALSE(levels->startingLevel);
        EXPECT_EQ(GameState::GetInstance().currentMission, before);
        RunFor(1.5f);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
    }
}

TEST_F(MenuTest, DownloadPanelShowsProgressErrorsAndStartsAfterItsClose) {
    // The count of 3 decides which mission the delayed close starts, the third one. The 5 passed
    // to DownloadScene below does not.
    PlayerPrefs::SetInt("MissionsCompleted", 3);
    OpenMenu();
    levels->DownloadScene(5);
    EXPECT_TRUE(Shown(levels->downloadPanel));
    EXPECT_EQ(levels->downloadText->text, "0% Done");
    // The percentage is cut off and not rounded: 0.999 gives 99, so 100% appears only when the
    // progress is complete.
    const std::pair<float, const char*> progress[] = {
        {0.5f, "50% Done"}, {0.999f, "99% Done"}, {1, "100% Done"}};
    for (const auto& [p, text] : progress) {
        levels->UpdateDownloadPanel(p);
        EXPECT_EQ(levels->downloadText->text, text);
        EXPECT_FLOAT_EQ(levels->downloadBar->fillAmount(), p);
    }
    // An error hides the progress text and shows its own in its place.
    levels->ShowDownloadError("timeout");
    EXPECT_EQ(levels->errorText->text, "Download Error: timeout");
    EXPECT_TRUE(levels->errorText->gameObject()->activeSelf());
    EXPECT_FALSE(levels->downloadText->gameObject()->activeSelf());

    // The text jumps to 100% at once, but the panel stays for about a second: it is still there
    // after 0.9 s and gone after 1.1 s. The mission is set by then.
    levels->CloseDownloadPanel();
    EXPECT_EQ(levels->downloadText->text, "100% Done");
    RunFor(0.9f);
    EXPECT_TRUE(Shown(levels->downloadPanel));
    RunFor(0.2f);
    EXPECT_FALSE(Shown(levels->downloadPanel));
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_PathwayToTunnel_Part1);

    // The button's close is a different path: it sets the current mission to none instead of
    // starting one.
    levels->CloseDownloadPanelButton();
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_None);
}

// The first character once 0.1 s have passed, then one per frame past the next 0.05 s (frames of
// 0.06 s here, so one per frame).
TEST_F(MenuTest, StatementTypewriterAddsOneWholeCharacterAtATime) {
    OpenMenu();
    // Each of the two letters takes two bytes in UTF-8. Adding single bytes would show half a
    // letter for a frame, so the text has to grow from 2 bytes to 4.
    levels->missionSecStatements = {"Go", "\xD8\xA7\xD8\xAE", ""};  // Arabic: two 2-byte letters
    levels->missionMainStatements.assign(3, levels->titleText);
    levels->missionSecText  = levels->percentageText;
    levels->missionMainText = levels->fractionText;
    struct Case {
        int                      statement;
        std::vector<std::string> seen;  // from the second frame on
    };
    // The first frame ends at 0.06 s, before the 0.1 s have passed, and shows nothing. The second,
    // at 0.12 s, brings the first letter and the third the next. An empty statement must also end,
    // or its flag would stay set.
    const Case cases[] = {{0, {"G", "Go"}}, {1, {"\xD8\xA7", "\xD8\xA7\xD8\xAE"}}, {2, {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        levels->SetMissionStatement(c.statement);
        EXPECT_EQ(levels->missionMainText->text, levels->titleText->text);
        Engine::Step(0.06f);
        EXPECT_EQ(levels->missionSecText->text, "");
        for (const std::string& expected : c.seen) {
            Engine::Step(0.06f);
            EXPECT_EQ(levels->missionSecText->text, expected);
        }
        EXPECT_FALSE(levels->setStatement);
    }
    // There are three statements, so index 7 must be turned away before the lists are read.
    levels->SetMissionStatement(7);  // outside the statements: nothing changes
    EXPECT_FALSE(levels->setStatement);
}

TEST_F(MenuTest, ValidityCheckWantsASniperForMissionFour) {
    using Gun = GameState::AllGuns;
    OpenMenu();
    levels->missionErrorNotification         = levels->chapterLockedWindow;
    levels->missionErrorText                 = levels->percentageText;
    // Only mission 4 has the rule, and either sniper meets it. The menu stays open between the
    // cases, so the second one also shows that a valid weapon hides the notice left by the first.
    const std::tuple<int, Gun, bool> cases[] = {{4, Gun::M4, false},
                                                {4, Gun::Sniper_1, true},
                                                {4, Gun::Sniper_2, true},
                                                {5, Gun::M4, true}};
    for (const auto& [mission, gun, valid] : cases) {
        SCOPED_TRACE(mission);
        GameState::GetInstance().primaryWeapon = gun;
        EXPECT_EQ(levels->CheckMissionValidity(mission), valid);
        EXPECT_EQ(Shown(levels->missionErrorNotification), !valid);
        if (!valid) {
            EXPECT_EQ(levels->missionErrorText->text,
                      "Primary weapon must be a Sniper Rifle for this mission");
        }
    }
}

TEST_F(MenuTest, LegendaryProgressStepsTheLegacyIndex) {
    // The index follows the count but stays between 1 and 12 in these cases: 0 is raised to 1, 1
    // and 3 are kept, 13 gives 12, and 14 goes back to 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 3}, {13, 12}, {14, 1}};
    for (const auto& [legendary, index] : cases) {
        SCOPED_TRACE(legendary);
        Restart();
        PlayerPrefs::SetInt("MissionsCompletedLegendary", legendary);
        OpenMenu();
        EXPECT_EQ(levels->levelIndex, index);
    }
}

}  // namespace
