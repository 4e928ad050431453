// Checkpoints: the extraction point before and after the last kill, the countdown with its
// warning and its failure, the forced wave, and what the other kinds do on the player's entry.

#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MiniMap.h"
#include "hud/GPSIndicator.h"
#include "mission/Checkpoint.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

using Type = Checkpoint::CheckpointType;

// Drives a spawned checkpoint through the player's own movement: a test starts a level, places the
// point, moves the player in or out, lets time run and reads what changed in GameState, the
// controller, the HUD and the map. The kill count, the wave counter and the finish flag are shared
// by the whole process, so table tests call Reset() before each row. The level has to be started
// before the point is spawned, and kill counts are set before the entry that should judge them.
class CheckpointTest : public LevelObjectTest {
  protected:
    static constexpr Vector3 kAt{0, 0, 30};

    // The shipped extraction point, shown, of the given kind.
    Ref<Checkpoint> Point(Type type) {
        // A spawned point starts hidden, so its kind is set before Enable() makes it reachable.
        auto point  = Spawn("Checkpoint", kAt)->GetComponent<Checkpoint>();
        point->type = type;
        point->Enable();
        return point;
    }
    // The move alone only changes a position; the short run gives the trigger time to report the
    // contact.
    void Enter() {
        MovePlayer(kAt);
        RunSeconds(0.05f);
    }
    void Leave() {
        MovePlayer(kFarAway);
        RunSeconds(0.05f);
    }
    // True needs both parts on; false tells only that at least one of them is off.
    static bool Shown(const Ref<Checkpoint>& point) {
        return point->GetComponent<Renderer>()->enabled() &&
               point->GetComponent<SphereCollider>()->enabled();
    }
    bool Finished() const { return GameState::GetInstance().shouldFinishLevel; }
};

TEST_F(CheckpointTest, TheExtractionPointFinishesOnlyAfterTheLastKillAndLeavingWithdrawsIt) {
    struct Case {
        Mission mission;
        int     objective;  // ticked by the finish; -1 none
    };
    const Case cases[] = {{Mission::k_TunnelHostages_Legendary, 2},
                          {Mission::k_PathwayBlockage, 2},
                          {Mission::k_PathwayDocuments, 1},
                          {Mission::k_TunnelDark, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        // The 4 is the number of kills the level asks for, so 3 is one short and 4 is enough.
        StartLevel(c.mission, 4);
        screens->SetEnabled(false);  // its own end test ticks objectives at the last kill too
        auto point = Point(Type::k_Finish);
        point->EnableTimer(45);
        GPSIndicator::instance->EnableGPSIndicator(point->transform());
        GUIManagerInGame::KilledAnimals = 3;
        // Taken before the entry, since the banner is due one second after it; the run to about
        // 1.25 s covers that moment.
        const float entered             = Time::time();
        Enter();
        RunSeconds(1.2f);
        EXPECT_NEAR(BannerAt("Eliminate all enemies first!"), entered + 1, 0.1f);
        EXPECT_FALSE(Finished());
        EXPECT_TRUE(point->timerStarted) << "the countdown keeps running";
        // The kill count rises while the player is outside, so the second Enter() is a fresh entry
        // judged against 4 of 4.
        Leave();
        GUIManagerInGame::KilledAnimals = 4;
        Enter();
        EXPECT_TRUE(Finished());
        EXPECT_FALSE(point->timerStarted);
        EXPECT_FALSE(GPSIndicator::instance->isActive);
        // With objective 2, 0 and 1 must stay unticked; -1 equals no index, so that row demands
        // that all three stay unticked.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Ticked(i), i == c.objective) << "objective " << i;
        const float stopped = point->timerValue;
        RunSeconds(1);
        EXPECT_EQ(point->timerValue, stopped);
        Leave();
        EXPECT_FALSE(Finished()) << "stepping out clears the flag";
    }
}

TEST_F(CheckpointTest, ACountdownWarnsBelowTenSecondsAndFailsTheMissionTwoSecondsAfterZero) {
    StartLevel(Mission::k_TunnelHostages_Legendary);
    auto point = Point(Type::k_Finish);
    point->EnableTimer(45);
    Engine::Step(0.05f);
    EXPECT_EQ(screens->timerValueFromCP, 45) << "the HUD gets the value before the decrement";
    EXPECT_NEAR(point->timerValue, 44.95f, 1e-4f);
    RunSeconds(34.8f, 0.05f);  // 10.15 s left
    EXPECT_FALSE(LowTimeWarningOn());
    // 10.15 - 0.3 leaves 9.85 s, just under the limit of ten.
    RunSeconds(0.3f, 0.05f);
    EXPECT_TRUE(LowTimeWarningOn());
    // The 9.85 s left run out about 0.15 s before this run ends.
    RunSeconds(10, 0.05f);
    ASSERT_FALSE(point) << "gone at 0";
    EXPECT_FALSE(LowTimeWarningOn());
    // Zero was passed about 0.15 s earlier, so the checks below fall near 1.95 s and 2.25 s after
    // it, on either side of the two-second delay. The failure has to arrive although the point no
    // longer exists.
    const float out = Time::time();
    RunSeconds(1.8f, 0.05f);
    EXPECT_EQ(screens->stateGame, Screen::GAME);
    RunSeconds(0.3f, 0.05f);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    for (const auto& banner : banners) EXPECT_LT(banner.at, out) << "no banner: " << banner.text;
}

TEST_F(CheckpointTest, AForcingPointStartsItsWaveOnceAndIsGone) {
    StartLevel(Mission::k_JungleDay_Easy);
    // All three values differ from what the forced wave should leave (2, false and 0), so each
    // check after the entry proves a change.
    controller->currentWaveIndex     = 1;
    controller->holdLastWave         = true;
    GameController::waveIndexCounter = 3;
    auto point                       = Point(Type::k_ForceNextWave);
    // Stops here if the point names another wave, as the checks below count on 2.
    ASSERT_EQ(point->nextWaveIndex, 2);
    GPSIndicator::instance->EnableGPSIndicator(point->transform());
    Enter();
    EXPECT_FALSE(point);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    EXPECT_EQ(GameController::waveIndexCounter, 0);
    EXPECT_FALSE(controller->holdLastWave);
    EXPECT_FALSE(GPSIndicator::instance->isActive);
    // The wave index is already 2 and could not reveal a second start; a counter falling from 2
    // back to 0 would.
    GameController::waveIndexCounter = 2;
    Leave();
    Enter();
    EXPECT_EQ(controller->currentWaveIndex, 2) << "walking through its place does nothing";
    EXPECT_EQ(GameController::waveIndexCounter, 2);
}

TEST_F(CheckpointTest, EachKindDoesItsOwnOnEntry) {
    struct Case {
        const char* name;
        Type        type;
        int         kills;         // of 4
        bool        finished;      // the finish flag after entry
        bool        holdReleased;  // GameController.holdLastWave cleared
        bool        hidden;        // the point and its companions switch off
        const char* banner;        // at once; "" none
    };
    // The last row has all 4 kills and still expects no finish, showing that the kind decides and
    // not the count alone.
    const Case cases[] = {
        {"next wave", Type::k_NextWave, 0, false, true, false, ""},
        {"finish if all killed, one left", Type::k_FinishIfAllKilled, 3, false, false, false,
         "You must eliminate all terrorists!"},
        {"finish if all killed", Type::k_FinishIfAllKilled, 4, true, false, false, ""},
        {"a package without a package manager", Type::k_Collectible, 0, false, false, true, ""},
        {"a target", Type::k_Destructible, 0, false, false, true, ""},
        {"empty", Type::k_Empty, 4, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row steps out of its point, so a finish flag raised by one row must not reach the
        // next, which expects it down.
        Reset();
        StartLevel(Mission::k_JungleDay_Easy, 4);
        controller->holdLastWave = true;
        auto point               = Point(c.type);
        auto companion           = point->children.at(0);
        ASSERT_TRUE(companion->activeSelf());
        // Counted once the point is in place, so a hidden point must take exactly one marker away.
        const int markers               = MiniMap::MarkerCount();
        GUIManagerInGame::KilledAnimals = c.kills;
        const float entered             = Time::time();
        Enter();
        EXPECT_EQ(Finished(), c.finished);
        EXPECT_EQ(controller->holdLastWave, !c.holdReleased);
        EXPECT_EQ(Shown(point), !c.hidden);
        EXPECT_EQ(companion->activeSelf(), !c.hidden);
        EXPECT_EQ(MiniMap::MarkerCount(), c.hidden ? markers - 1 : markers);
        // An empty string means that no banner at all may have appeared, not merely none with a
        // certain text.
        if (*c.banner) {
            EXPECT_NEAR(BannerAt(c.banner), entered, 0.1f);
        } else {
            EXPECT_TRUE(banners.empty());
        }
    }
}

TEST_F(CheckpointTest, ShowingAndHidingSwitchesTheRendererAndTheSphereTrigger) {
    StartLevel(Mission::k_JungleDay_Easy);
    // Spawned directly, because Point() would already have shown it.
    auto point = Spawn("Checkpoint", kAt)->GetComponent<Checkpoint>();
    EXPECT_FALSE(Shown(point)) << "the extraction point starts hidden";
    Enter();
    EXPECT_FALSE(Finished()) << "a hidden point cannot be reached";
    // The player must be outside before the point is shown, so that the next Enter() crosses into
    // it.
    Leave();
    point->Enable();
    EXPECT_TRUE(Shown(point));
    // Meets the kill target whatever number the level has set, leaving visibility as the thing
    // under test.
    GUIManagerInGame::KilledAnimals = GameController::enemiesShouldDie;
    Enter();
    EXPECT_TRUE(Finished());
    point->Disable();
    EXPECT_FALSE(Shown(point));
    // The children are switched by calls of their own, and EnableChildren() turns them on while
    // the point itself stays hidden.
    point->DisableChildren();
    EXPECT_FALSE(point->children.at(0)->activeSelf());
    point->EnableChildren();
    EXPECT_TRUE(point->children.at(0)->activeSelf());
}

}  // namespace
