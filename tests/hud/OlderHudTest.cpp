// The older immediate-mode HUD: the success test and its wait, the screens drawn each pass on the
// 1024 x 728 canvas scaled to the screen, the shared end-screen latch, the next button's limit and
// the older campaign progress kept by mission scene name.

#include <optional>

#include "engine/base/Time.h"
#include "engine/ui/GUI.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// A mission scene carrying the HUD, its stick and its radar, as a scene document would.
const char* kMission = R"({"objects": [
  {"id": 1, "name": "Joystick"},
  {"id": 2, "name": "Radar", "components": [{"type": "Radar"}]},
  {"name": "HUD", "components": [{"type": "GUI_Controller", "fields": {
     "joystick": {"ref": 1}, "playerRadarScript": {"ref": 2}, "BG": "GUI/PauseBG",
     "counterbg": "GUI/Counter", "healthbg": "GUI/Health", "ammobg": "GUI/Ammo"}}]}
]})";

// Most of the HUD's state is static and shared, so tests set what they need before Open and read
// it back afterwards. What is on the screen is read from the records of the last drawing pass, not
// from the HUD object.
class OlderHudTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The home buttons load this scene, so an empty one must exist for the load to succeed.
        files_.Write("Scenes/Menu 1", R"({"objects": []})");
    }

    // Opens a mission scene of that name with the HUD; its first frame runs.
    void Open(const std::string& scene = "GamePlay1") {
        // The same document is written under whatever name is asked for, because the HUD's
        // campaign rule depends on the scene's name and not on its content.
        files_.Write("Scenes/" + scene, kMission);
        ASSERT_TRUE(Engine::Boot(scene));
        Find();
        Engine::Step();
    }
    // Looks the objects up by name after a scene has booted. In a scene without a stick, joystick
    // is simply left empty.
    void Find() {
        hud      = GameObject::Find("HUD")->GetComponent<GUI_Controller>();
        joystick = GameObject::Find("Joystick");
    }

    // A record of the last pass: a label or texture by its text or texture, a button by its style.
    static std::optional<GUIRecord> Drawn(GUIRecord::Kind kind, const std::string& what) {
        // Returns the first match in drawing order. When two screens offer the same button, as
        // success and game over do with retry, this is the one of the screen drawn first.
        for (const GUIRecord& r : GUI::Records()) {
            if (r.kind != kind) continue;
            const std::string& key = kind == GUIRecord::Kind::Button        ? r.style
                                     : kind == GUIRecord::Kind::DrawTexture ? r.texture
                                                                            : r.text;
            if (key == what) return r;
        }
        return std::nullopt;
    }
    static bool HasButton(const std::string& style) {
        return Drawn(GUIRecord::Kind::Button, style).has_value();
    }
    // The screen titles of the last pass, in drawing order.
    static std::string Titles() {
        // Joining the titles in order lets a test check both which screens are shown and which
        // lies on top: the later title is drawn over the earlier one.
        std::string titles;
        for (const GUIRecord& r : GUI::Records())
            if (r.style == "titlestyle") titles += (titles.empty() ? "" : ", ") + r.text;
        return titles;
    }
    // Presses a button of the last pass; the next frame's pass takes the press.
    static void Press(const std::string& style) {
        // The button must have been drawn in the last pass, since the click is aimed at its
        // record. When this returns, the action has run, but the records may still show the old
        // screen, so tests run one more frame before they look at the new one.
        auto button = Drawn(GUIRecord::Kind::Button, style);
        ASSERT_TRUE(button) << style << " is on the screen";
        GUI::InjectClick(*button);
        Engine::Step();
    }

    Ref<GUI_Controller> hud;
    Ref<GameObject>     joystick;
};

// Every shared value is first set to something a fresh mission must not have, as if left over from
// an earlier one. Needing 10 kills keeps the success test out of the way.
TEST_F(OlderHudTest, CreationAndTheFirstFrameResetTheSharedFlags) {
    GUI_Controller::KilledAnimals = 7;
    GUI_Controller::MarkMissionFailed();
    GUI_Controller::missionSuccess   = true;
    GameController::enemiesShouldDie = 10;
    Time::SetTimeScale(0.5f);
    Open();
    EXPECT_EQ(GUI_Controller::KilledAnimals, 0);
    EXPECT_TRUE(GUI_Controller::resume);
    EXPECT_FALSE(GUI_Controller::missionfailed);
    EXPECT_FALSE(GUI_Controller::missionSuccess);
    EXPECT_EQ(Time::timeScale(), 1);
    // The tip is picked from 1 to 6, so only the range can be checked.
    EXPECT_GE(hud->hintno, 1);
    EXPECT_LE(hud->hintno, 6);
    EXPECT_EQ(hud->hint3, "Rifles are powerful than pistols. \nuse them as much as u can.");
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_EQ(Titles(), "") << "play shows no screen";
}

// Success comes one second after the kills reach the number needed. With none needed that holds
// from the start, so it comes at 1 s; with three kills at 0.5 s it comes at 1.5 s. A failure at
// 0.5 s shows its screen but does not stop the wait, and success then clears it.
TEST_F(OlderHudTest, SuccessFollowsOneSecondAfterTheKillsAndOverridesAFailureMeanwhile) {
    struct Case {
        const char* name;
        int         needed;     // GameController.enemiesShouldDie
        float       killsAt;    // s after the first frame; the kills reach the need
        float       failAt;     // s; a failure path runs then (negative: none)
        float       successAt;  // s after the first frame
    } cases[] = {
        {"none needed: 1 s after the first frame", 0, 0, -1, 1},
        {"three kills at 0.5 s", 3, 0.5f, -1, 1.5f},
        {"a failure during the wait", 0, 0, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameController::enemiesShouldDie = c.needed;
        Open();
        float t     = 0;
        auto  runTo = [&](float until) {
            // t is the time since the first frame. The small margin keeps rounding in the repeated
            // sum of 1/60 from adding a frame too many.
            for (; t + 1e-4f < until; t += 1.0f / 60) Engine::Step();
        };
        if (c.failAt >= 0) {
            runTo(c.failAt);
            GUI_Controller::MarkMissionFailed();
            Engine::Step();
            // The frame above was run outside runTo, so it is counted by hand; otherwise the later
            // checks would be a frame late.
            t += 1.0f / 60;
            EXPECT_EQ(Titles(), "Game Over");
            EXPECT_FALSE(joystick->activeSelf());
        }
        runTo(c.killsAt);
        GUI_Controller::KilledAnimals = c.needed;
        // The checks sit 0.05 s, or three frames, either side of the expected moment, which pins
        // it down without depending on the exact frame.
        runTo(c.successAt - 0.05f);
        EXPECT_FALSE(GUI_Controller::missionSuccess) << "still waiting";
        runTo(c.successAt + 0.05f);
        EXPECT_TRUE(GUI_Controller::missionSuccess);
        EXPECT_FALSE(GUI_Controller::missionfailed);
        EXPECT_FALSE(GUI_Controller::resume);
        EXPECT_EQ(Titles(), "Mission Success");
        // The flag turns false once an end screen has run its one-time actions.
        EXPECT_FALSE(hud->calledOnce);
        EXPECT_FALSE(joystick->activeSelf());
    }
}

// Both end screens share one latch, and whichever shows first uses it. If success is first,
// campaign progress goes from 4 to 5. If game over is first, success is still drawn later but its
// progress step is lost and the value stays at 4.
TEST_F(OlderHudTest, GameOverIsDrawnOverSuccessAndOnlyTheFirstScreensActionsRun) {
    struct Case {
        const char* name;
        bool        failBeforeSuccess;  // the game over shows first and takes the latch
        int         campaignAfter;      // "campaign1Completed", from 4 with "currentLevel" 4
    } cases[] = {
        {"success first", false, 5},
        {"game over first", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // The store is emptied so that the 5 saved by the first case cannot reach the second.
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", 4);
        PlayerPrefs::SetInt("campaign1Completed", 4);
        Open("GamePlay1");
        if (c.failBeforeSuccess) {
            GUI_Controller::MarkMissionFailed();
            Engine::Step();
        }
        RunFor(1.1f);
        ASSERT_TRUE(GUI_Controller::missionSuccess);
        // Only this flag is written and missionSuccess is left true, which is what puts both
        // screens up together.
        GUI_Controller::missionfailed = true;  // a failure path after the success
        const int tip                 = hud->hintno;
        RunFor(0.5f);
        EXPECT_EQ(Titles(), "Mission Success, Game Over");
        EXPECT_EQ(hud->hintno, tip) << "no new tip: the latch is spent";
        EXPECT_FALSE(hud->adstatus);
        EXPECT_EQ(PlayerPrefs::GetInt("campaign1Completed"), c.campaignAfter);
        // Both screens offer retry and home; the game over's come last.
        EXPECT_TRUE(HasButton("nextstyle"));
        int retries = 0;
        // The comparison counts as 1 or 0, so the sum is the number of retry buttons, one for each
        // screen.
        for (const GUIRecord& r : GUI::Records()) retries += r.style == "retrystyle";
        EXPECT_EQ(retries, 2);
    }
}

// Each axis is scaled on its own: 1280 / 1024 = 1.25 across and 720 / 728, about 0.989, down. The
// counter at virtual x 714 and width 202 is therefore drawn at 892.5 with width 252.5. The picture
// is stretched to fill the screen and not fitted with borders.
TEST_F(OlderHudTest, TheVirtualCanvasIsScaledToTheScreen) {
    struct Case {
        int   width, height;  // screen pixels
        float sx, sy;         // expected scale
    } cases[] = {{1024, 728, 1, 1}, {1280, 720, 1.25f, 720.0f / 728}, {2048, 1456, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Engine::Reset();
        Screen::SetResolution(c.width, c.height);
        // Health and ammunition survive the HUD's creation, so they can be set before Open.
        GUI_Controller::health           = 75.5f;
        GUI_Controller::magzenebullets   = 12;
        GUI_Controller::totalbullets     = 90;
        GameController::enemiesShouldDie = 5;
        Open();
        // The kill count is set after Open because creation sets it back to 0. One more frame then
        // draws it.
        GUI_Controller::KilledAnimals = 2;
        Engine::Step();
        EXPECT_FLOAT_EQ(hud->scale.x, c.sx);
        EXPECT_FLOAT_EQ(hud->scale.y, c.sy);
        // Each row names something drawn and its place in virtual units; the screen place is
        // worked out from the case's scale. The kill count and the number needed are two separate
        // labels, so each has its own row.
        struct Expect {
            GUIRecord::Kind kind;
            const char*     what;
            Rect            virtualRect;
        } expects[] = {
            {GUIRecord::Kind::DrawTexture, "GUI/Counter", {714, 50, 202, 82}},
            {GUIRecord::Kind::Label, "2", {796, 56, 200, 82}},
            {GUIRecord::Kind::Label, " / 5", {824, 56, 200, 82}},
            {GUIRecord::Kind::DrawTexture, "GUI/Health", {399, 50, 226, 84}},
            {GUIRecord::Kind::Label, "100 / 75.5", {472, 45, 100, 84}},
            {GUIRecord::Kind::DrawTexture, "GUI/Ammo", {884, 269.2f, 22, 43}},
            {GUIRecord::Kind::Label, "12 / 90", {914, 276.2f, 100, 50}},
            {GUIRecord::Kind::Button, "pausebtnstyle", {924, 50, 90, 70}},
        };
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.what);
            auto r = Drawn(e.kind, e.what);
            ASSERT_TRUE(r);
            EXPECT_NEAR(r->rect.x, e.virtualRect.x, 1e-3);
            EXPECT_NEAR(r->rect.y, e.virtualRect.y, 1e-3);
            EXPECT_NEAR(r->screenRect.x, e.virtualRect.x * c.sx, 1e-2);
            EXPECT_NEAR(r->screenRect.y, e.virtualRect.y * c.sy, 1e-2);
            EXPECT_NEAR(r->screenRect.width, e.virtualRect.width * c.sx, 1e-2);
            EXPECT_NEAR(r->screenRect.height, e.virtualRect.height * c.sy, 1e-2);
        }
    }
}

// Pausing stops game time and hides the stick at once, and the pause screen replaces the play HUD
// in the next pass. Resuming undoes all of it.
TEST_F(OlderHudTest, PauseFreezesTheGameAndResumeGoesOn) {
    GameController::enemiesShouldDie = 1;  // no success while paused
    Open();
    Press("pausebtnstyle");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(hud->pause);
    EXPECT_FALSE(GUI_Controller::resume);
    EXPECT_FALSE(joystick->activeSelf());
    Engine::Step();
    EXPECT_EQ(Titles(), "Game Paused");
    EXPECT_FALSE(HasButton("pausebtnstyle"));
    // A pointer to member lets each row name the tip text it expects. Numbers outside the range,
    // here 0 and 7, fall back to the sixth tip, and the third tip is drawn 10 units further left
    // than the others.
    struct Tip {
        int         hintno;
        std::string GUI_Controller::*text;
        float                        x;  // virtual units
    } tips[] = {{1, &GUI_Controller::hint1, 512},
                {3, &GUI_Controller::hint3, 502},
                {5, &GUI_Controller::hint5, 512},
                {0, &GUI_Controller::hint6, 512},
                {7, &GUI_Controller::hint6, 512}};
    for (const Tip& t : tips) {
        // The number is read again in every pass, so changing it on a paused HUD shows another tip
        // in the next frame, even though game time stands still.
        hud->hintno = t.hintno;
        Engine::Step();
        auto tip = Drawn(GUIRecord::Kind::Label, (*hud).*t.text);
        ASSERT_TRUE(tip) << "tip " << t.hintno;
        EXPECT_EQ(tip->rect, Rect(t.x, 304, 300, 100)) << "tip " << t.hintno;
    }
    Press("resumestyle");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(hud->pause);
    EXPECT_TRUE(GUI_Controller::resume);
    // Time and flags change with the press itself, but the stick and the pause button are checked
    // one frame later, when the play HUD has been drawn again.
    Engine::Step();
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_TRUE(HasButton("pausebtnstyle"));
}

// Being in play is not enough for the pause button: it also needs a mission that has not failed.
// The rest of the play HUD, such as the counter, is still drawn.
TEST_F(OlderHudTest, ThePauseButtonIsNotOfferedOnceTheMissionFailed) {
    GameController::enemiesShouldDie = 1;
    Open();
    GUI_Controller::missionfailed = true;  // resume still true: only the play HUD shows
    Engine::Step();
    EXPECT_FALSE(HasButton("pausebtnstyle"));
    EXPECT_TRUE(Drawn(GUIRecord::Kind::DrawTexture, "GUI/Counter"));
}

// Retry and next both load the mission scene again, but only next raises the level, from 19 to 20.
// Home goes to the menu and is the only one that removes the radar's blips. Time must run again
// after each press, even one made from the pause screen.
TEST_F(OlderHudTest, TheEndButtonsLeaveTheScene) {
    struct Case {
        const char* name;
        bool        pauseFirst;  // else the success screen
        int         level;       // "currentLevel"
        const char* button;
        const char* scene;  // loaded after the press
        int         levelAfter;
        bool        blipsGone;
    } cases[] = {
        {"retry from pause", true, 3, "retrystyle", "GamePlay2", 3, false},
        {"home from pause", true, 3, "homestyle", "Menu 1", 3, true},
        {"next at level 19", false, 19, "nextstyle", "GamePlay2", 20, false},
        {"home from success", false, 19, "homestyle", "Menu 1", 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::SetInt("currentLevel", c.level);
        // One kill needed holds success back so that the pause screen can be used; none needed
        // brings the success screen after a second.
        GameController::enemiesShouldDie = c.pauseFirst ? 1 : 0;
        Open("GamePlay2");
        Ref<GameObject> blip = GameObject::Create("Blip");  // kept over loads: only the radar
        blip->tag            = "radarprefab";               // takes it away
        DontDestroyOnLoad(blip);
        if (c.pauseFirst)
            Press("pausebtnstyle");
        else
            RunFor(1.1f);
        // Draws the screen that holds the button, since Press can only use a button from the last
        // pass.
        Engine::Step();
        // A reference turns false when its object is destroyed, so this copy shows that the old
        // HUD really went, even where a scene of the same name was loaded.
        const Ref<GUI_Controller> before = hud;
        Press(c.button);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
        EXPECT_FALSE(before) << "the old scene is gone";
        EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), c.levelAfter);
        EXPECT_EQ(static_cast<bool>(blip), !c.blipsGone);
    }
}

// The limit includes 19, the last level with a next one to offer; 20 and 36 get no next button.
// Retry and home do not depend on the level.
TEST_F(OlderHudTest, TheNextButtonIsOfferedUpToLevel19) {
    for (int level : {0, 19, 20, 36}) {
        SCOPED_TRACE(level);
        Engine::Reset();
        PlayerPrefs::SetInt("currentLevel", level);
        Open();
        RunFor(1.1f);
        EXPECT_EQ(HasButton("nextstyle"), level <= 19);
        EXPECT_TRUE(HasButton("retrystyle"));
        EXPECT_TRUE(HasButton("homestyle"));
    }
}

// The scene's name selects the campaign, and its progress moves to one past the level just
// finished: level 7 in GamePlay5 turns 7 into 8. Replaying level 2 when progress is already 5 must
// not move it at all. Scenes without an older campaign leave the store as it was.
TEST_F(OlderHudTest, SuccessMovesTheOlderCampaignOnByTheSceneName) {
    struct Case {
        const char* scene;
        int         level;  // "currentLevel"
        const char* key;
        int         before, after;
    } cases[] = {
        {"GamePlay1", 1, "campaign1Completed", 1, 2}, {"GamePlay5", 7, "campaign5Completed", 7, 8},
        {"GamePlay3", 2, "campaign3Completed", 5, 5},  // an earlier level: no change
        {"GamePlay6", 4, "campaign6Completed", 4, 4},  // no older campaign
        {"Training", 4, "campaign1Completed", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Engine::Reset();
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", c.level);
        PlayerPrefs::SetInt(c.key, c.before);
        Open(c.scene);
        RunFor(2);  // many success passes: the rule runs once
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.after);
    }
}

// The HUD here has none of its references set. Pausing needs the stick and going home needs the
// radar, so both gaps are met, yet both buttons still do their work. Several passes run, but each
// gap is logged a single time.
TEST_F(OlderHudTest, AMissingStickOrRadarIsLoggedOnceAndSkipped) {
    files_.Write("Scenes/Bare", R"({"objects": [{"name": "HUD", "components": [
      {"type": "GUI_Controller"}]}]})");
    GameController::enemiesShouldDie = 1;
    // The capture starts before the scene boots so that messages from the HUD's start are counted
    // too.
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Bare"));
    // This scene is booted directly and not through Open, so the HUD has to be looked up here.
    Find();
    Engine::Step();
    Press("pausebtnstyle");
    Engine::Step();
    Press("homestyle");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu 1");
    EXPECT_EQ(log.Count("joystick is not set"), 1);
    EXPECT_EQ(log.Count("no radar on playerRadarScript"), 1);
}

}  // namespace
