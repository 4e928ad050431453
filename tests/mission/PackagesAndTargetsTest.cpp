// The package collection of missions 20 and 23 and the target destruction of mission 21, with the
// shipped managers: counts and banners, the countdowns, the extraction point they open, the
// waves they force, and the managers switching themselves off in the other missions.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioHistory.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MiniMap.h"
#include "hud/GPSIndicator.h"
#include "mission/Checkpoint.h"
#include "mission/CollectibleManager.h"
#include "mission/DestructableObject.h"
#include "mission/DestructibleManager.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

// Plays a mission with one real manager prefab, through player moves, direct calls to Collect or
// Destruct and stretches of game time, then reads the outcome from counters, timers, banners and
// waves. StartWith fills the three references below and must come first; a short run has to follow
// before the manager's counts mean anything. Tests that loop over cases call Reset before
// StartWith, so that one level's state does not leak into the next. Expected times are measured
// from a Time::time() taken just before or after the event.
class PackagesAndTargetsTest : public LevelObjectTest {
  protected:
    // The mission scene with the shipped extraction point and one of the managers; the
    // managers' start runs with the next frame.
    void StartWith(Mission mission, const char* manager) {
        StartLevel(mission);
        // The kill totals below rest on this number: the level starts with 5 kills needed, and
        // waves of 4 take that to 9, 13 and 17.
        controller->lastWaveCount = 4;  // the size of a held-back wave
        extraction                = Spawn("Checkpoint", {0, 0, -30})->GetComponent<Checkpoint>();
        auto obj                  = Spawn(manager);
        // Both lookups go to the same object, so the reference for the manager it does not carry
        // stays empty. TheManagersServeOnlyTheirMissions uses this to tell which one it holds.
        packages                  = obj->GetComponent<CollectibleManager>();
        targets                   = obj->GetComponent<DestructibleManager>();
    }
    // Needs a StartWith with "DestructibleManager" before it, since targets is empty otherwise;
    // at() throws for an index past the list.
    Ref<DestructableObject> Target(int i) const {
        return targets->destructibles.at(i)->GetComponent<DestructableObject>();
    }
    // An open point must be both visible and touchable, so a renderer without its collider counts
    // as closed.
    static bool Shown(const Ref<Checkpoint>& point) {
        return point->GetComponent<Renderer>()->enabled() &&
               point->GetComponent<SphereCollider>()->enabled();
    }

    Ref<Checkpoint>          extraction;
    Ref<CollectibleManager>  packages;
    Ref<DestructibleManager> targets;
};

TEST_F(PackagesAndTargetsTest, CollectingTheLastPackageOpensTheExtractionPoint) {
    struct Case {
        Mission mission;
        bool    timed;            // the collection runs against the clock
        float   extractionTimer;  // s of the extraction countdown; 0 none
        int     waveAfter;        // the held wave is released in mission 20
    };
    const Case cases[] = {{Mission::k_TunnelCollection, true, 0, 1},
                          {Mission::k_PathwayDocuments, false, 135, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartWith(c.mission, "CollectibleManager");
        // Lets the manager's start run; the package total and the timer are not set up before
        // that.
        RunSeconds(0.05f);
        ASSERT_EQ(packages->totalCollectibles, 5);
        EXPECT_EQ(packages->timerStarted, c.timed);
        EXPECT_EQ(controller->holdLastWave, c.timed);
        // Declared outside the loop because the time of the fifth pick-up is the base for the
        // arrow banner further down.
        float collected = 0;
        for (int i = 0; i < 5; ++i) {
            auto package = packages->collectibles[i]->GetComponent<Checkpoint>();
            // The package is taken by standing on it, not by calling Collect, so its collider and
            // the player's contact are tested too. The time is read before the next frame, so the
            // banner search cannot miss the message.
            MovePlayer(package->transform()->position());
            collected = Time::time();
            RunSeconds(0.1f);
            EXPECT_EQ(packages->collectedCollectibles, i + 1);
            EXPECT_FALSE(package->GetComponent<SphereCollider>()->enabled()) << "taken";
            EXPECT_FALSE(package->children.at(0)->activeSelf());
            EXPECT_GE(BannerAt("Packages: " + std::to_string(i + 1) + "/5", collected), 0);
            MovePlayer(kFarAway);
            RunSeconds(2.5f, 0.05f);  // one banner at a time
        }
        EXPECT_FALSE(packages->timerStarted);
        // Read once the timer has stopped and compared again 2 s later: a timer still running
        // would have moved on by then.
        const float left = packages->timerValue;
        EXPECT_TRUE(Shown(extraction));
        EXPECT_EQ(GPSIndicator::instance->target, extraction->transform());
        EXPECT_TRUE(Ticked(0));
        EXPECT_EQ(controller->currentWaveIndex, c.waveAfter);
        EXPECT_EQ(extraction->timerCheckpoint, c.extractionTimer > 0);
        if (c.extractionTimer > 0) {
            EXPECT_EQ(extraction->timerLimit, c.extractionTimer);
            EXPECT_TRUE(extraction->timerStarted);
        }
        // Brings the clock to 0.1 + 2.5 + 2 = 4.6 s after the last pick-up, past the arrow banner
        // due at 4 s with its 0.2 s of tolerance.
        RunSeconds(2, 0.05f);
        EXPECT_NEAR(BannerAt("<color=cyan>Follow the arrow</color>", collected), collected + 4,
                    0.2f);
        EXPECT_EQ(packages->timerValue, left) << "the HUD timer keeps its last value";
        if (c.timed) {
            // The label holds whole seconds, so the fraction is cut off before formatting: 93.7 s
            // left would be compared as 93.
            EXPECT_EQ(screens->levelTimeText->text, screens->GetTimeString(static_cast<int>(left)));
        }
    }
}

TEST_F(PackagesAndTargetsTest, TheCollectionTimeOutBringsWavesOneAndTwoAndFailsNothing) {
    StartWith(Mission::k_TunnelCollection, "CollectibleManager");
    // Must be set before the first frame, while the manager has not started. A limit of 3 s is
    // also short enough for the low-time warning to be on from the beginning.
    packages->timerLimit = 3;
    RunSeconds(0.05f);
    EXPECT_TRUE(LowTimeWarningOn());
    // Stops at 0.05 + 2.9 = 2.95 s, just short of the limit; the 0.1 s run after it crosses the 3
    // s.
    RunSeconds(2.9f);
    EXPECT_EQ(controller->currentWaveIndex, 0);
    const float out = Time::time();
    RunSeconds(0.1f);
    EXPECT_FALSE(packages->timerStarted);
    EXPECT_EQ(packages->timerValue, 0);
    EXPECT_FALSE(LowTimeWarningOn());
    // Two waves come with the one time-out, taking the index from 0 to 2 within that 0.1 s.
    EXPECT_EQ(controller->currentWaveIndex, 2);
    EXPECT_EQ(GameController::enemiesShouldDie, 5 + 4) << "the held-back wave becomes due";
    RunSeconds(1.2f);
    EXPECT_NEAR(BannerAt("Enemies Alerted!"), out + 1, 0.15f);
    EXPECT_EQ(screens->stateGame, Screen::GAME);

    // Direct calls stand in for walking to the packages; all five land in the same frame and still
    // have to add up to a full collection.
    for (int i = 0; i < 5; ++i) packages->Collect();  // collecting still completes
    EXPECT_TRUE(Shown(extraction));
    EXPECT_EQ(controller->currentWaveIndex, 2) << "wave 1 is not forced again";
}

TEST_F(PackagesAndTargetsTest, TheManagersServeOnlyTheirMissions) {
    struct Case {
        const char* manager;
        Mission     mission;
        bool        serves;
    };
    const Case cases[] = {{"CollectibleManager", Mission::k_TunnelCollection, true},
                          {"CollectibleManager", Mission::k_PathwayDocuments, true},
                          {"CollectibleManager", Mission::k_TunnelDestruction, false},
                          {"CollectibleManager", Mission::k_JungleDay_Easy, false},
                          {"DestructibleManager", Mission::k_TunnelDestruction, true},
                          {"DestructibleManager", Mission::k_TunnelCollection, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manager << " in " << static_cast<int>(c.mission));
        Reset();
        StartWith(c.mission, c.manager);
        RunSeconds(0.05f);
        const bool packageManager = static_cast<bool>(packages);
        // The static instance of the matching manager type must be set where it serves and empty
        // where it does not, as other code reaches the manager through it.
        const auto instance       = packageManager ? static_cast<bool>(CollectibleManager::instance)
                                                   : static_cast<bool>(DestructibleManager::instance);
        EXPECT_EQ(instance, c.serves);
        const auto& objects = packageManager ? packages->collectibles : targets->destructibles;
        EXPECT_EQ(objects.front()->activeSelf(), c.serves);
        auto self = packageManager ? packages->gameObject() : targets->gameObject();
        EXPECT_EQ(self->activeSelf(), c.serves);
        // Rules out a held wave when the manager does not serve. For a serving manager the
        // expression is false either way, which fits mission 23, where no wave is held.
        EXPECT_FALSE(controller->holdLastWave && !c.serves);
    }
}

TEST_F(PackagesAndTargetsTest, AfterTheFirstTargetReinforcementsComeEveryThirtySeconds) {
    StartWith(Mission::k_TunnelDestruction, "DestructibleManager");
    RunSeconds(0.1f, 0.1f);
    ASSERT_EQ(targets->totalDestructibles, 3);
    EXPECT_TRUE(targets->timerStarted);
    EXPECT_TRUE(controller->holdLastWave);
    RunSeconds(10, 0.1f);
    EXPECT_EQ(GameController::enemiesShouldDie, 5) << "no reinforcements before a target";
    // Starts the 30 s rhythm. Counted from here, the checks fall at 29.5 s (still 5), 31 s (9) and
    // 61 s (13).
    Target(0)->Destruct();
    EXPECT_EQ(targets->destructedDestructibles, 1);
    RunSeconds(29.5f, 0.1f);
    EXPECT_EQ(GameController::enemiesShouldDie, 5);
    RunSeconds(1.5f, 0.1f);
    EXPECT_EQ(GameController::enemiesShouldDie, 9);
    EXPECT_EQ(controller->currentWaveIndex, 1);
    // Destroying the same target twice must neither raise the count nor shift the rhythm, or the
    // check at 61 s would fail.
    Target(0)->Destruct();  // a second blast changes nothing
    EXPECT_EQ(targets->destructedDestructibles, 1);
    RunSeconds(30, 0.1f);
    EXPECT_EQ(GameController::enemiesShouldDie, 13);

    Target(1)->Destruct();
    RunSeconds(2.5f, 0.1f);
    const float last = Time::time();
    Target(2)->Destruct();
    // Checked with no frame in between, so the last wave, the stopped timer and the open
    // extraction point all have to come from within Destruct. It is 63.5 s after the first target,
    // well before the next regular wave at 90 s.
    EXPECT_EQ(GameController::enemiesShouldDie, 17) << "the last target sends one more";
    EXPECT_FALSE(targets->timerStarted);
    EXPECT_TRUE(Shown(extraction));
    EXPECT_TRUE(extraction->timerStarted);
    EXPECT_EQ(extraction->timerLimit, 58);
    EXPECT_EQ(GPSIndicator::instance->target, extraction->transform());
    EXPECT_TRUE(Ticked(0));
    RunSeconds(8, 0.1f);
    EXPECT_GE(BannerAt("Targets Destroyed: 3/3", last), 0);
    EXPECT_NEAR(BannerAt("Get to the extraction point!", last), last + 3, 0.15f);
    EXPECT_NEAR(BannerAt("<color=cyan>Follow the arrow</color>", last), last + 7, 0.15f);
    // Ends 63.5 + 8 + 35 = 106.5 s after the first target, beyond the 90 s mark where another wave
    // would have raised the total to 21.
    RunSeconds(35, 0.1f);
    EXPECT_EQ(GameController::enemiesShouldDie, 17) << "none once the targets are down";
}

TEST_F(PackagesAndTargetsTest, ADestroyedTargetShowsItsDestructionAndItsSoundObeysTheSetting) {
    struct Case {
        int  soundfx;  // preference; -1 never stored
        bool heard;
    };
    // Just the stored value 1 turns the sound on; 2 and a missing preference are both silent.
    const Case cases[] = {{1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundfx);
        Reset();
        StartWith(Mission::k_TunnelDestruction, "DestructibleManager");
        RunSeconds(0.05f);
        // The preference changes after the manager has started, so the sound has to follow the
        // value in force at the blast. For -1 the key is deleted rather than stored.
        if (c.soundfx < 0)
            PlayerPrefs::DeleteKey("soundfx");
        else
            PlayerPrefs::SetInt("soundfx", c.soundfx);
        auto      target   = Target(0);
        auto      animator = target->rigidBodies.at(1)->GetComponentInChildren<Animator>(true);
        // Taken before the blast, so that the later check shows exactly one marker going, whatever
        // else is on the map.
        const int maps     = MiniMap::MarkerCount();
        // Drops earlier sounds; otherwise the count could include something other than this blast.
        AudioHistory::Clear();
        ASSERT_FALSE(animator->enabled());
        target->Destruct();
        RunSeconds(0.05f);
        EXPECT_TRUE(target->destructed);
        EXPECT_TRUE(animator->enabled());
        EXPECT_TRUE(target->explosionEffect->activeSelf());
        EXPECT_FALSE(target->transform()->Find("CPU/destroyCPUText"));
        EXPECT_EQ(MiniMap::MarkerCount(), maps - 1);
        EXPECT_EQ(AudioHistory::Count("Sounds/TargetExplosion"), c.heard ? 1 : 0);
        EXPECT_GE(BannerAt("Targets Destroyed: 1/3"), 0);
    }
}

TEST_F(PackagesAndTargetsTest, RunningOutOfTimeForTheTargetsFailsTheMissionTwoSecondsLater) {
    StartWith(Mission::k_TunnelDestruction, "DestructibleManager");
    targets->timerLimit = 3;
    // Passes the 3 s limit by a frame or so. The failure is then due at about 5 s: the checks
    // below fall at 4.9 s, still in the game, and at 5.2 s, failed.
    RunSeconds(3.05f);
    const float out = Time::time();
    RunSeconds(0.05f);
    EXPECT_FALSE(targets->timerStarted);
    EXPECT_EQ(targets->timerValue, 0);
    EXPECT_NEAR(BannerAt("You ran out of time!"), out, 0.1f);
    EXPECT_FALSE(LowTimeWarningOn());
    RunSeconds(1.8f);
    EXPECT_EQ(screens->stateGame, Screen::GAME);
    RunSeconds(0.3f);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
}

}  // namespace
