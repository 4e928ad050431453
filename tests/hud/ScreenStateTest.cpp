// The in-mission screen machine: what each state shows, the keys and buttons from every state,
// and where the end-screen buttons lead.

#include "engine/input/Input.h"
#include "hud/GUIManagerInGame.h"
#include "mission/LevelSoundManager.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

using Panels = std::vector<std::string>;

// The panels and controls that decide what the player sees, by field name.
Panels VisiblePanels(const GUIManagerInGame& g) {
    // The labels come out in the order of this table, and the tests compare whole vectors, so
    // expected lists have to name the panels in the same order.
    const std::pair<const char*, Ref<GameObject>> all[] = {
        {"play", g.gamePlayPanelObj},         {"pause", g.pausePanelObj},
        {"settings", g.settingsPanel},        {"end", g.successFailedPanelObj},
        {"success", g.succesPanelObj},        {"failed", g.failedPanelObj},
        {"endless", g.endlessPanelObj},       {"pauseButton", g.pauseBtnObj},
        {"settingsButton", g.settingsButton}, {"joystick", g.joystick},
    };
    Panels shown;
    // A null reference counts as hidden. activeSelf reads the object's own flag only, so a panel
    // under an inactive parent is still listed.
    for (const auto& [label, obj] : all)
        if (obj && obj->activeSelf()) shown.push_back(label);
    return shown;
}

TEST_F(MissionScreenTest, EachStateShowsItsPanels) {
    struct Case {
        const char* name;
        Mission     mission;
        Screen      state;
        Panels      shown;
    };
    const Case cases[] = {
        {"play",
         Mission::k_JungleDay_Easy,
         Screen::GAME,
         {"play", "pauseButton", "settingsButton", "joystick"}},
        {"pause", Mission::k_JungleDay_Easy, Screen::PAUSE, {"pause"}},
        {"settings", Mission::k_JungleDay_Easy, Screen::SETTINGS, {"settings"}},
        {"failed", Mission::k_JungleDay_Easy, Screen::FAILED, {"end", "failed", "settingsButton"}},
        {"failed endless",
         Mission::k_SeaPort_Endless,
         Screen::FAILED,
         {"end", "endless", "settingsButton"}},
        {"success",
         Mission::k_JungleDay_Easy,
         Screen::SUCCESS,
         {"end", "success", "settingsButton"}},
        {"empty", Mission::k_JungleDay_Easy, Screen::EMPTY, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(c.mission, 50);
        RunFor(1.6f);  // the play panel shows 1.5 s after the begin
        // PAUSE, SETTINGS, FAILED and EMPTY are entered through the screen's own calls. SUCCESS is
        // set directly, and the frames after it bring up the panels.
        if (c.state == Screen::PAUSE) screens->PauseBtn();
        if (c.state == Screen::SETTINGS) screens->SettingsButton();
        if (c.state == Screen::FAILED) screens->FailMissionWithWait(0);
        if (c.state == Screen::SUCCESS) screens->stateGame = Screen::SUCCESS;
        if (c.state == Screen::EMPTY) screens->DisableGameUI();
        Engine::Step();
        Engine::Step();
        EXPECT_EQ(screens->stateGame, c.state);
        // EMPTY is checked through the whole hierarchy, because a panel's own flag says nothing
        // about an inactive parent. The empty list in the table is not compared.
        if (c.state == Screen::EMPTY)
            EXPECT_FALSE(screens->gamePlayPanelObj->activeInHierarchy());
        else
            EXPECT_EQ(VisiblePanels(*screens), c.shown);
    }
}

TEST_F(MissionScreenTest, BackspaceRestartsFromEveryStateAndCOpensSettingsOnlyInPlay) {
    struct Case {
        const char* name;
        Mission     mission;
        Screen      state;
        const char* backspaceLoads;
        Screen      afterC;
    };
    // C changes the state only in the two rows that start in GAME. Backspace loads the mission's
    // play scene, except in training, where it leads to the menu.
    const Case cases[] = {
        {"play", Mission::k_JungleDay_Hostages, Screen::GAME, "GamePlay1", Screen::SETTINGS},
        {"pause", Mission::k_JungleDay_Hostages, Screen::PAUSE, "GamePlay1", Screen::PAUSE},
        {"settings", Mission::k_JungleDay_Hostages, Screen::SETTINGS, "GamePlay1",
         Screen::SETTINGS},
        {"failed", Mission::k_TunnelBombs, Screen::FAILED, "GamePlay5", Screen::FAILED},
        {"success", Mission::k_TunnelBombs, Screen::SUCCESS, "GamePlay5", Screen::SUCCESS},
        {"empty", Mission::k_TunnelBombs, Screen::EMPTY, "GamePlay5", Screen::EMPTY},
        {"training", Mission::k_Tutorial, Screen::GAME, "Menu 1", Screen::SETTINGS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(c.mission, 50);
        // The state is set directly, so a row does not depend on the conditions under which a
        // button would enter it.
        screens->stateGame = c.state;
        InputInjector::Press(KeyCode::C);
        Engine::Step();
        Engine::Step();
        EXPECT_EQ(screens->stateGame, c.afterC);

        RunFor(1);  // a pending freeze stops the clock
        InputInjector::KeyDown(KeyCode::Backspace);
        Engine::Step();  // the load happens at the end of the frame
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.backspaceLoads);
        // Leaving has to restore the clock even when the settings screen had frozen it, as
        // otherwise the next scene would start standing still.
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(canvas);
    }
}

// Once the end is decided the buttons do nothing, also while the end screen is still to come.
TEST_F(MissionScreenTest, PauseAndSettingsButtonsRefuseOutsidePlay) {
    // ByDeath and BySuccessWait mark an end already decided while stateGame is still GAME, so the
    // state alone cannot tell the buttons to refuse.
    enum class Decided { No, ByDeath, BySuccessWait };
    struct Case {
        const char* name;
        Mission     mission;
        bool        begun;
        Screen      state;
        Screen      afterPause;
        Screen      afterSettings;
        Decided     decided = Decided::No;
        Screen      later   = Screen::GAME;  // the state 1.2 s after the buttons
    };
    // The two buttons have different conditions: before the begin and in training, pause is
    // refused while settings still open.
    const Case cases[] = {
        {"in play", Mission::k_JungleDay_Easy, true, Screen::GAME, Screen::PAUSE, Screen::SETTINGS,
         Decided::No, Screen::SETTINGS},
        {"before the begin", Mission::k_JungleDay_Easy, false, Screen::GAME, Screen::GAME,
         Screen::SETTINGS, Decided::No, Screen::SETTINGS},
        {"training", Mission::k_Tutorial, true, Screen::GAME, Screen::GAME, Screen::SETTINGS,
         Decided::No, Screen::SETTINGS},
        {"success", Mission::k_JungleDay_Easy, true, Screen::SUCCESS, Screen::SUCCESS,
         Screen::SUCCESS, Decided::No, Screen::SUCCESS},
        {"failed", Mission::k_JungleDay_Easy, true, Screen::FAILED, Screen::FAILED, Screen::FAILED,
         Decided::No, Screen::FAILED},
        {"dead, failed screen to come", Mission::k_JungleDay_Easy, true, Screen::GAME, Screen::GAME,
         Screen::GAME, Decided::ByDeath, Screen::FAILED},
        {"success wait running", Mission::k_JungleDay_Easy, true, Screen::GAME, Screen::GAME,
         Screen::GAME, Decided::BySuccessWait, Screen::GAME},
        {"training, success wait running", Mission::k_Tutorial, true, Screen::GAME, Screen::GAME,
         Screen::GAME, Decided::BySuccessWait, Screen::GAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(c.mission, 50, c.begun);
        if (c.decided == Decided::ByDeath) player->Die();
        if (c.decided == Decided::BySuccessWait) {
            // Matches the 50 kills passed to StartMission, so the next frame starts the success
            // wait. A false calledOnce marks that wait as begun.
            GUIManagerInGame::KilledAnimals = 50;
            Engine::Step();
            ASSERT_FALSE(screens->calledOnce) << "the success wait has begun";
        }
        screens->stateGame = c.state;
        screens->PauseBtn();
        EXPECT_EQ(screens->stateGame, c.afterPause);
        // Put back so that the second button is tried from the same state, not from what PauseBtn
        // left.
        screens->stateGame = c.state;
        screens->SettingsButton();
        EXPECT_EQ(screens->stateGame, c.afterSettings);
        // Once the end is decided, the key has to be refused just like the settings button.
        InputInjector::Press(KeyCode::C);
        if (c.decided == Decided::ByDeath) {
            // The death slows the clock: its second is counted in game time.
            const float until = Time::time() + 1.2f;
            while (Time::time() < until) Engine::Step();
        } else {
            RunFor(1.2f);
        }
        EXPECT_EQ(screens->stateGame, c.later);
        // Either screen freezes the clock once its delay is over. In the first row the pause is
        // replaced by settings, and the clock still ends at 0.
        const bool frozen = c.afterPause == Screen::PAUSE || c.afterSettings == Screen::SETTINGS;
        EXPECT_EQ(Time::timeScale(), frozen ? 0 : 1);
    }
    // The success wait, never frozen, ends in the success screen.
    RunFor(2);
    // This looks at what the last row left behind, so a row with a running success wait has to
    // stay last. Its 1.2 s and the 2 s above together cover the wait.
    EXPECT_EQ(screens->stateGame, Screen::SUCCESS);
}

// A resume inside the freeze delay keeps the clock running.
TEST_F(MissionScreenTest, ResumeAndSettingDoneCancelAPendingFreeze) {
    struct Case {
        const char* name;
        bool        fromSettings;
        float       resumeAfter;  // s after the button
    };
    // 0.5 and 0.2 s fall inside the freeze delay, so a pending freeze has to be cancelled. By 1.5
    // s the clock stands still and has to be started again.
    const Case cases[] = {{"resume from pause", false, 0.5f},
                          {"settings done", true, 0.2f},
                          {"resume after the freeze", false, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(Mission::k_JungleDay_Easy, 50);
        if (c.fromSettings)
            screens->SettingsButton();
        else
            screens->PauseBtn();
        RunFor(c.resumeAfter);
        if (c.fromSettings)
            screens->SettingDone();
        else
            screens->Resume();
        // Outlasts the delay, so a freeze that was not cancelled would take effect here and leave
        // the clock at 0.
        RunFor(2);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(screens->stateGame, Screen::GAME);
    }
}

TEST_F(MissionScreenTest, NextAdvancesAndWrapsAfterTheLastMission) {
    struct Case {
        int     currentLevel;
        int     nextLevel;
        Mission nextMission;
    };
    // 36 is the last mission: Next goes to 1 instead of 37. The stored level and the mission in
    // GameState have to move together.
    const Case cases[] = {{5, 6, Mission::k_TunnelDark},
                          {35, 36, Mission::k_SeaPortNight_Escape},
                          {36, 1, Mission::k_JungleDay_Easy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        Restart();
        StartMission(static_cast<Mission>(c.currentLevel));
        screens->stateGame = Screen::SUCCESS;
        Engine::Step();
        screens->Next();
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), c.nextLevel);
        EXPECT_EQ(GameState::GetInstance().currentMission, c.nextMission);
        // The load is still pending because no frame has ended since Next.
        EXPECT_EQ(SceneManager::PendingLoad(), "MissionIntro");
    }
}

TEST_F(MissionScreenTest, MenuReopensTheMissionListExceptFromTraining) {
    for (Mission mission : {Mission::k_JungleDay_Easy, Mission::k_Tutorial}) {
        SCOPED_TRACE(static_cast<int>(mission));
        Restart();
        StartMission(mission);
        auto& game        = GameState::GetInstance();
        // Set for both missions, to see that Menu clears it on either path. The results differ
        // although the flag is the same, so openMissionScreen follows the mission.
        game.isInTutorial = true;
        screens->Menu();
        EXPECT_EQ(game.openMissionScreen, mission != Mission::k_Tutorial);
        EXPECT_FALSE(game.isInTutorial);
        EXPECT_EQ(SceneManager::PendingLoad(), "Menu 1");
    }
}

TEST_F(MissionScreenTest, SoundSwitchTogglesTheStoredSettingAndTheLevelSources) {
    StartMission(Mission::k_JungleDay_Easy);
    auto sounds               = GameObject::Create("LevelSound")->AddComponent<LevelSoundManager>();
    sounds->soundEffectSource = sounds->gameObject()->AddComponent<AudioSource>();
    screens->SoundOnOff();
    // The setting is stored as 2 for off and 1 for on, not as 0 and 1. The switch also changes the
    // level source's mute at once, without a frame in between.
    EXPECT_EQ(PlayerPrefs::GetInt("soundfx"), 2);
    EXPECT_TRUE(sounds->soundEffectSource->mute);
    EXPECT_TRUE(screens->soundOffTexture->activeSelf());
    screens->SoundOnOff();
    EXPECT_EQ(PlayerPrefs::GetInt("soundfx"), 1);
    EXPECT_FALSE(sounds->soundEffectSource->mute);
    EXPECT_TRUE(screens->soundOnTexture->activeSelf());
}

}  // namespace

namespace {

// The shipped canvas loads whole: every reference the screens need is wired, the widgets find
// their animators, and nothing is logged as missing.
TEST_F(MissionScreenTest, TheCanvasPrefabLoadsWithEveryReferenceWired) {
    // Capturing starts before the mission does, so messages from loading the canvas are included.
    LogCapture log;
    StartMission(Mission::k_JungleDay_Easy);
    RunFor(2);
    // The fixture's mission controller has no rig, music or minimap; it says so itself.
    for (const auto& line : log.Lines()) {
        // rfind with position 0 tests for a prefix. The exemption covers warnings only; an error
        // from the same controller still fails the count below.
        if (line.text.rfind("GameController on", 0) == 0) continue;
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(screens->gamePlayPanelObj->activeInHierarchy());
    EXPECT_EQ(screens->hints.size(), 10u);
    // The test sets none of these values; they come with the canvas, so a change there has to be
    // repeated here.
    EXPECT_EQ(screens->minZoom, 2);
    EXPECT_EQ(screens->sniperZoomSlider->value(), 21.5f);
    EXPECT_FALSE(screens->sniperZoomSlider->gameObject()->activeSelf());
}

}  // namespace
