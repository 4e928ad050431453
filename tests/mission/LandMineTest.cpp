// The counted land mines of the shipped mine manager: what sets a mine off in missions 3 and 9,
// the count, the last mine of mission 9 sending the escape jeep on, and mines switched off in
// every other mission.

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "mission/JeepMoveGetAway.h"
#include "mission/LandMineManager.h"
#include "mission/MineScript.h"
#include "player/GrenadeScript.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

// Runs the shipped mine manager and its four mines inside a mission scene and checks which events
// set a mine off, how the count falls and what the last mine triggers. A test starts a level,
// calls Mines() to spawn the manager and collect its mines, then steps frames before reading the
// count, because the manager's start has not run yet when Mines() returns. Mines then go off
// through bodies moved onto them or through ForceExplode(). Tests that loop over missions call
// Reset() first, and Mines() then replaces the refs held from the previous round.
class LandMineTest : public LevelObjectTest {
  protected:
    // The shipped manager with its four mines; its start runs with the next frame.
    void Mines() {
        manager = Spawn("LandMineManager")->GetComponent<LandMineManager>();
        mines   = manager->GetComponentsInChildren<MineScript>(true);
        ASSERT_EQ(mines.size(), 4u);
    }
    // Needs both halves: the mine must have given up its activated flag, and its grenade component
    // must be either lit or already broken. Accepting both blast states lets the check hold
    // whether the fuse is still running or has finished.
    static bool WentOff(const Ref<MineScript>& mine) {
        const auto blast = mine->GetComponent<GrenadeScript>();
        return !mine->activated && (blast->isTrigger || blast->broken);  // lit, or gone off
    }

    Ref<LandMineManager>         manager;
    std::vector<Ref<MineScript>> mines;
};

TEST_F(LandMineTest, WhatSetsAMineOff) {
    struct Case {
        const char* name;
        Mission     mission;
        // Given only to the walking body; the player rows move the fixture's player instead, and a
        // negative value selects the shot.
        int         layer;  // of a body walking into the mine; -1: the mine is shot instead
        bool        player;
        bool        goesOff;
    };
    const Case cases[] = {
        {"mission 3: the player steps on it", Mission::k_PathwayToTunnel_Part1, 11, true, true},
        {"mission 3: an enemy walks into it", Mission::k_PathwayToTunnel_Part1, 13, false, true},
        {"mission 3: a mission object touches it", Mission::k_PathwayToTunnel_Part1, 10, false,
         false},
        {"mission 9: the player steps on it", Mission::k_JungleNight_Getaway, 11, true, false},
        {"mission 9: it is shot", Mission::k_JungleNight_Getaway, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(c.mission);
        Mines();
        // Three frames at 1/60 s, enough for the manager's start to run and set the count before
        // anything touches a mine.
        RunSeconds(0.05f);
        EXPECT_EQ(manager->totalMines, 4);
        auto       mine = mines[0];
        const auto at   = mine->transform()->position();
        if (c.layer < 0) {
            mine->ForceExplode();
        } else if (c.player) {
            MovePlayer(at);
        } else {
            auto body                                    = GameObject::Create("Walker");
            body->layer                                  = c.layer;
            body->AddComponent<SphereCollider>()->radius = 0.3f;
            // Kinematic, so the body stays where it is placed while triggers still hear it.
            body->AddComponent<Rigidbody>()->isKinematic = true;
            body->transform()->SetPosition(at);
        }
        RunSeconds(0.1f);
        EXPECT_EQ(WentOff(mine), c.goesOff);
        EXPECT_EQ(manager->totalMines, c.goesOff ? 3 : 4);
        // Both outcomes end at 3: a mine that already went off leaves the count at 3, while one
        // still live takes it from 4 to 3.
        mine->ForceExplode();  // once only
        EXPECT_EQ(manager->totalMines, 3);
    }
}

TEST_F(LandMineTest, TheLastMineOfMissionNineSendsTheJeepOn) {
    // Mission 3 is the contrast: its count also reaches 0, but the hold stays, the jeep stays
    // stopped and no objective is ticked.
    for (Mission mission : {Mission::k_JungleNight_Getaway, Mission::k_PathwayToTunnel_Part1}) {
        const bool nine = mission == Mission::k_JungleNight_Getaway;
        SCOPED_TRACE(nine ? "mission 9" : "mission 3");
        Reset();
        StartLevel(mission);
        auto jeepObj = GameObject::Create("JeepPrefabGetAway");
        auto jeep    = jeepObj->AddComponent<JeepMoveGetAway>();
        jeep->agent  = jeepObj->AddComponent<NavMeshAgent>();
        // Starts disabled so that finding it enabled after the last mine shows that the jeep was
        // sent on.
        jeep->agent->SetEnabled(false);
        Mines();
        const float started = Time::time();
        RunSeconds(2.5f, 0.05f);
        jeep->StopJeep();  // standing at the minefield, as it does on its route
        EXPECT_TRUE(controller->holdLastWave);
        EXPECT_NEAR(BannerAt("Objective 0"), started + 2, 0.1f);
        // Three of four mines leave one counted, so neither the hold nor the jeep may change yet.
        for (int i = 0; i < 3; ++i) mines[i]->ForceExplode();
        EXPECT_TRUE(controller->holdLastWave);
        EXPECT_TRUE(jeep->carstopped);
        mines[3]->ForceExplode();
        // Marks the moment of the last mine, so the banner searches below ignore anything shown
        // earlier.
        const float last = Time::time();
        EXPECT_EQ(manager->totalMines, 0);
        EXPECT_EQ(controller->holdLastWave, !nine);
        EXPECT_EQ(jeep->carstopped, !nine);
        EXPECT_EQ(jeep->agent->enabled(), nine);
        EXPECT_EQ(Ticked(1), nine);
        const std::string third =
            objectives->missionObjectives[2].objective;  // as ticking wrote it
        // Steps of 0.05 s bracket the 3 s delay: 58 frames reach 2.9 s with no banner, and 6 more
        // reach 3.2 s, by which time mission 9 must have shown it.
        RunSeconds(2.9f, 0.05f);
        EXPECT_EQ(BannerAt(third, last), -1);
        RunSeconds(0.3f, 0.05f);
        if (nine) {
            EXPECT_NEAR(BannerAt(third, last), last + 3, 0.1f);
        } else {
            EXPECT_EQ(BannerAt(third, last), -1);
        }
    }
}

TEST_F(LandMineTest, WithoutTheJeepTheLastMineIsLoggedAndTheRestGoesOn) {
    StartLevel(Mission::k_JungleNight_Getaway);
    Mines();
    RunSeconds(0.05f);
    // Opened after the start frames, so it captures only what the explosions log. No jeep object
    // is created here, and the fourth mine must still release the hold and tick the objective.
    LogCapture log;
    for (auto& mine : mines) mine->ForceExplode();
    EXPECT_TRUE(log.Contains("JeepPrefabGetAway"));
    EXPECT_FALSE(controller->holdLastWave);
    EXPECT_TRUE(Ticked(1));
}

TEST_F(LandMineTest, MinesBlinkInTheirMissionsAndAreOffInEveryOther) {
    struct Case {
        Mission mission;
        bool    live;
    };
    const Case cases[] = {{Mission::k_PathwayToTunnel_Part1, true},
                          {Mission::k_JungleNight_Getaway, true},
                          {Mission::k_JungleDay_Easy, false},
                          {Mission::k_TunnelBombs, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartLevel(c.mission);
        Mines();
        RunSeconds(0.1f);
        // The refs were collected before the manager's first frame, so mines it has since switched
        // off can still be inspected here.
        for (const auto& mine : mines) {
            EXPECT_EQ(mine->gameObject()->activeSelf(), c.live);
            if (c.live) {
                EXPECT_TRUE(
                    mine->GetComponentInChildren<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
                        "RedLightAnimation"));
            }
        }
        EXPECT_EQ(manager->totalMines, c.live ? 4 : 0);
        EXPECT_EQ(controller->holdLastWave, c.live);
    }
}

}  // namespace
