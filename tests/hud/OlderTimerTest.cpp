// The older countdown and its companions: the earnings copy seeded on a first run, the older kill
// counter that ends the mission, and the score holder.

#include "engine/base/Time.h"
#include "hud/Coins.h"
#include "hud/DragonCounter.h"
#include "hud/GUI_Controller.h"
#include "hud/GUI_Score.h"
#include "player/FPSInputController.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// Runs the older countdown on a stepped clock. Timer() builds the object and its sound, RunTo()
// steps frames up to a chosen game time, and the tests then read the static flags and counts the
// widgets share. Limits and totals are set before the components that use them are created, but
// headshoots has to wait for the counter's first frame, which clears it.
class OlderTimerTest : public WidgetTest {
  protected:
    // The timer object, awake at t = 0, with its warning sound's object.
    Ref<GUI_Controllerr> Timer(bool withSound = true, bool soundActive = false) {
        // The object stays inactive until timeraudio is assigned, so the component wakes with its
        // sound already in place.
        Ref<GameObject> go = Inactive("Timer");
        if (withSound) {
            sound = GameObject::Create("TimerSound");
            sound->SetActive(soundActive);
        }
        Ref<GUI_Controllerr> timer = go->AddComponent<GUI_Controllerr>();
        timer->timeraudio          = sound;
        go->SetActive(true);
        return timer;
    }

    // Frames of 1/60 s until the game clock reaches t.
    static void RunTo(float t) {
        while (Time::time() + 1e-4f < t) Engine::Step();
    }

    Ref<GameObject> sound;
};

// The expected counts equal the limit minus the whole seconds of game time: with a limit of 10,
// 6.5 s gives 10 - 6 = 4 and 11.5 s gives -1. Before 0.5 s the count is still 0 and gameover still
// true. With "FX" at 1 the sound is on for counts 4 down to 0 and goes off below 0.
TEST_F(OlderTimerTest, TheCountdownStartsHalfASecondInAndSoundsInTheLastSeconds) {
    struct Sample {
        float t;  // s of game time
        int   timeCount;
        bool  sounding;
    };
    struct Case {
        const char*         name;
        int                 limit;        // time_Limit
        // 1 lets the countdown switch the sound. With 2 it is left as found, so the third case
        // starts with it on and still expects it on at -1.
        int                 fx;           // "FX"
        bool                soundActive;  // before
        std::vector<Sample> samples;
    } cases[] = {
        {"ten seconds",
         10,
         1,
         false,
         {{0.3f, 0, false},
          {0.7f, 10, false},
          {5.5f, 5, false},
          {6.5f, 4, true},
          {10.5f, 0, true},
          {11.5f, -1, false}}},
        {"a limit of 0 sounds in the first second only",
         0,
         1,
         false,
         {{0.7f, 0, true}, {1.2f, -1, false}, {3.5f, -3, false}}},
        {"without the older sound effects the sound keeps its state",
         0,
         2,
         true,
         {{0.7f, 0, true}, {1.2f, -1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::SetInt("FX", c.fx);
        GUI_Controllerr::time_Limit = c.limit;
        Ref<GUI_Controllerr> timer  = Timer(true, c.soundActive);
        EXPECT_TRUE(GUI_Controllerr::gameover);
        for (const Sample& s : c.samples) {
            RunTo(s.t);
            EXPECT_EQ(timer->timeCount, s.timeCount) << "at " << s.t;
            EXPECT_EQ(sound->activeSelf(), s.sounding) << "at " << s.t;
            EXPECT_EQ(GUI_Controllerr::gameover, s.t < 0.5f) << "at " << s.t;
        }
    }
}

// Either condition alone ends the mission: head plus body hits reaching the total, or
// killedanimals equal to it. The two are not added up, as the last case shows: 2 hits and 2 kills
// against a total of 3 do not end it.
TEST_F(OlderTimerTest, TheKillCounterStopsTheCountdownAndWinsTwoSecondsLater) {
    struct Case {
        const char* name;
        int         total;       // totalanimals
        int         head, body;  // hits at 1 s
        int         killed;      // killedanimals at 1 s
        bool        ends;
    } cases[] = {
        {"hits reach the total", 3, 2, 1, 0, true},
        {"kills equal the total", 3, 0, 0, 3, true},
        {"short of both", 3, 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GUI_Controllerr::time_Limit = 30;
        DragonCounter::totalanimals = c.total;
        DragonCounter::headshoots   = 9;  // reset on the counter's first frame
        Ref<GUI_Controllerr> timer  = Timer();
        Ref<DragonCounter>   count  = GameObject::Create("Counter")->AddComponent<DragonCounter>();
        Engine::Step();
        EXPECT_EQ(DragonCounter::headshoots, 0);
        EXPECT_EQ(DragonCounter::totalanimals, c.total) << "not reset";
        RunTo(1);
        DragonCounter::headshoots      = c.head;
        DragonCounter::bodyshoots      = c.body;
        DragonCounter::killedanimals   = c.killed;
        // A win has to clear this flag, whereas a run that falls short leaves it set.
        GUI_Controllerr::missionfailed = true;  // the older health ran out meanwhile
        Engine::Step();
        EXPECT_EQ(count->totalkilled, c.head + c.body);
        EXPECT_EQ(GUI_Controllerr::timerstop, c.ends);
        // Taken just after the condition was met, at about 1.02 s. The win is due near 3.02 s,
        // which the samples at 2.9 and 3.1 s enclose.
        const int left = timer->timeCount;
        RunTo(2.9f);
        EXPECT_FALSE(GUI_Controllerr::missionsuccess) << "2 s of wait";
        RunTo(3.1f);
        EXPECT_EQ(GUI_Controllerr::missionsuccess, c.ends);
        EXPECT_EQ(GUI_Controllerr::missionfailed, !c.ends);
        if (c.ends) {
            EXPECT_EQ(timer->timeCount, left) << "the countdown stands";
        }
    }
}

// The counter does not remember that it has begun an ending. Hits that match from 1 s to 2 s start
// one per frame, and these come due from about 3 s to 4 s, so missionsuccess cleared at 3.1 s is
// set again by 3.6 s.
TEST_F(OlderTimerTest, EveryFrameInWhichTheConditionHoldsStartsAnotherEnding) {
    DragonCounter::totalanimals = 1;
    GameObject::Create("Counter")->AddComponent<DragonCounter>();
    Engine::Step();
    RunTo(1);
    DragonCounter::bodyshoots = 1;
    RunTo(2);  // a second of frames that each start an ending
    DragonCounter::bodyshoots = 0;
    RunTo(3.1f);
    ASSERT_TRUE(GUI_Controllerr::missionsuccess);
    GUI_Controllerr::missionsuccess = false;
    RunTo(3.6f);
    EXPECT_TRUE(GUI_Controllerr::missionsuccess) << "a later ending sets it again";
}

// A stored 0 is treated like a missing entry, so a player who has spent everything also gets 600.
// The next frame refreshes the copy from the store, so an amount written elsewhere shows up in
// Coins::earning.
TEST_F(OlderTimerTest, CoinsCopiesTheEarningsAndSeedsAFirstRunWith600) {
    struct Case {
        const char* name;
        bool        stored;
        int         earnings;
        int         after;
    } cases[] = {
        {"first run", false, 0, 600}, {"stored 0", true, 0, 600}, {"kept", true, 250, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::UseMemory();
        if (c.stored) PlayerPrefs::SetInt("Earnings", c.earnings);
        GameObject::Create("Coins")->AddComponent<Coins>();
        Engine::Step();
        EXPECT_EQ(PlayerPrefs::GetInt("Earnings"), c.after);
        EXPECT_EQ(Coins::earning, c.after);
        PlayerPrefs::SetInt("Earnings", 900);  // earned elsewhere
        Engine::Step();
        EXPECT_EQ(Coins::earning, 900);
    }
}

TEST_F(OlderTimerTest, TheBoundTimerOperationsStoreOnlyHigherValues) {
    Ref<GUI_Controllerr> timer = Timer();
    GameObject::Create("Score")->AddComponent<GUI_Score>();
    EXPECT_EQ(GUI_Score::score, 0);
    Engine::Step();
    // This test creates no Coins component, so the copy and the stored amount are both set to 500
    // by hand.
    Coins::earning = 500;
    PlayerPrefs::SetInt("Earnings", 500);
    // The operations are called by name, so these strings have to match the bound names. 400 is
    // below 500 and is dropped; 700 replaces it.
    timer->gameObject()->SendMessage("earnings", 400);
    EXPECT_EQ(PlayerPrefs::GetInt("Earnings"), 500);
    timer->gameObject()->SendMessage("earnings", 700);
    EXPECT_EQ(PlayerPrefs::GetInt("Earnings"), 700);

    timer->level = 1;  // savedlevel 1
    timer->gameObject()->SendMessage("CheckLevel");
    EXPECT_FALSE(PlayerPrefs::HasKey("LastLevel"));
    timer->level = 4;
    timer->gameObject()->SendMessage("CheckLevel");
    EXPECT_EQ(PlayerPrefs::GetInt("LastLevel"), 4);

    FPSInputController::firecount = 3;
    timer->gameObject()->SendMessage("waittoshow");
    EXPECT_EQ(FPSInputController::firecount, 0);
}

// With a limit of 0 the count passes 0, where the sound would go on, and reaches -1, where it
// would go off. About 90 frames run, yet the message appears a single time.
TEST_F(OlderTimerTest, AMissingWarningSoundIsLoggedOnce) {
    PlayerPrefs::SetInt("FX", 1);
    LogCapture           log;
    Ref<GUI_Controllerr> timer = Timer(false);
    RunTo(1.5f);
    EXPECT_EQ(timer->timeCount, -1);
    EXPECT_EQ(log.Count("timeraudio is not set"), 1);
}

}  // namespace
