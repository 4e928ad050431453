// The ads, pacing and rate-prompt calls of the in-mission screens, with the services' default
// answers (no ad loaded, no rate panel due): the screens behave as without any ad.

#include <functional>

#include "engine/platform/PlatformConfig.h"
#include "engine/ui/Button.h"
#include "services/AdsManagerWG.h"
#include "services/ServerManager.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// Plays missions to an end, pause or retry and checks that ad and pacing services without an ad to
// show never hold up the screens. A case restarts the world, optionally adds the services, starts
// a mission, then changes state through the screen controller and lets the clock run. Results are
// read from the buttons, the panels, PlayerPrefs and captured log lines. The services must be
// added after the restart and before the mission starts, and a log capture must open before the
// action whose lines it counts.
class AdsCallsTest : public MissionScreenTest {
  protected:
    // The scene's ads facade and the persistent pacing service, as the first scene makes them;
    // a gap of 0 lets every interstitial request through the pacing, before and after the
    // remote configuration arrives.
    static void AddServices() {
        // Both the static gap and the configured value are set before the component exists, so it
        // finds 0 from whichever it reads first.
        ServerManager::TimeBetweenInterstitialAds = 0;
        PlatformConfig::Set("remoteConfig.values.TimeBetweenInterstitialAds", "0");
        GameObject::Create("ServerManager")->AddComponent<ServerManager>();
        GameObject::Create("AdsManager")->AddComponent<AdsManagerWG>();
    }

    // True needs at least one button and no disabled one, so an empty list counts as not enabled
    // instead of passing by default.
    bool EndButtonsEnabled() const {
        for (const auto& obj : screens->endScreenButtons)
            if (!obj->GetComponent<Button>()->interactable) return false;
        return !screens->endScreenButtons.empty();
    }

    // Sets the static failure flag before the state, so the controller finds both in agreement
    // when it next runs.
    void End(bool failed) {
        GUIManagerInGame::missionfailed = failed;
        screens->stateGame              = failed ? Screen::FAILED : Screen::SUCCESS;
    }
};

// Brackets the moment the buttons come on. For a failure the checks fall at 2.30 s and 2.40 s
// around 2.35; for a win at 0.15 s and 0.25 s around 0.2. The rows without services expect the
// same times, so a missing service must not delay the player.
TEST_F(AdsCallsTest, TheEndScreensReachTheirButtonsThroughTheInterstitialStep) {
    struct Case {
        const char* name;
        Mission     mission;
        bool        failed;
        bool        services;
        float       buttonsAt;  // s after the end screen first shows
        bool        rateCheck;  // the rate popup is asked 3 s after a win
    };
    const Case cases[] = {
        {"failure", Mission::k_JungleDay_Easy, true, true, 2.35f, false},
        {"failure, no services", Mission::k_JungleDay_Easy, true, false, 2.35f, false},
        {"success", Mission::k_JungleDay_Easy, false, true, 0.2f, true},
        {"success, no services", Mission::k_JungleDay_Easy, false, false, 0.2f, true},
        {"training success", Mission::k_Tutorial, false, true, 0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.services) AddServices();
        StartMission(c.mission);
        // Switches the buttons off first, so finding them enabled later proves that the
        // interstitial step did it.
        screens->DisableEndScreenButtons();
        LogCapture log;
        End(c.failed);
        RunFor(c.buttonsAt - 0.05f);
        EXPECT_FALSE(EndButtonsEnabled()) << "before the interstitial step";
        RunFor(0.1f);
        EXPECT_TRUE(EndButtonsEnabled()) << "after the interstitial step";
        EXPECT_EQ(log.Count("forced interstitial requested"), c.services ? 1 : 0);
        // Brings a win to 3.75 s, past the rate check at 3 s. Two winning rows each expect a count
        // of 1, so the saved counter has to start from 0 in each case. The training win leaves it
        // at 0.
        RunFor(3.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("missionsSucceeded", 0), c.rateCheck ? 1 : 0)
            << "the rate check counts the win";
        EXPECT_EQ(log.Count("rpScript"), 0) << "the canvas wires the rate popup";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// An end that comes while a pause or settings freeze is pending: the end screen cancels it and
// runs the clock, so its timed steps (interstitial, end buttons, rate check) still come.
TEST_F(AdsCallsTest, TheEndScreensRunTheClockWhateverFreezeWasPending) {
    struct Case {
        const char*           name;
        Mission               mission;
        // Captures the fixture and not its references: the table is built before the restart, and
        // the steps must reach the screens and player of the current case.
        std::function<void()> steps;
        Screen                end;
    };
    const Case cases[] = {
        {"delayed failure inside the pause delay", Mission::k_JungleDay_Easy,
         [this] {
             screens->PauseBtn();
             screens->FailMissionWithWait(0.5f);
         },
         Screen::FAILED},
        {"delayed failure due with the settings freeze", Mission::k_JungleDay_Easy,
         [this] {
             screens->SettingsButton();
             screens->FailMissionWithWait(0.5f);
         },
         Screen::FAILED},
        {"death inside the pause delay", Mission::k_JungleDay_Easy,
         [this] {
             screens->PauseBtn();
             RunFor(0.5f);
             player->Die();
         },
         Screen::FAILED},
        {"win at once when the game UI comes back", Mission::k_TunnelDark,
         [this] {
             screens->PauseBtn();
             RunFor(0.2f);
             // Arranges a finished level while the pause is still pending; bringing the game UI
             // back then has to end in a win.
             GUIManagerInGame::KilledAnimals            = 5;
             GameState::GetInstance().shouldFinishLevel = true;
             screens->EnableGameUI();
         },
         Screen::SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        AddServices();
        StartMission(c.mission);
        screens->DisableEndScreenButtons();
        LogCapture log;
        c.steps();
        // Time enough for the 0.5 s failure delay and for a pending freeze to land. The scale is
        // checked here and again 4 s later, since a late freeze could stop the clock after the end
        // screen is up.
        RunFor(1.5f);
        EXPECT_EQ(screens->stateGame, c.end);
        EXPECT_EQ(Time::timeScale(), 1);
        RunFor(4);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(EndButtonsEnabled());
        // Exactly one request: the cancelled pause must neither swallow the interstitial step nor
        // make it run twice.
        EXPECT_EQ(log.Count("forced interstitial requested"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("missionsSucceeded", 0), c.end == Screen::SUCCESS ? 1 : 0)
            << "the rate check counts the win";
    }
}

TEST_F(AdsCallsTest, TheGiftBoxStaysHiddenWithoutARewardedAd) {
    struct Case {
        const char* name;
        Screen      state;
        bool        services;
    };
    const Case cases[] = {
        {"play", Screen::GAME, true},
        {"failed", Screen::FAILED, true},
        {"success", Screen::SUCCESS, true},
        {"success, no services", Screen::SUCCESS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.services) AddServices();
        StartMission(Mission::k_JungleDay_Easy);
        // Shows the box by hand, so finding it hidden half a second later is the screen's doing
        // and not its starting state.
        screens->watchVideoGiftBox->SetActive(true);
        // The play row stays in the running mission, where the end panel must remain off; the
        // other rows go through the end screen.
        if (c.state != Screen::GAME) End(c.state == Screen::FAILED);
        RunFor(0.5f);
        EXPECT_EQ(screens->successFailedPanelObj->activeSelf(), c.state != Screen::GAME);
        EXPECT_FALSE(screens->watchVideoGiftBox->activeSelf());
    }
}

// Pins the medal limit from both sides: 21 medals bring the offer and 20 do not, with or without
// services in the 21 case. A refused offer also leaves the already-shown flag down.
TEST_F(AdsCallsTest, TheRecoveryKitOffersOnlyTheMedalsButton) {
    struct Case {
        const char* name;
        int         medals;
        bool        services;
        bool        offered;
    };
    const Case cases[] = {
        {"21 medals", 21, true, true},
        {"21 medals, no services", 21, false, true},
        {"20 medals", 20, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.services) AddServices();
        StartMission(Mission::k_JungleDay_Easy);
        stats->totalMedals = c.medals;
        screens->EnableInjection();
        EXPECT_EQ(screens->injectionPanel->activeSelf(), c.offered);
        EXPECT_EQ(screens->injectionAlreadyShown, c.offered);
        // Without an offer the panel is off, so the state of its two buttons is not checked.
        if (!c.offered) continue;
        EXPECT_TRUE(screens->injectionButtonMedals->activeSelf());
        EXPECT_FALSE(screens->injectionButtonAds->activeSelf());
    }
}

// Counts one log line per action. The actions are lambdas without captures, which convert to plain
// function pointers and receive the controller of the current case as an argument.
TEST_F(AdsCallsTest, ButtonsAskTheServicesAsTheScreensSay) {
    using Action = void (*)(GUIManagerInGame&);
    struct Case {
        const char* name;
        Action      action;  // none: the first frame
        bool        services;
        const char* line;
    };
    const Case cases[] = {
        {"first frame", nullptr, true, "banner hidden"},
        {"pause", [](GUIManagerInGame& g) { g.PauseBtn(); }, true, "banner requested"},
        {"resume", [](GUIManagerInGame& g) { g.Resume(); }, true, "banner hidden"},
        {"retry", [](GUIManagerInGame& g) { g.Retry(); }, true, "interstitial requested"},
        {"menu", [](GUIManagerInGame& g) { g.Menu(); }, true, "interstitial requested"},
        {"next", [](GUIManagerInGame& g) { g.Next(); }, true, "interstitial requested"},
        {"retry, no services", [](GUIManagerInGame& g) { g.Retry(); }, false,
         "no ServerManager; no interstitial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.services) AddServices();
        LogCapture log;
        StartMission(Mission::k_JungleDay_Easy);
        if (c.action) {
            // Drops the lines of the mission start. The first frame already logs "banner hidden"
            // once, so without this the resume row would count 2.
            log.Clear();
            c.action(*screens);
        }
        EXPECT_EQ(log.Count(c.line), 1);
    }
}

}  // namespace
