// The play HUD's readouts and warnings: the time format, the timer by mission, the kill
// counter, health and ammo, and the low-time and low-health warnings.

#include <climits>

#include "core/MissionDetails.h"
#include "engine/audio/AudioHistory.h"
#include "mission/BombManager.h"
#include "mission/CollectibleManager.h"
#include "mission/DestructibleManager.h"
#include "mission/HostageManager.h"
#include "mission/LevelSoundManager.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// The readout tests start a mission, write figures into the shared statics and managers, step a
// frame and compare the text, bars and animators of the mission screen. Here the formatter is
// called directly: minutes are not carried into hours, so 3725 s gives 62:05, and negative input
// down to INT_MIN gives 00:00. The returned text is also kept in timeString.
TEST_F(MissionScreenTest, GetTimeStringShowsMinutesAndSeconds) {
    StartMission(Mission::k_JungleDay_Easy);
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},   {9, "00:09"},    {60, "01:00"}, {65, "01:05"},  {599, "09:59"},
        {600, "10:00"}, {3725, "62:05"}, {-1, "00:00"}, {-61, "00:00"}, {INT_MIN, "00:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(screens->GetTimeString(seconds), text) << seconds << " s";
        EXPECT_EQ(screens->timeString, text);
    }
}

TEST_F(MissionScreenTest, TheTimerShowsTheMissionsCountdown) {
    struct Case {
        const char* name;
        int         mission;
        bool        objectiveDone;  // all hostages saved, all targets destroyed
        // 70 shows as 01:10. -1 means that no checkpoint countdown runs, and missions that would
        // show it then fall back to the mission clock.
        float       checkpoint;     // timerValueFromCP
        const char* shown;
    };
    // Mission 2 keeps the hostage text even with all hostages saved and a checkpoint running,
    // while mission 15 turns to the checkpoint once they are saved. Mission 1 ignores the
    // checkpoint.
    const Case cases[] = {
        {"mission clock", 1, false, 70, "00:02"},
        {"bomb text", 5, false, -1, "bomb 00:41"},
        {"hostage text", 2, true, 70, "hostage 00:33"},
        {"hostages left", 15, false, 70, "hostage 00:33"},
        {"hostages saved, checkpoint running", 15, true, 70, "01:10"},
        {"hostages saved, no checkpoint", 15, true, -1, "00:02"},
        {"packages", 20, false, 70, "00:05"},
        {"targets left", 21, false, 70, "00:06"},
        {"targets destroyed", 21, true, 70, "01:10"},
        {"extraction countdown", 23, false, 70, "01:10"},
        {"before the extraction countdown", 24, false, -1, "00:02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(static_cast<Mission>(c.mission), 50);
        auto hostages = GameObject::Create("H")->AddComponent<HostageManager>();
        auto bombs    = GameObject::Create("B")->AddComponent<BombManager>();
        auto packages = GameObject::Create("C")->AddComponent<CollectibleManager>();
        auto targets  = GameObject::Create("D")->AddComponent<DestructibleManager>();
        Engine::Step();  // the managers' own start-up (their counts and countdowns) is done
        // Every source gets a different time whatever the mission, so the text shown tells which
        // one was chosen.
        hostages->totalHostages            = 2;
        hostages->savedHostages            = c.objectiveDone ? 2 : 0;
        hostages->currentTimerString       = "hostage 00:33";
        bombs->currentTimerText            = GameObject::Create("BombText")->AddComponent<Text>();
        bombs->currentTimerText->text      = "bomb 00:41";
        // Fractions are cut off, 5.9 to 00:05 and 6.5 to 00:06, and these values lie far enough
        // from a whole second that one more frame does not change the text.
        packages->timerValue               = 5.9f;
        targets->timerValue                = 6.5f;
        targets->totalDestructibles        = 3;
        targets->destructedDestructibles   = c.objectiveDone ? 3 : 1;
        screens->timerValueFromCP          = c.checkpoint;
        stats->totalTimePlayedCurrentLevel = 2.5f;
        Engine::Step();
        EXPECT_EQ(screens->levelTimeText->text, c.shown);
    }
}

TEST_F(MissionScreenTest, TheKillCounterShowsTheMissionsTarget) {
    struct Case {
        int         mission;
        int         needed;
        const char* shown;
    };
    // Mission 10 shows one more than the 12 it was given, and mission 38 shows the infinity sign
    // instead of its 999.
    const Case cases[] = {{1, 12, "3 / 12"}, {10, 12, "3 / 13"}, {38, 999, "3 / ∞"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        Restart();
        StartMission(static_cast<Mission>(c.mission), c.needed);
        GUIManagerInGame::KilledAnimals = 3;
        Engine::Step();
        EXPECT_EQ(screens->killCounter->text, c.shown);
    }
}

// A magazine size of 0 and a missing mission record are skipped, leaving the last figures.
TEST_F(MissionScreenTest, HealthAndAmmoFollowTheSharedFiguresAndSkipBadDivisors) {
    StartMission(Mission::k_JungleDay_Easy);
    const int full = MissionDetails::GetInstance().MissionAt(0)->playerHealth;
    ASSERT_GT(full, 0);
    struct Case {
        const char* name;
        float       health;
        int         magazine, reserve, perMagazine;
        float       bar;
        int         icons;
        const char* ammo;
    };
    // The ten icons show the magazine's share: 15 of 30 lights 5. The rows run in this order
    // without a restart, since the third expects the 5 icons left by the second while its text and
    // bar already move on.
    const Case cases[] = {
        {"full", static_cast<float>(full), 30, 90, 30, 1, 10, "30 / 90"},
        {"half", full / 2.f, 15, 60, 30, 0.5f, 5, "15 / 60"},
        {"no magazine size: icons kept", full / 4.f, 7, 60, 0, 0.25f, 5, "7 / 60"},
        {"empty magazine", full / 4.f, 0, 60, 30, 0.25f, 0, "0 / 60"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GUIManagerInGame::health                  = c.health;
        GUIManagerInGame::magazinebullets         = c.magazine;
        GUIManagerInGame::totalbullets            = c.reserve;
        GUIManagerInGame::totalbulletsPerMagazine = c.perMagazine;
        Engine::Step();
        EXPECT_NEAR(screens->healthCounter->value(), c.bar, 1e-5);
        int icons = 0;
        for (auto& icon : screens->ammoBulletsHUD) icons += icon->activeSelf() ? 1 : 0;
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(screens->ammoCounter->text, c.ammo);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    GameState::GetInstance().currentMission = Mission::k_None;  // no record: the bar stays
    // Without a mission record there is no full health to divide by, so the bar stays at the 0.25
    // of the last row. About six frames run, but the message is logged once.
    GUIManagerInGame::health                = 1;
    RunFor(0.1f);
    EXPECT_NEAR(screens->healthCounter->value(), 0.25f, 1e-5);
    EXPECT_EQ(log.Count("health bar kept"), 1);
}

TEST_F(MissionScreenTest, LowTimeAndLowHealthSwitchOnAndOffOnce) {
    StartMission(Mission::k_TunnelBombs);
    auto soundObj       = GameObject::Create("LevelSound");
    auto sounds         = soundObj->AddComponent<LevelSoundManager>();
    sounds->timerSource = soundObj->AddComponent<AudioSource>();
    sounds->timerSource->SetClip(AudioClip::Create("Tick", 0.5f));
    sounds->timerSource->loop = true;
    auto timerAnimator        = screens->levelTimeText->GetComponent<Animator>();
    // The health animator sits on the bar's first child, so the order of the children in the
    // canvas matters.
    auto healthAnimator =
        screens->healthCounter->transform()->GetChild(0)->gameObject()->GetComponent<Animator>();
    ASSERT_TRUE(timerAnimator && healthAnimator);
    EXPECT_FALSE(timerAnimator->enabled());
    EXPECT_FALSE(healthAnimator->enabled());

    screens->UnTriggerLowTime();  // without a trigger: nothing
    EXPECT_EQ(AudioHistory::Count("Tick"), 0);
    screens->TriggerLowTime();
    // The second trigger must not restart the sound, so a single play of Tick is counted.
    screens->TriggerLowTime();
    EXPECT_EQ(AudioHistory::Count("Tick"), 1);
    EXPECT_TRUE(timerAnimator->enabled());
    // The calls act at once: no frame is stepped between a trigger and these checks.
    EXPECT_EQ(screens->levelTimeText->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(sounds->timerSource->isPlaying());
    screens->UnTriggerLowTime();
    screens->UnTriggerLowTime();
    EXPECT_FALSE(timerAnimator->enabled());
    EXPECT_EQ(screens->levelTimeText->color, Color::white);
    EXPECT_FALSE(sounds->timerSource->isPlaying());

    RunFor(1.6f);  // the play panel shows
    screens->AnimateLowHealth();
    Engine::Step();
    screens->AnimateLowHealth();  // already on: the state keeps playing
    Engine::Step();
    EXPECT_TRUE(healthAnimator->enabled());
    EXPECT_TRUE(healthAnimator->GetCurrentAnimatorStateInfo(0).IsName("healthBarAnim"));
    screens->DeAnimateLowHealth();
    EXPECT_FALSE(healthAnimator->enabled());
}

}  // namespace

namespace {

// The end screen's statistics panel: figures counted up to the exact numbers, the bonus paid
// only on success; with no kills needed the headshot share counts as 0.
TEST_F(MissionScreenTest, TheStatisticsPanelPaysTheBonusOnlyOnSuccess) {
    struct Case {
        const char* name;
        Screen      end;
        int         needed;
        const char* bonus;
        float       bonusBar;
    };
    // The bonus fits the mean of headshot share and accuracy: 2 of 4 kills is 50 %, and (50 + 60)
    // / 2 = 55. With no kills needed the share is 0, giving 30. A plain division by -2 would give
    // -100 % and a negative bonus, so negative counts are treated like 0.
    const Case cases[] = {{"success", Screen::SUCCESS, 4, "+55", 0.55f},
                          {"failure", Screen::FAILED, 4, "+0", 0},
                          {"no kills needed", Screen::SUCCESS, 0, "+30", 0.3f},
                          {"negative kills needed", Screen::SUCCESS, -2, "+30", 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(Mission::k_JungleDay_Easy, c.needed);
        screens->stateGame = c.end;
        Engine::Step();  // the end bookkeeping runs its own, empty, panel first
        // Read only after that step, so that whatever the empty panel adds is left out of the
        // difference.
        const int pointsBefore = stats->killPointsCurrentLevel;
        screens->GameOverStats(2, 60, 35, 999);
        RunFor(2.2f);
        EXPECT_EQ(screens->headShotGameOverText->text, "2");
        EXPECT_EQ(screens->accuracyGameOverText->text, "60%");
        EXPECT_EQ(screens->longestShotGameOverText->text, "35m");
        EXPECT_EQ(screens->BonusPointsGameOverText->text, c.bonus);
        EXPECT_NEAR(screens->statsBar[3]->value(), c.bonusBar, 1e-5);
        // c.bonus + 1 steps the pointer past the plus sign, so "+55" is read as 55. The points
        // rise by exactly the amount shown, which is 0 on failure.
        EXPECT_EQ(stats->killPointsCurrentLevel - pointsBefore, std::stoi(c.bonus + 1));
    }
}

}  // namespace
