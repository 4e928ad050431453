// The start cameras, the two scripted jeeps and the protected target, with the shipped prefabs:
// the camera's following, widening and intro end by mission; mission 8's drive, spawn, camera and
// first hit; mission 9's hold at the minefield; the target's bar and the failure it brings.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioHistory.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "hud/GUI_Controller.h"
#include "mission/Checkpoint.h"
#include "mission/JeepMove.h"
#include "mission/JeepMoveGetAway.h"
#include "mission/LandMineManager.h"
#include "mission/MineScript.h"
#include "mission/StartCamScript.h"
#include "mission/TargetScript.h"
#include "player/GrenadeScript.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

// Fixture for the cameras, jeeps and target. StartWithCamera fills camObj and cam, so it, or
// Convoy which calls it, must run before Fov or any use of cam.
class MissionStartsTest : public LevelObjectTest {
  protected:
    // The mission scene, not begun, with the shipped start camera as the controller's.
    void StartWithCamera(Mission mission, int kills = 5) {
        // The mission is left unbegun so that a later missionBegun can be put down to the camera's
        // intro or widening.
        StartLevel(mission, kills, false);
        camObj                          = Spawn("StartCamera", {0, 10, -20});
        cam                             = camObj->GetComponent<StartCamScript>();
        controller->startCam            = camObj->GetComponent<Camera>();
        controller->levelLoadFadeObject = Prefabs::Load("LevelLoadFade");
    }
    float                 Fov() const { return camObj->GetComponent<Camera>()->fieldOfView; }
    // Only the position matters: the transform serves as a camera target or a jeep waypoint.
    static Ref<Transform> Point(const std::string& name, Vector3 at) {
        auto obj = GameObject::Create(name);
        obj->transform()->SetPosition(at);
        return obj->transform();
    }
    // A walkable floor around the origin, baked.
    static void Floor() {
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0, where the jeeps are
        // spawned. It spans x from -100 to 100 and z from -60 to 140. The collider must be in
        // place before the bake. A failed ASSERT here leaves only this helper; the calling test
        // runs on, already marked as failed.
        auto floor      = GameObject::Create("Floor");
        floor->isStatic = true;
        floor->transform()->SetPosition({0, -0.5f, 40});
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
        ASSERT_TRUE(NavMesh::BuildFromScene());
    }
    // Mission 8 on a baked floor with the shipped convoy jeep driving `points` waypoints 6 m apart.
    Ref<GameObject> Convoy(int points) {
        // The four kills asked for here are the number the drive test later sets to make the
        // jeep's canvas disappear.
        StartWithCamera(Mission::k_JungleNight_Sniper, 4);
        Floor();
        auto jeepObj = Spawn("Jeep", {0, 0, 0});
        auto jeep    = jeepObj->GetComponent<JeepMove>();
        // Five points put the waypoints at z = 6, 12, 18, 24 and 30, straight ahead of the jeep at
        // the origin.
        for (int i = 1; i <= points; ++i)
            jeep->waypoints.push_back(Point("JeepPoint" + std::to_string(i), {0, 0, 6.f * i}));
        return jeepObj;
    }
    // Runs until `done` holds or `seconds` have passed; whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The condition is tested before each slice, so one that already holds costs no time, and
        // once more after the last. A time read after a success can be up to one 0.05 s slice
        // late, which the callers' tolerances have to cover.
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done()) return true;
            RunSeconds(0.05f, 0.05f);
        }
        return done();
    }

    Ref<GameObject>     camObj;
    Ref<StartCamScript> cam;
};

// The view starts at 60 degrees. A request for 75 widens and begins the mission, one for 40 ends
// the following and sets zoomin but leaves the view at 60, and one for 60 changes nothing.
TEST_F(MissionStartsTest, AZoomRequestWidensAndBeginsOnlyWhenWider) {
    struct Case {
        const char* name;
        float       fov;
        bool        follows, begins;
        float       fovAfter;
    };
    const Case cases[] = {{"wider", 75, false, true, 75},
                          {"narrower", 40, false, false, 60},
                          {"the same", 60, true, false, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartWithCamera(Mission::k_JungleDay_Easy);
        cam->AssignStartCameraTarget(player->transform());
        cam->AssignStartCamZoom(c.fov);
        EXPECT_EQ(cam->follow, c.follows);
        EXPECT_EQ(cam->zoomin, c.fov < 60);
        // After 4.5 s the view has gained 13.5 of the 15 degrees, so the mission must not have
        // begun. The full 5 s fall inside the next 1.5 s.
        RunSeconds(4.5f);  // 15 degrees at 3 per second
        EXPECT_FALSE(controller->missionBegun) << "still widening";
        RunSeconds(1.5f);
        EXPECT_EQ(controller->missionBegun, c.begins);
        EXPECT_NEAR(Fov(), c.fovAfter, 0.1f);
        // Holds in all three cases: the widening has either finished and cleared its flag or never
        // started.
        EXPECT_FALSE(cam->zoomout);
    }
}

TEST_F(MissionStartsTest, AFollowingCameraTurnsTowardItsTarget) {
    StartWithCamera(Mission::k_JungleDay_Easy);
    // The camera stands at (0, 10, -20) and the aim point shares its height and depth, so from the
    // identity rotation it has a quarter turn to make. A dot product above 0.99 means it ends
    // within about 8 degrees of the target.
    camObj->transform()->SetRotation(Quat::identity());
    cam->AssignStartCameraTarget(Point("Aim", {20, 10, -20}));  // due east of the camera
    RunSeconds(3);
    EXPECT_GT(Vec3::Dot(camObj->transform()->forward(), Vec3::right), 0.99f);
}

// Eleven cues its intro in its start, seven by an invocation of the same frame.
TEST_F(MissionStartsTest, TheIntroIsCuedOnTheFirstFrameOnlyInSevenAndEleven) {
    struct Case {
        Mission mission;
        int     cue;
    };
    const Case cases[] = {{Mission::k_CompoundDay_Gunners, 1},
                          {Mission::k_JungleNight_First, 1},
                          {Mission::k_JungleDay_Hostages, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartWithCamera(c.mission);
        auto animator = camObj->GetComponent<Animator>();
        EXPECT_EQ(animator->GetInteger("animState"), 0);
        Engine::Step();  // the camera's start
        EXPECT_EQ(animator->GetInteger("animState"), c.cue);
        cam->animator = nullptr;
        cam->StartAnim();  // without an animator: nothing
    }
}

// The shipped intro lasts 4 s; its end begins the mission 1 s later where the mission has a row.
TEST_F(MissionStartsTest, TheEndOfTheIntroBeginsTheMissionByItsRow) {
    // One row per mission with what the end of the intro does there. The last two missions have no
    // such effect: no fade, no begin, and both animator and camera stay on.
    struct Case {
        Mission             mission;
        bool                begins, fades, animatorOn, cameraActive, checkpointShown;
        std::vector<Banner> banners;  // text and s after the intro's end
    };
    const Case cases[] = {
        {Mission::k_CompoundDay_Gunners, true, true, true, true, false, {}},
        {Mission::k_JungleNight_First, true, true, false, false, true, {{1, "Objective 0"}}},
        {Mission::k_TunnelBombs, true, true, false, true, false, {{2, "Label 0"}}},
        {Mission::k_JungleDay_Hostages,
         true,
         true,
         false,
         true,
         false,
         {{2, "Label 0"}, {9, "Label 1"}}},
        {Mission::k_SeaPortEnemySnipers, true, true, false, true, false, {}},
        {Mission::k_JungleNight_Sniper, false, false, true, true, false, {}},
        {Mission::k_JungleDay_Easy, false, false, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartWithCamera(c.mission);
        auto extraction = Spawn("Checkpoint", {0, 0, -30})->GetComponent<Checkpoint>();
        // Each label gets its own text, so a recorded banner tells which objective it came from,
        // and "Label 0" can be told apart from the objective's own text, "Objective 0".
        for (int i = 0; i < 3; ++i) {
            auto label  = GameObject::Create("Label")->AddComponent<Text>();
            label->text = "Label " + std::to_string(i);
            objectives->missionObjectives[i].inMapObjective = label;
        }
        auto animator = camObj->GetComponent<Animator>();
        // The checks at 3.9 s and 4.1 s bracket the intro's end at 4 s. The time kept in ended is
        // therefore up to 0.1 s late, which the 0.15 s tolerance on the banners allows for.
        RunSeconds(3.9f);
        EXPECT_FALSE(GameObject::FindWithTag("fadein")) << "the intro still plays";
        RunSeconds(0.2f);
        const float ended = Time::time();
        EXPECT_EQ(static_cast<bool>(GameObject::FindWithTag("fadein")), c.fades);
        EXPECT_EQ(animator->enabled(), c.animatorOn);
        EXPECT_EQ(camObj->activeSelf(), c.cameraActive);
        EXPECT_EQ(extraction->GetComponent<SphereCollider>()->enabled(), c.checkpointShown);
        // This reaches 4.9 s, just short of the begin at 5 s.
        RunSeconds(0.8f);
        EXPECT_FALSE(controller->missionBegun);
        // This runs on to 14.4 s, past the latest banner in the table, due 9 s after the intro's
        // end at about 13 s.
        RunSeconds(9.5f, 0.05f);
        EXPECT_EQ(controller->missionBegun, c.begins);
        for (const auto& [after, text] : c.banners)
            EXPECT_NEAR(BannerAt(text, ended), ended + after, 0.15f) << text;
        // BannerAt gives -1 for a text that was not shown, so rows without banners also check that
        // the first label stayed off the screen.
        if (c.banners.empty()) {
            EXPECT_EQ(BannerAt("Label 0"), -1);
        }
    }
}

// Follows one drive from start to finish: slowing down, stopping, enemies spawning, the camera
// turning to the jeep, the first hit widening the view, and the canvas going once the kills are
// made.
TEST_F(MissionStartsTest, MissionEightsJeepBringsTheEnemiesAtItsStopAndTheFirstHitBegins) {
    auto jeepObj = Convoy(5);
    auto jeep    = jeepObj->GetComponent<JeepMove>();
    auto target  = jeepObj->GetComponentInChildren<TargetScript>();
    ASSERT_TRUE(target);

    EXPECT_TRUE(RunUntil([&] { return jeep->waypointIndex == 4; }, 10));
    EXPECT_EQ(jeep->GetComponentInChildren<Animator>()->GetInteger("animState"), 1)
        << "slowed from the fourth waypoint from the end";
    EXPECT_FALSE(controller->startEnemySpawn) << "no enemies before the stop";
    EXPECT_TRUE(RunUntil([&] { return jeep->carstopped; }, 10));
    // Taken right after the stop is noticed, as the base for the camera's turn 0.9 s later.
    const float stopped = Time::time();
    EXPECT_TRUE(controller->startEnemySpawn);
    EXPECT_FALSE(jeep->agent->enabled());
    EXPECT_TRUE(jeep->canvas->activeSelf());
    EXPECT_TRUE(jeep->cube->enabled());
    // At the stop the camera does not have the jeep as its target yet; the turn is a separate,
    // delayed step.
    EXPECT_NE(cam->targetObj, jeepObj->transform());
    EXPECT_TRUE(RunUntil([&] { return cam->targetObj == jeepObj->transform(); }, 2));
    EXPECT_NEAR(Time::time(), stopped + 0.9f, 0.1f);

    // The first hit ends the following and starts the widening from 60 to 75 degrees. At 3 degrees
    // per second that takes 5 s, inside the 6 s allowed below.
    target->ApplyDamage();
    EXPECT_TRUE(cam->zoomout);
    EXPECT_FALSE(cam->follow);
    target->ApplyDamage();  // only the first hit widens
    EXPECT_TRUE(RunUntil([&] { return controller->missionBegun; }, 6));
    EXPECT_NEAR(Fov(), 75, 0.1f);

    RunSeconds(0.1f);
    EXPECT_TRUE(jeep->canvas->activeSelf());
    // Matches the four kills Convoy set up, so the jeep's canvas, still shown just before, goes
    // within the next frames.
    GUIManagerInGame::KilledAnimals = 4;
    RunSeconds(0.1f);
    EXPECT_FALSE(jeep->canvas->activeSelf()) << "all enemies dead";
}

// The first hit may come before the camera turns to the jeep 0.9 s after the stop: the widening
// it asks for still runs to its end and begins play, whenever it came.
TEST_F(MissionStartsTest, MissionEightBeginsWhateverTheFirstHitsTimeAfterTheStop) {
    struct Case {
        const char* name;
        float       hitAfter;  // s after the stop
        bool        followsJeep;
    };
    const Case cases[] = {{"in the stop's frame", 0, false},
                          {"half a second later", 0.5f, false},
                          {"just before the camera turns", 0.85f, false},
                          {"after the camera turned", 1.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        auto jeepObj = Convoy(3);
        auto jeep    = jeepObj->GetComponent<JeepMove>();
        auto target  = jeepObj->GetComponentInChildren<TargetScript>();
        ASSERT_TRUE(target);
        ASSERT_TRUE(RunUntil([&] { return jeep->carstopped; }, 10));

        // A delay of 0 skips the run, so the hit lands in the very frame in which the stop was
        // seen.
        if (c.hitAfter > 0) RunSeconds(c.hitAfter, 0.05f);
        target->ApplyDamage();
        // Even for a hit in the stop's frame, 1.5 s goes past the turn due at 0.9 s. A hit before
        // that turn cancels it, so the jeep never becomes the target; a hit after it leaves the
        // jeep as the target.
        RunSeconds(1.5f, 0.05f);  // past the camera's turn to the jeep
        EXPECT_EQ(cam->targetObj == jeepObj->transform(), c.followsJeep);
        EXPECT_TRUE(RunUntil([&] { return controller->missionBegun; }, 6));
        EXPECT_NEAR(Fov(), 75, 0.1f);
    }
}

// Both jeeps are inactive and their scripts disabled straight after the spawn, before a frame has
// run. The object named Grenade_Low goes too, but only by the end of the first step, when the
// reference to it tests false.
TEST_F(MissionStartsTest, TheJeepsLeaveEveryOtherMission) {
    StartLevel(Mission::k_JungleNight_First);
    auto grenade = GameObject::Create("Grenade_Low");
    auto jeep    = Spawn("Jeep");
    auto away    = Spawn("JeepGetAway");
    EXPECT_FALSE(jeep->activeSelf());
    EXPECT_FALSE(away->activeSelf());
    EXPECT_FALSE(jeep->GetComponent<JeepMove>()->enabled());
    EXPECT_FALSE(away->GetComponent<JeepMoveGetAway>()->enabled());
    Engine::Step();
    EXPECT_FALSE(grenade);
    EXPECT_FALSE(GameObject::FindWithTag("Target1")) << "the target rides the jeep";
}

// Run once with the mines in place and once with the field cleared while the jeep drives. Both
// runs end the same way at the last waypoint; only the first is held on the way.
TEST_F(MissionStartsTest, MissionNinesJeepWaitsAtTheMinefieldWhileAMineRemains) {
    for (bool minesLeft : {true, false}) {
        SCOPED_TRACE(minesLeft ? "mines left" : "field cleared");
        Reset();
        StartLevel(Mission::k_JungleNight_Getaway);
        Floor();
        auto manager  = Spawn("LandMineManager", {-60, 0, 0})->GetComponent<LandMineManager>();
        auto mines    = manager->GetComponentsInChildren<MineScript>(true);
        auto jeepObj  = Spawn("JeepGetAway", {30, 0, 0});
        jeepObj->name = "JeepPrefabGetAway";
        auto jeep     = jeepObj->GetComponent<JeepMoveGetAway>();
        // Twelve waypoints 3 m apart, from z = 3 to z = 36, so the last index is 11 and the hold
        // at index 10 comes one before the end.
        for (int i = 0; i < 12; ++i)
            jeep->waypoints.push_back(Point("Route" + std::to_string(i), {30, 0, 3.f * (i + 1)}));
        // The checks at 1.9 s and 2.1 s bracket the jeep's start at 2 s.
        RunSeconds(1.9f, 0.05f);
        EXPECT_TRUE(jeep->carstopped) << "it starts 2 s in";
        RunSeconds(0.2f, 0.05f);
        EXPECT_FALSE(jeep->carstopped);
        // The field is cleared after the jeep has set off but before it reaches the hold, so it
        // drives through without stopping.
        if (!minesLeft)
            for (auto& mine : mines) mine->ForceExplode();

        if (minesLeft) {
            ASSERT_TRUE(RunUntil([&] { return jeep->carstopped; }, 15));
            const float held = Time::time();
            EXPECT_EQ(jeep->waypointIndex, 10);
            EXPECT_FALSE(jeep->agent->enabled());
            RunSeconds(3, 0.05f);
            // The second objective's text is shown as a banner 1 s after the hold begins.
            EXPECT_NEAR(BannerAt(objectives->missionObjectives[1].objective, held), held + 1, 0.1f);
            EXPECT_TRUE(jeep->carstopped) << "held while a mine remains";
            // Three mines gone are not enough. The fourth is the last one, and its explosion
            // releases the jeep within the same call, as no frame runs before the check.
            for (int i = 0; i < 3; ++i) mines[i]->ForceExplode();
            RunSeconds(1, 0.05f);
            EXPECT_TRUE(jeep->carstopped);
            mines[3]->ForceExplode();
            EXPECT_FALSE(jeep->carstopped);
        }
        // Reaching the last waypoint finishes the level, whether or not the jeep was held before.
        ASSERT_TRUE(RunUntil([&] { return GameState::GetInstance().shouldFinishLevel; }, 15));
        EXPECT_TRUE(jeep->carstopped);
        EXPECT_EQ(jeep->waypointIndex, 11);
        EXPECT_TRUE(Ticked(2));
    }
}

// No waypoints are added here. After the 2 s wait the jeep counts as under way, yet it stays at
// index 0 and logs why. The capture is opened before that moment so that the message is caught.
TEST_F(MissionStartsTest, AJeepWithoutItsRouteStandsAndSaysSo) {
    StartLevel(Mission::k_JungleNight_Getaway);
    auto       jeep = Spawn("JeepGetAway")->GetComponent<JeepMoveGetAway>();
    LogCapture log;
    RunSeconds(2.5f, 0.05f);
    EXPECT_FALSE(jeep->carstopped);
    EXPECT_EQ(jeep->waypointIndex, 0);
    EXPECT_TRUE(log.Contains("the jeep stands"));
}

// Health starts at 1000 and each hit takes 1. The table tests both sides of each limit: 500 left
// is still green and 499 yellow, 250 is still yellow and 249 red. At 0 the bar is red but still
// shown.
TEST_F(MissionStartsTest, TheTargetsBarTurnsYellowThenRedAndItsLossFailsTwoSecondsLater) {
    struct Case {
        int   hits;
        Color fill;
    };
    const Color green{0, 1, 0, 1}, yellow{1, 235.f / 255, 4.f / 255, 1}, red{1, 0, 0, 1};
    const Case  cases[] = {{1, green},    {500, green}, {501, yellow},
                           {750, yellow}, {751, red},   {1000, red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        Reset();
        StartLevel(Mission::k_SeaPortFirst);
        auto target = Spawn("Target1")->GetComponent<TargetScript>();
        RunSeconds(0.05f);
        for (int i = 0; i < c.hits; ++i) target->ApplyDamage();
        EXPECT_EQ(target->health, 1000 - c.hits);
        EXPECT_EQ(target->healthSlider->value(), 1000 - c.hits);
        const Color fill = target->healthSlider->fillRect->GetComponent<Image>()->color;
        EXPECT_EQ(fill, c.fill);
        EXPECT_TRUE(target->healthSlider->gameObject()->activeSelf());
    }

    Reset();
    StartLevel(Mission::k_SeaPortFirst);
    auto target = Spawn("Target1")->GetComponent<TargetScript>();
    RunSeconds(0.05f);
    // A thousand hits bring health to exactly 0, which does not yet lose the target; the next hit
    // does.
    for (int i = 0; i < 1000; ++i) target->ApplyDamage();
    EXPECT_FALSE(GUIManagerInGame::missionfailed) << "at 0 the target holds";
    target->ApplyDamage();
    const float lost = Time::time();
    // The losing hit takes health from 0 to -999 and not to -1. Later hits go on subtracting 1
    // from there.
    EXPECT_EQ(target->health, -999);
    EXPECT_FALSE(target->healthSlider->gameObject()->activeSelf());
    target->ApplyDamage();  // later hits only move the hidden bar
    EXPECT_EQ(target->health, -1000);
    // The checks at 1.9 s and 2.1 s bracket the failure, 2 s after the loss.
    RunSeconds(1.9f);
    EXPECT_FALSE(GUIManagerInGame::missionfailed);
    RunSeconds(0.2f);
    EXPECT_TRUE(GUIManagerInGame::missionfailed);
    EXPECT_TRUE(GUI_Controller::missionfailed);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
    EXPECT_FALSE(target->enabled());
    // In this mission the loss fails the level but leaves the player alive, unlike in
    // k_SeaPortSniper below.
    EXPECT_FALSE(screens->killedBySniper);
    EXPECT_GE(player->hitPoints, 1);
    EXPECT_EQ(BannerAt("", lost), -1);
}

TEST_F(MissionStartsTest, LosingTheTargetInMissionTwentyEightKillsThePlayer) {
    StartLevel(Mission::k_SeaPortSniper);
    PlayerPrefs::SetInt("soundfx", 1);
    auto target = Spawn("Target1")->GetComponent<TargetScript>();
    RunSeconds(0.05f);
    // Cleared just before the hits, so the count below covers only sounds played from the loss
    // onward.
    AudioHistory::Clear();
    // 1000 hits to reach 0 and one more to lose the target; the run after it passes the 2 s delay
    // before the failure.
    for (int i = 0; i < 1001; ++i) target->ApplyDamage();
    RunSeconds(2.1f);
    EXPECT_TRUE(screens->killedBySniper);
    EXPECT_LT(player->hitPoints, 1);
    EXPECT_TRUE(AudioHistory::Count("Sounds/TargetLost") > 0);
    EXPECT_EQ(screens->stateGame, Screen::FAILED);
}

TEST_F(MissionStartsTest, MissionEightsTargetTakesItsJeepWithIt) {
    // The camera is needed here although it is not checked, because in this mission the target's
    // first hit asks it to widen.
    StartWithCamera(Mission::k_JungleNight_Sniper);
    auto jeepObj = Spawn("Jeep");
    auto target  = jeepObj->GetComponentInChildren<TargetScript>();
    auto charge  = jeepObj->GetComponent<GrenadeScript>();
    RunSeconds(0.05f);
    // At 0 health the jeep's charge is still untouched; the single hit after the check sets it
    // off.
    for (int i = 0; i < 1000; ++i) target->ApplyDamage();
    EXPECT_FALSE(charge->isTrigger);
    target->ApplyDamage();
    RunSeconds(0.1f);
    // Either state is accepted, since the charge may already have gone from triggered to broken
    // within the 0.1 s.
    EXPECT_TRUE(charge->isTrigger || charge->broken) << "the jeep's charge goes off";
}

}  // namespace
