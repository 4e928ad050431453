// The hostages of the shipped hostage manager: waves and their timers, the release by standing
// beside a hostage, the stand-up and the run, hits and death, the countdown that sends the
// soldiers, the HUD text and the timer refill, and what the last release does per mission.

#include "enemies/EnemyAI.h"
#include "engine/audio/AudioHistory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "hud/GPSIndicator.h"
#include "mission/Checkpoint.h"
#include "mission/HostageManager.h"
#include "services/AdButtonScheduling.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

using State = HostageScript::HostageState;

// The fixture gives each test one spawned manager and short ways to reach its hostages. A test
// starts the level, calls Hostages(), then opens waves, moves the player or calls the hostages
// directly, and lets time pass with RunSeconds() before it reads states, bars, banners and timers.
// Tests that start a level for each case call Reset() first, and then Hostages() again, because
// At() goes through the manager stored last.
class HostageTest : public LevelObjectTest {
  protected:
    // The shipped manager: waves of 2, 1 and 1 hostages (210, 180 and 150 s); the last one is
    // escorted. The first wave is open unless told otherwise.
    Ref<HostageManager> Hostages(bool openFirstWave = true) {
        manager = Spawn("HostageManager")->GetComponent<HostageManager>();
        // Passing false leaves the manager with no wave open, so a test can shorten or cut
        // waveTimers before ActivateHostages() hands the times out.
        if (openFirstWave) manager->ActivateHostages(0);
        return manager;
    }
    // Needs an earlier Hostages() call. The at() lookups make a wrong wave or index fail at once
    // instead of reading past a list.
    Ref<HostageScript> At(int wave, int index) const {
        return manager->hostages.at(wave).at(index);
    }
    // One unit along the world x axis, whichever way the hostage faces. That is near enough for
    // the release to count, as the five-second test relies on.
    static Vector3 Beside(const Ref<HostageScript>& hostage) {
        return hostage->transform()->position() + Vector3{1, 0, 0};
    }
    // activeInHierarchy also takes the parents into account, so a bar that is itself on but sits
    // under a hidden canvas counts as not shown.
    static bool Shown(const Ref<Slider>& bar) { return bar->gameObject()->activeInHierarchy(); }

    // Replaced by every Hostages() call.
    Ref<HostageManager> manager;
};

TEST_F(HostageTest, TheManagerHidesAndNumbersEveryHostage) {
    StartLevel(Mission::k_JungleDay_Hostages);
    Hostages(false);
    ASSERT_EQ(manager->hostages.size(), 3u);
    EXPECT_EQ(manager->totalHostages, 4);
    EXPECT_EQ(manager->currentWave, -1);
    // Wave and index pairs. The id packs both into one number, wave times ten plus index: the
    // second hostage of wave 0 has id 1 and the first of wave 1 has id 10.
    const int ids[][2] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
    for (const auto& [w, j] : ids) {
        EXPECT_EQ(At(w, j)->id, 10 * w + j);
        EXPECT_FALSE(At(w, j)->gameObject()->activeSelf()) << "hostage " << w << "-" << j;
        EXPECT_FALSE(At(w, j)->activated);
    }
    EXPECT_EQ(Prefabs::Load("HostageManager")->name, "HostageManager") << "blasts find it so";
}

TEST_F(HostageTest, OpeningAWaveShowsItsHostagesWithItsTimerAndLaterWavesABanner) {
    struct Case {
        int   wave;
        int   opened;  // hostages shown
        float timer;   // s each gets
        bool  banner;  // "Hurry up!" 2 s later
    };
    const Case cases[] = {
        {0, 2, 210, false}, {1, 1, 180, true}, {2, 1, 150, true}, {3, 0, 0, true}};
    const std::string hurry = "Hurry up! More hostages need to be saved!";
    StartLevel(Mission::k_JungleDay_Hostages);
    Hostages(false);
    // All cases share one manager and no hostage is released, so each wave opens on top of the
    // unsaved ones before it. The order matters: the last case reads the text left by wave 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        // Passed to BannerAt() as the earliest time to search from, so the banner of wave 1 is not
        // taken for that of wave 2. BannerAt() gives -1 when it finds none.
        const float opened = Time::time();
        manager->ActivateHostages(c.wave);
        EXPECT_EQ(manager->currentWave, c.wave);
        EXPECT_EQ(manager->waveSaved, 0);
        // The two runs, 1.9 s and 1.1 s, bracket the banner due at 2 s and add up to the 3 s taken
        // off the timer below.
        RunSeconds(1.9f);
        EXPECT_EQ(BannerAt(hurry, opened), -1);
        RunSeconds(1.1f);
        if (c.banner)
            EXPECT_NEAR(BannerAt(hurry, opened), opened + 2, 0.05f);
        else
            EXPECT_EQ(BannerAt(hurry, opened), -1);
        if (c.wave < 3) {
            for (int j = 0; j < c.opened; ++j) {
                EXPECT_TRUE(At(c.wave, j)->gameObject()->activeSelf());
                EXPECT_TRUE(At(c.wave, j)->activated);
                // Wave 0, for example, has 210 - 3 = 207 s left here.
                EXPECT_NEAR(At(c.wave, j)->timerValue, c.timer - 3, 0.05f);
            }
        } else {
            // Past the waves: nothing opens, the wave counts as saved, the HUD text stays.
            EXPECT_TRUE(manager->AllHostagesSavedForWave(3));
            EXPECT_FALSE(manager->GetCurrentHostage());
            // 150 s less the 3 s run is 147 s, or 2 min 27 s. Three more seconds pass in this case
            // without changing the text.
            EXPECT_EQ(manager->currentTimerString, "02:27");  // wave 2's last text
        }
    }
}

TEST_F(HostageTest, OnlyTheHostageMissionsMarkTheRewardedOfferLowOnTime) {
    struct Case {
        Mission mission;
        bool    hostageMission;
    };
    const Case cases[] = {{Mission::k_JungleDay_Hostages, true},
                          {Mission::k_TunnelHostages_Legendary, true},
                          {Mission::k_CompoundNight_StealthHostage, true},
                          {Mission::k_PathwayRescue_Hostage, true},
                          {Mission::k_JungleDay_Easy, false},
                          {Mission::k_TunnelBombs, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartLevel(c.mission);
        auto offers = GameObject::Create("Offers")->AddComponent<AdButtonScheduling>();
        Hostages(false);
        EXPECT_EQ(manager->activeInScene, c.hostageMission);
        // Set before the wave opens, because opening it copies the time to the hostages. From 16 s
        // the runs below stop at 15.5, 14.5 and 9.5 s, on either side of the two limits.
        manager->waveTimers[0] = 16;
        manager->ActivateHostages(0);
        RunSeconds(0.5f);  // 15.5 s left
        EXPECT_FALSE(offers->timeLow);
        RunSeconds(1);  // 14.5 s
        EXPECT_EQ(offers->timeLow, c.hostageMission);
        // At 14.5 s the offer is already marked but the HUD is still calm, so the two signals have
        // separate limits.
        EXPECT_FALSE(LowTimeWarningOn());
        RunSeconds(5);  // 9.5 s
        EXPECT_TRUE(LowTimeWarningOn()) << "the HUD warns in any mission";
    }
}

TEST_F(HostageTest, StayingBesideAHostageForFiveSecondsFreesItAndLeavingEarlyStartsOver) {
    StartLevel(Mission::k_JungleDay_Hostages);
    Hostages();
    auto hostage = At(0, 0);
    MovePlayer(Beside(hostage));
    RunSeconds(4);
    EXPECT_TRUE(Shown(hostage->slider));
    // The bar shows the seconds spent beside the hostage, so it reads 4 after 4 s.
    EXPECT_NEAR(hostage->slider->value(), 4, 0.05f);
    MovePlayer(kFarAway);
    RunSeconds(0.1f);
    EXPECT_EQ(hostage->diffuseTime, hostage->totalDiffuseTime) << "the progress is lost";
    EXPECT_FALSE(Shown(hostage->slider));

    MovePlayer(Beside(hostage), 137);  // the facing does not matter
    // Together with the first visit this makes 8.9 s beside the hostage, yet it stays tied: the
    // five seconds must be unbroken.
    RunSeconds(4.9f);
    EXPECT_EQ(hostage->hostageState, State::TiedUp);
    // Taken just before the release, at 4.9 s of the visit. The release falls within the next 0.2
    // s, so the banner's time must lie between this value and the time of the check.
    const float freed = Time::time();
    RunSeconds(0.2f);
    EXPECT_EQ(hostage->hostageState, State::StandTransition);
    EXPECT_FALSE(hostage->activated);
    EXPECT_EQ(manager->savedHostages, 1);
    EXPECT_EQ(manager->waveSaved, 1);
    EXPECT_FALSE(hostage->blindFoldObj->activeSelf());
    EXPECT_FALSE(hostage->transform()->Find("Canvas/SaveMe"));
    EXPECT_FALSE(hostage->slider->transform()->parent()->gameObject()->activeSelf());
    EXPECT_GE(BannerAt("Hostages Saved = 1/4"), freed);
    EXPECT_LE(BannerAt("Hostages Saved = 1/4"), Time::time());
    // Wave 0 has two hostages and one is still tied.
    EXPECT_FALSE(manager->AllHostagesSavedForWave(0));
    hostage->ReleaseHostage();  // only a tied hostage is released
    EXPECT_EQ(manager->savedHostages, 1);
}

TEST_F(HostageTest, AFreedHostageStandsUpRunsAndLeavesOrWaitsWhenEscorted) {
    for (bool escorted : {false, true}) {
        SCOPED_TRACE(escorted ? "escorted" : "not escorted");
        Reset();
        StartLevel(Mission::k_JungleDay_Hostages);
        Hostages();
        // Wave 2 holds the escorted hostage. Opening it after wave 0 makes both hostages used by
        // this test active.
        manager->ActivateHostages(2);
        RunSeconds(0.05f);
        auto hostage = escorted ? At(2, 0) : At(0, 0);
        ASSERT_EQ(hostage->rescuableHostage, escorted);
        // Called directly, which skips the five seconds of standing beside the hostage.
        hostage->ReleaseHostage();
        auto healthBar = hostage->healthSlider;
        EXPECT_EQ(healthBar->transform()->parent()->gameObject()->activeSelf(), escorted);
        // 1.4 s ends just before the animation does, and the 0.2 s after it passes the end at 1.5
        // s.
        RunSeconds(1.4f);  // the stand-up animation lasts 1.5 s
        EXPECT_EQ(hostage->hostageState, State::StandTransition);
        RunSeconds(0.2f);
        ASSERT_EQ(hostage->hostageState, State::Running);
        EXPECT_FALSE(hostage->sittingCollider->enabled());
        EXPECT_TRUE(hostage->standingCollider->enabled());
        EXPECT_TRUE(hostage->agent->enabled());
        if (escorted) {
            // The last argument tells whether the player fired. 30 points take the bar from 1 to
            // 0.7, so it shows a fraction of 100 points. Unlike a tied hostage, a running escorted
            // one loses health by the amount of damage.
            hostage->ApplyDamage(30, {}, {}, false, false);
            RunSeconds(0.1f);
            EXPECT_NEAR(healthBar->value(), 0.7f, 1e-4f);
        }
        // The goal point comes within 2 m.
        hostage->target->SetPosition(hostage->transform()->position() + Vector3{0, 0, 1.5f});
        RunSeconds(0.1f);
        // The reference turns false once the hostage is gone, so the checks that follow use it in
        // the escorted case alone.
        EXPECT_EQ(static_cast<bool>(hostage), escorted) << "a hostage that is not escorted leaves";
        if (escorted) {
            EXPECT_EQ(hostage->hostageState, State::StandIdle);
            EXPECT_FALSE(hostage->agent->enabled());
            EXPECT_FALSE(healthBar->transform()->parent()->gameObject()->activeSelf());
        }
    }
}

TEST_F(HostageTest, TheSecondHitKillsAndTheMissionFailsTwoSecondsAfterTheBanner) {
    struct Case {
        const char* name;
        // Just the sign is read: below zero the test calls Die(), otherwise it fires two bullets
        // and byPlayer names the shooter.
        int         hitsByPlayer;  // -1: a blast kills it instead of bullets
        bool        byPlayer;
        const char* banner;
    };
    const Case cases[] = {{"the player's second shot", 2, true, "You Killed The Hostage!"},
                          {"an enemy's second shot", 0, false, "The Hostage was killed!"},
                          {"a blast", -1, false, "The Hostage was killed!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_JungleDay_Hostages);
        Hostages();
        auto hostage = At(0, 1);
        auto spine   = hostage->transform()->Find("Bip001 Spine2")->GetComponent<Rigidbody>();
        // Empties the sound history so that the count of one below covers this case alone.
        AudioHistory::Clear();
        float died = 0;
        if (c.hitsByPlayer < 0) {
            hostage->Die();
            died = Time::time();
        } else {
            // The size of the damage does not matter while the hostage is tied: 5000 points leave
            // it alive, and a second hit of 1 point kills it.
            hostage->ApplyDamage(5000, {}, {}, false, c.byPlayer);
            EXPECT_FALSE(hostage->dead) << "a tied hostage survives its first bullet";
            EXPECT_TRUE(hostage->sittingCollider->enabled());
            hostage->ApplyDamage(1, {}, {}, false, c.byPlayer);
            // The collider goes off with the second hit itself, but the death follows 0.2 to 0.3 s
            // later.
            EXPECT_FALSE(hostage->sittingCollider->enabled());
            RunSeconds(0.2f);
            EXPECT_FALSE(hostage->dead);
            RunSeconds(0.1f);
            // The death came somewhere in the last 0.1 s, so its middle is taken as the time. The
            // banner check allows 0.1 s either way.
            died = Time::time() - 0.05f;
        }
        EXPECT_TRUE(hostage->dead);
        EXPECT_EQ(hostage->friendlyFire, c.byPlayer);
        EXPECT_FALSE(hostage->animator->enabled());
        EXPECT_FALSE(spine->isKinematic) << "the body falls as a ragdoll";
        EXPECT_EQ(AudioHistory::Count("Sounds/HostageDie"), 1);
        RunSeconds(0.1f);
        EXPECT_NEAR(BannerAt(c.banner), died, 0.1f);
        // Brings the time since the death to about 1.8 s, when the game must still run. The next
        // 0.3 s passes the two-second mark.
        RunSeconds(1.7f);
        EXPECT_EQ(screens->stateGame, Screen::GAME);
        RunSeconds(0.3f);
        EXPECT_EQ(screens->stateGame, Screen::FAILED);
        EXPECT_TRUE(GUIManagerInGame::missionfailed);
    }
}

TEST_F(HostageTest, TheCountdownRunsFromTheBeginAndAtZeroSendsTheSoldiersThatMove) {
    // The false holds back the start of the mission, so hostages can be open while their timers
    // stand still.
    StartLevel(Mission::k_JungleDay_Hostages, 5, false);
    Hostages(false);
    manager->waveTimers[0] = 3;
    manager->ActivateHostages(0);
    Ref<EnemyAI> soldiers[2];  // [0] moves, [1] is static
    for (int i = 0; i < 2; ++i) {
        auto brain = GameObject::Create("Soldier" + std::to_string(i));
        auto body  = GameObject::Create("Body");
        // The tag sits on the child while EnemyAI sits on the parent, so the manager's order must
        // reach a soldier whose tagged object is not the one with the script.
        body->transform()->SetParent(brain->transform());
        body->tag                  = "EnemySoldier";
        soldiers[i]                = brain->AddComponent<EnemyAI>();
        soldiers[i]->isStealthMode = true;
        soldiers[i]->isStaticEnemy = i == 1;
    }
    auto hostage = At(0, 0);
    // Longer than the 3 s timer, so a countdown running too early would already have ended.
    RunSeconds(5);
    EXPECT_EQ(hostage->timerValue, 3) << "no countdown before the begin";
    EXPECT_FALSE(hostage->CanBeHitByEnemies());

    controller->missionBegun = true;
    // Leaves 3 - 2.5 = 0.5 s. The text drops the fraction and reads 00:00 while the timer is still
    // above zero, so the soldiers have no target yet.
    RunSeconds(2.5f);
    EXPECT_NEAR(hostage->timerValue, 0.5f, 0.05f);
    EXPECT_EQ(hostage->timerString, "00:00");
    EXPECT_EQ(manager->currentTimerString, "00:00");
    EXPECT_TRUE(hostage->CanBeHitByEnemies()) << "bullets reach it below 1 s";
    EXPECT_FALSE(soldiers[0]->target);
    // Takes the timer from 0.5 s to below zero, which is what sends the soldiers.
    RunSeconds(1);
    EXPECT_TRUE(hostage->enemiesActivated);
    ASSERT_TRUE(soldiers[0]->target);
    EXPECT_EQ(soldiers[0]->target->gameObject()->tag.str(), "Hostage");
    EXPECT_EQ(soldiers[0]->targetTag, "Hostage");
    EXPECT_FALSE(soldiers[0]->targetPlayer);
    EXPECT_EQ(soldiers[0]->enemyState, EnemyAI::EnemyState::Attack) << "sent to attack";
    EXPECT_FALSE(soldiers[1]->target);
    EXPECT_NE(soldiers[1]->enemyState, EnemyAI::EnemyState::Attack);
    EXPECT_EQ(screens->stateGame, Screen::GAME) << "the time running out fails nothing";
    EXPECT_FALSE(hostage->dead);
}

TEST_F(HostageTest, EnemyBulletsReachAHostageOnlyLateInItsTimeAfterTheAlarmOrInMission22) {
    struct Case {
        Mission mission;
        float   timer;
        bool    alarm;
        bool    reached;
    };
    // Each later row changes one condition of the first: the time left, the alarm or the mission.
    // Any one of them is enough to let bullets through.
    const Case cases[] = {{Mission::k_JungleDay_Hostages, 100, false, false},
                          {Mission::k_JungleDay_Hostages, 0.9f, false, true},
                          {Mission::k_JungleDay_Hostages, 100, true, true},
                          {Mission::k_PathwayRescue_Hostage, 100, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mission) << " " << c.timer << " s "
                                        << (c.alarm ? "alarm" : ""));
        Reset();
        StartLevel(c.mission);
        Hostages();
        controller->alarmRaised = c.alarm;
        // No time runs between this and the check, so the answer comes from the values as they
        // stand at the call.
        At(0, 0)->timerValue    = c.timer;
        EXPECT_EQ(At(0, 0)->CanBeHitByEnemies(), c.reached);
    }
}

TEST_F(HostageTest, TheHudShowsTheFirstTiedHostagesTimeAndZeroWhenNoneIsLeft) {
    StartLevel(Mission::k_JungleDay_Hostages);
    Hostages();
    // 210 - 1.5 = 208.5 s, which is 3 min 28 s with the fraction dropped.
    RunSeconds(1.5f);
    EXPECT_EQ(manager->currentTimerString, "03:28");
    EXPECT_EQ(screens->levelTimeText->text, "03:28");
    At(0, 0)->ReleaseHostage();
    At(0, 1)->ReleaseHostage();
    RunSeconds(0.1f);
    EXPECT_EQ(manager->currentTimerString, "00:00");
    EXPECT_EQ(screens->levelTimeText->text, "00:00");
    EXPECT_TRUE(manager->AllHostagesSavedForWave(0));
}

TEST_F(HostageTest, ARefillAddsOnlyToATiedHostageWhoseTimeRuns) {
    struct Case {
        const char* name;
        float       timer;
        bool        freed, begun;
        float       after;
    };
    // The refill is 15 s, so 8 s becomes 23 s. In the other rows the time must come out exactly as
    // it went in.
    const Case cases[] = {{"counting at 8 s", 8, false, true, 23},
                          {"time ran out", -0.5f, false, true, -0.5f},
                          {"freed", 8, true, true, 8},
                          {"before the begin", 8, false, false, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_JungleDay_Hostages, 5, c.begun);
        Hostages();
        RunSeconds(0.05f);
        auto hostage = At(0, 0);
        // Both hostages of the wave are set alike. In the freed case none may stay tied, or the
        // refill would have someone to help.
        for (auto& each : manager->hostages[0]) {
            each->timerValue = c.timer;
            if (c.freed) each->ReleaseHostage();
        }
        manager->IncreaseHostageTime(15);
        EXPECT_EQ(hostage->timerValue, c.after);
        // True just for the case where the refill takes effect. No time runs after the call, so
        // IncreaseHostageTime() itself must rewrite both the hostage's text and the manager's.
        if (c.after != c.timer) {
            EXPECT_EQ(hostage->timerString, "00:23");
            EXPECT_EQ(manager->currentTimerString, "00:23");
        }
    }
}

// The last release: objectives, banners, the arrow and, in mission 15, the timed extraction.
TEST_F(HostageTest, TheLastReleaseCompletesTheMissionsObjective) {
    struct Case {
        Mission mission;
        int     objective;   // ticked; -1 none
        bool    arrowOff;    // the arrow is hidden at each release
        bool    extraction;  // the timed checkpoint, the arrow at it and reinforcements
        bool    waveOneOn;   // GameController.EnableWithWaveNumber[1] by the escorted hostage
    };
    const Case cases[] = {{Mission::k_JungleDay_Hostages, 1, true, false, false},
                          {Mission::k_CompoundNight_StealthHostage, 0, false, false, false},
                          {Mission::k_PathwayRescue_Hostage, -1, false, false, true},
                          {Mission::k_TunnelHostages_Legendary, 0, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartLevel(c.mission);
        auto checkpoint = Spawn("Checkpoint", {0, 0, -30})->GetComponent<Checkpoint>();
        auto elsewhere  = GameObject::Create("Elsewhere");
        auto waveOne    = GameObject::Create("WaveOneGoal");
        // Starts hidden, so finding it active at the end shows that the escorted hostage switched
        // on entry 1 of the list.
        waveOne->SetActive(false);
        controller->EnableWithWaveNumber = {GameObject::Create("WaveZeroGoal"), waveOne};
        Hostages(false);
        // The arrow starts on and points elsewhere. A hidden arrow, or one aimed at the
        // checkpoint, is then the work of the releases.
        GPSIndicator::instance->EnableGPSIndicator(elsewhere->transform());
        for (int w = 0; w < 3; ++w) {
            manager->ActivateHostages(w);
            RunSeconds(0.05f);
            // Frees the whole wave before the next one opens. After three rounds all four hostages
            // are saved.
            for (auto& hostage : manager->hostages[w]) hostage->ReleaseHostage();
        }
        const float last = Time::time();
        EXPECT_TRUE(manager->AllHostagesSaved());
        // With -1 no index matches, so none of the three objectives may be ticked.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Ticked(i), i == c.objective) << "objective " << i;
        EXPECT_EQ(!GPSIndicator::instance->isActive, c.arrowOff);
        EXPECT_EQ(waveOne->activeSelf(), c.waveOneOn);
        EXPECT_EQ(checkpoint->GetComponent<SphereCollider>()->enabled(), c.extraction);
        EXPECT_EQ(checkpoint->GetComponent<Renderer>()->enabled(), c.extraction);
        // Index 1 stands for the reinforcements called in with the extraction.
        EXPECT_EQ(controller->currentWaveIndex, c.extraction ? 1 : 0);
        // Long enough for both extraction banners, at about 3 s and 7 s, and it leaves 45 - 8 = 37
        // s on the checkpoint timer.
        RunSeconds(8);
        EXPECT_GE(BannerAt("Hostages Saved = 4/4"), last);
        if (c.extraction) {
            EXPECT_TRUE(checkpoint->timerStarted);
            EXPECT_EQ(checkpoint->timerLimit, 45);
            EXPECT_NEAR(checkpoint->timerValue, 37, 0.1f);
            EXPECT_EQ(GPSIndicator::instance->target, checkpoint->transform());
            EXPECT_NEAR(BannerAt("Get to the extraction point!"), last + 3, 0.5f);
            EXPECT_NEAR(BannerAt("<color=cyan>Follow the arrow</color>"), last + 7, 0.5f);
        } else {
            EXPECT_EQ(BannerAt("Get to the extraction point!"), -1);
        }
    }
}

TEST_F(HostageTest, AnEscortedHostageLeftBehindWarnsAtMostEveryFifteenSeconds) {
    StartLevel(Mission::k_PathwayRescue_Hostage);
    Hostages(false);
    // Opens the wave of the escorted hostage directly; the waves before it stay closed.
    manager->ActivateHostages(2);
    RunSeconds(0.05f);
    auto hostage = At(2, 0);
    hostage->ReleaseHostage();
    RunSeconds(1.6f);
    ASSERT_EQ(hostage->hostageState, State::Running);
    const float       running = Time::time();
    const std::string warning = "Stay close to the hostage!";
    // The player stays put while the hostage runs off. Warnings fall at about 16 and 31 s; a third
    // would come at 46 s, after the run has ended, so the count is two.
    RunSeconds(40, 0.05f);
    ASSERT_EQ(BannerCount(warning), 2);
    const float first = BannerAt(warning);
    EXPECT_NEAR(first, running + 16, 0.2f) << "not in the first 15 s, then 1 s after the check";
    // Searching from one second after the first warning skips it and finds the second.
    EXPECT_NEAR(BannerAt(warning, first + 1) - first, 15, 0.2f);
    EXPECT_GT(hostage->dist, 15);
}

// Lists indexed by the waves stay in range; a dead hostage is never counted as saved.
TEST_F(HostageTest, ShortListsAndLateCallsAreSafe) {
    StartLevel(Mission::k_JungleDay_Hostages);
    Hostages(false);
    // One time for three waves, so wave 1 has no entry. Its hostage keeps the 210 s it already
    // had, and the manager logs the gap.
    manager->waveTimers = {100};
    LogCapture log;
    manager->ActivateHostages(1);
    EXPECT_EQ(At(1, 0)->timerValue, 210) << "keeps its own timer";
    EXPECT_TRUE(log.Contains("timer for hostage wave 1"));

    manager->ActivateHostages(0);
    // Past the end of a wave of two, so the lookup falls back to the first hostage. With 1, a
    // valid index, it gives the second.
    manager->waveSaved = 7;
    EXPECT_EQ(manager->GetCurrentHostage(), At(0, 0)->gameObject());
    manager->waveSaved = 1;
    EXPECT_EQ(manager->GetCurrentHostage(), At(0, 1)->gameObject());
    // -1 is the value of currentWave before any wave opens, so the question can be asked that
    // early and must get a no.
    EXPECT_FALSE(manager->AllHostagesSavedForWave(-1));

    // Death comes first, so the release that follows must find the hostage no longer tied and
    // leave the saved count at 0.
    At(0, 0)->Die();
    At(0, 0)->ReleaseHostage();
    EXPECT_EQ(manager->savedHostages, 0);
}

}  // namespace
