// The objective arrow and the minimap's radar.

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "hud/GPSIndicator.h"
#include "hud/GUIManagerInGame.h"
#include "hud/Radar.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// Places objects around a player and checks how the objective arrow turns and which radar blips
// show. The arrow tests give an indicator its target, step a frame and read its z angle. The radar
// tests create bodies first, then the radar, which collects them on its first frame, and read each
// blip's layer to learn whether it is shown. Radar switching starts about two seconds later and
// depends on the minimap preference and the mission state, so both are set up beforehand.
class ArrowTest : public WidgetTest {
  protected:
    // The indicator is wired while its object is inactive, because it looks for its arrow when it
    // first runs. The step after activation lets it hide the arrow before a test begins.
    void SetUp() override {
        WidgetTest::SetUp();
        playerObj          = GameObject::Create("Player");
        Ref<GameObject> go = Inactive("GPSIndicator");
        arrow              = GameObject::Create("Arrow");
        arrow->transform()->SetParent(go->transform());
        indicator         = go->AddComponent<GPSIndicator>();
        indicator->arrow  = arrow;
        indicator->player = playerObj->transform();
        go->SetActive(true);
        Engine::Step();
        targetObj = GameObject::Create("Target");
    }

    float ArrowZ() const { return indicator->transform()->eulerAngles().z; }

    Ref<GameObject>   playerObj, arrow, targetObj;
    Ref<GPSIndicator> indicator;
};

// The size of the angle is measured in 3D between the player's forward and the offset, and its
// sign comes from the side: right is negative, left positive. For offset (-1, 0, -5) the angle is
// 180 - 11.31 = 168.69, positive because the target lies to the left. With no sideways part, as in
// (0, 5, 5), the right is assumed, giving -45.
TEST_F(ArrowTest, TheArrowShowsTheSignedAngleToTheTarget) {
    struct Case {
        const char* name;
        float       facing;  // the player's yaw, degrees
        Vector3     offset;  // target - player
        float       z;       // the arrow's z angle
    } cases[] = {
        {"ahead", 0, {0, 0, 5}, 0},
        {"to the right turns clockwise", 0, {5, 0, 0}, -90},
        {"to the left", 0, {-5, 0, 0}, 90},
        {"behind: no cross product counts as the right", 0, {0, 0, -5}, -180},
        {"straight above, measured in 3D", 0, {0, 5, 0}, -90},
        {"ahead and above", 0, {0, 5, 5}, -45},
        {"behind, to the left", 0, {-1, 0, -5}, 168.690f},
        {"the player turned right, the target ahead of it", 90, {5, 0, 0}, 0},
        {"the player turned right, the target to the world's north", 90, {0, 0, 5}, 90},
        {"target on the player", 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the player away from the origin, so an angle taken from the target's position
        // alone would come out wrong.
        playerObj->transform()->SetPosition(Vector3(1, 2, 3));
        playerObj->transform()->SetEulerAngles(Vector3(0, c.facing, 0));
        targetObj->transform()->SetPosition(Vector3(1, 2, 3) + c.offset);
        indicator->EnableGPSIndicator(targetObj->transform());
        Engine::Step();
        EXPECT_TRUE(arrow->activeSelf());
        // Compares through the shortest difference, since the same direction may read as -90 or
        // 270.
        EXPECT_NEAR(Mathf::DeltaAngle(ArrowZ(), c.z), 0, 0.05f) << ArrowZ();  // float facings
    }
}

// Turning the arrow writes the z angle and must carry the others over: a yaw of 30 is still there
// after the turn to -90.
TEST_F(ArrowTest, TheIndicatorKeepsItsOtherAngles) {
    indicator->transform()->SetEulerAngles(Vector3(0, 30, 0));
    targetObj->transform()->SetPosition(Vector3(5, 0, 0));
    indicator->EnableGPSIndicator(targetObj->transform());
    Engine::Step();
    const Vector3 e = indicator->transform()->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 30), 0, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, -90), 0, 0.01f);
}

TEST_F(ArrowTest, AMissingTargetOrPlayerIsAnErrorAndTheArrowStaysOff) {
    struct Case {
        const char* name;
        bool        withTarget, withPlayer;
    } cases[] = {{"no target", false, true}, {"no player", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty reference stands for the missing player. The call itself must refuse, so the
        // result is checked without stepping a frame.
        indicator->player = c.withPlayer ? playerObj->transform() : Ref<Transform>();
        LogCapture log;
        indicator->EnableGPSIndicator(c.withTarget ? targetObj->transform() : Ref<Transform>());
        EXPECT_TRUE(log.Contains("missing reference"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(indicator->isActive);
        EXPECT_FALSE(arrow->activeSelf());
    }
}

TEST_F(ArrowTest, WithoutItsArrowTheIndicatorIsLoggedOnceAndStaysStill) {
    // Opened before the component exists, so it also catches a message from the first frame; the
    // count of 1 then covers activation, enabling and three more frames.
    LogCapture        log;
    Ref<GameObject>   go   = Inactive("Bare");
    Ref<GPSIndicator> bare = go->AddComponent<GPSIndicator>();
    bare->player           = playerObj->transform();
    go->SetActive(true);
    Engine::Step();
    // A target to the right would turn a working indicator to -90, which makes an unchanged angle
    // of 0 meaningful.
    targetObj->transform()->SetPosition(Vector3(5, 0, 0));
    bare->EnableGPSIndicator(targetObj->transform());
    Frames(3);
    EXPECT_EQ(log.Count("the arrow is not set"), 1);
    EXPECT_NEAR(Mathf::DeltaAngle(go->transform()->eulerAngles().z, 0), 0, 1e-4f);
}

TEST_F(ArrowTest, TheArrowGoesOffWithItsTarget) {
    EXPECT_FALSE(arrow->activeSelf()) << "hidden on its first frame";
    indicator->EnableGPSIndicator(targetObj->transform());
    Engine::Step();
    EXPECT_TRUE(arrow->activeSelf());
    Destroy(targetObj);
    Engine::Step();  // destroyed at the end of this frame
    // In this second frame the indicator finds its target gone and switches itself and the arrow
    // off.
    Engine::Step();
    EXPECT_FALSE(indicator->isActive);
    EXPECT_FALSE(arrow->activeSelf());

    // Uses the player as target because the other one no longer exists. Disabling hides the arrow
    // at once, with no step needed.
    indicator->EnableGPSIndicator(playerObj->transform());
    indicator->DisableGPSIndicator();
    EXPECT_FALSE(arrow->activeSelf());
}

// The radar of the shipped prefab at the origin, in a mission in play, with named layers.
class RadarTest : public WidgetTest {
  protected:
    // The two layers that blips move between. The tests take kRadar as shown and kInvisible as
    // hidden.
    static constexpr int kRadar = 30, kInvisible = 31;

    // Names the layers before a radar is made, because it looks them up by name and logs an error
    // if one is missing. The controller is disabled so that its own update cannot change the state
    // the tests set.
    void SetUp() override {
        WidgetTest::SetUp();
        LayerMask::SetLayerName(kRadar, "Radar");
        LayerMask::SetLayerName(kInvisible, "Invisible");
        PlayerPrefs::SetInt("minimap", 1);
        // The screen controller only holds the state here.
        screens = GameObject::Create("Screens")->AddComponent<GUIManagerInGame>();
        screens->SetEnabled(false);
        screens->stateGame = GUIManagerInGame::GamePlayState::GAME;
    }

    // The default tag is the one the radar tracks; another tag keeps a body off it.
    Ref<GameObject> Body(const std::string& name, Vector3 at, const char* tag = "Flesh") {
        Ref<GameObject> go = GameObject::Create(name);
        go->tag            = tag;
        go->transform()->SetPosition(at);
        return go;
    }

    // Call after creating the bodies that should have blips: the step at the end is the radar's
    // first frame, when it collects them. The switch distance is set before that step.
    void MakeRadar(float switchDistance = 10) {
        radar = Instantiate(Prefabs::Load("Radar"))->GetComponent<Radar>();
        ASSERT_TRUE(radar);
        radar->switchDistance = switchDistance;
        Engine::Step();
    }

    Ref<GUIManagerInGame> screens;
    Ref<Radar>            radar;
};

// The head is tracked like the soldier but gets no blips, so two tracked objects yield one radar
// blip and one border blip. The untagged crate is not tracked at all.
TEST_F(RadarTest, EveryBodyButTheHeadGetsTwoBlipsOnItsFirstFrame) {
    Ref<GameObject> soldier = Body("Soldier", {3, 0, 4});
    Body("Bip01_Head1", {3, 1.7f, 4});
    Body("Crate", {1, 0, 1}, "Untagged");
    MakeRadar();
    ASSERT_EQ(radar->trackedobjects.size(), 2u);
    ASSERT_EQ(radar->radarobjects.size(), 1u);
    ASSERT_EQ(radar->borderobjects.size(), 1u);
    struct Blip {
        Ref<GameObject> blip;
        const char*     name;
    } blips[] = {{radar->radarobjects[0], "radarObject"},
                 {radar->borderobjects[0], "borderObject"}};
    for (const Blip& b : blips) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.blip->name, b.name);
        EXPECT_EQ(b.blip->tag, "radarprefab");
        // Being a child of the body is what makes a blip move with it and disappear with it.
        EXPECT_EQ(b.blip->transform()->parent(), soldier->transform());
        EXPECT_NEAR(Vec3::Distance(b.blip->transform()->position(), Vector3(3, 0, 4)), 0, 1e-5f);
    }
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("radarprefab").size(), 2u);
}

// A far body swaps its radar blip for a border blip on the circle of the switch distance, in the
// body's direction. For (30, 0, 40) the distance is 50, so the offset is scaled by 10 / 50 to (6,
// 0, 8). A body at exactly 10 still counts as near.
TEST_F(RadarTest, FarBodiesShowOnTheBorderFromTwoSecondsOn) {
    struct Case {
        const char* name;
        Vector3     at;
        bool        far;
        Vector3     border;  // where the border blip stands, when far
    } cases[] = {
        {"near", {5, 0, 0}, false, {}},
        {"exactly at the switch distance", {0, 0, 10}, false, {}},
        {"far to the east", {15, 0, 0}, true, {10, 0, 0}},
        {"far to the south", {0, 0, -25}, true, {0, 0, -10}},
        {"far on a diagonal", {30, 0, 40}, true, {6, 0, 8}},
    };
    std::vector<Ref<GameObject>> bodies;
    for (const Case& c : cases) bodies.push_back(Body(c.name, c.at));
    MakeRadar(10);
    ASSERT_EQ(radar->radarobjects.size(), std::size(cases));

    // Just short of the two seconds, both blips are still on the layer they were created with,
    // however far the body is.
    RunFor(1.9f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(radar->radarobjects[i]->layer, kRadar) << cases[i].name << ": the template's";
        EXPECT_EQ(radar->borderobjects[i]->layer, kRadar) << cases[i].name;
    }
    EXPECT_FALSE(radar->startradar);
    RunFor(0.2f);
    EXPECT_TRUE(radar->startradar);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Blip lists follow the order in which the bodies were created, so index i belongs to case
        // i. One of the pair is shown and the other hidden.
        EXPECT_EQ(radar->radarobjects[i]->layer, c.far ? kInvisible : kRadar);
        EXPECT_EQ(radar->borderobjects[i]->layer, c.far ? kRadar : kInvisible);
        if (c.far) {
            EXPECT_NEAR(Vec3::Distance(radar->borderobjects[i]->transform()->position(), c.border),
                        0, 1e-3f);
        }
    }
}

TEST_F(RadarTest, TheRadarFreezesWhileTheMinimapIsOffOrTheMissionIsNotInPlay) {
    Ref<GameObject> body = Body("Soldier", {5, 0, 0});
    MakeRadar(10);
    // Gets past the starting delay first; otherwise the blips would stand still for that reason
    // and not because of the preference or state.
    RunFor(2.1f);
    ASSERT_EQ(radar->radarobjects[0]->layer, kRadar);
    struct Case {
        const char*                     name;
        int                             minimap;
        GUIManagerInGame::GamePlayState state;
        bool                            follows;
    } cases[] = {
        {"minimap off", 2, GUIManagerInGame::GamePlayState::GAME, false},
        {"minimap never set", 0, GUIManagerInGame::GamePlayState::GAME, false},
        {"paused", 1, GUIManagerInGame::GamePlayState::PAUSE, false},
        {"failed", 1, GUIManagerInGame::GamePlayState::FAILED, false},
        {"in play again", 1, GUIManagerInGame::GamePlayState::GAME, true},
    };
    float x = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("minimap", c.minimap);
        screens->stateGame = c.state;
        // x runs 20, 5, 20, 5, 20 over the cases. The blip keeps kRadar through the first four and
        // turns to kInvisible in the last, one frame after play resumes with the body at 20.
        x                  = x == 5 ? 20 : 5;  // across the switch distance each time
        body->transform()->SetPosition(Vector3(x, 0, 0));
        const int before = radar->radarobjects[0]->layer;
        Engine::Step();
        const int expected = x > 10 ? kInvisible : kRadar;
        EXPECT_EQ(radar->radarobjects[0]->layer, c.follows ? expected : before);
    }
}

TEST_F(RadarTest, LaterBodiesGetNoBlipsAndDestroyedOnesAreSkipped) {
    Ref<GameObject> first = Body("First", {5, 0, 0});
    Ref<GameObject> gone  = Body("Gone", {20, 0, 0});
    MakeRadar();
    // Created after the radar's first frame, so it is never collected and has no blip children
    // even once switching has begun.
    Ref<GameObject> late = Body("Late", {20, 0, 0});
    RunFor(2.1f);
    EXPECT_EQ(radar->radarobjects.size(), 2u);
    EXPECT_EQ(late->transform()->childCount(), 0);

    Destroy(gone);  // its blips go with it
    Frames(2);
    // The list keeps the empty slot, so the other indices stay valid. The radar has to step over
    // it and still update the first body, which now lies beyond the switch distance.
    EXPECT_FALSE(radar->radarobjects[1]);
    first->transform()->SetPosition(Vector3(30, 0, 0));
    Engine::Step();
    EXPECT_EQ(radar->radarobjects[0]->layer, kInvisible);
}

TEST_F(RadarTest, DestroyingThePreviousBlipsRemovesEveryRadarObject) {
    Body("A", {5, 0, 0});
    Body("B", {50, 0, 0});
    MakeRadar();
    // Two bodies with two blips each.
    ASSERT_EQ(GameObject::FindGameObjectsWithTag("radarprefab").size(), 4u);
    radar->DestroypreviousRadarPrefabs();
    Engine::Step();
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("radarprefab").empty());
    // The entries remain in the list but refer to destroyed objects, which test as false.
    for (const auto& blip : radar->radarobjects) EXPECT_FALSE(blip);
    RunFor(2.1f);  // the radar goes on without them
    EXPECT_TRUE(radar->startradar);
}

TEST_F(RadarTest, AMissingSceneValueIsLoggedOnceAndTheRadarStaysIdle) {
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {{"radarprefab", "radarprefab is not set"},
                 {"helptransform", "helptransform is not set"},
                 {"layer", "the scene names no layer 'Invisible'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework runs SetUp once per test, so each later case needs its own reset and
        // setup by hand.
        Engine::Reset();
        SetUp();
        // At 50 the body is far beyond the switch distance of 10, so a working radar would have
        // hidden its radar blip within the 2.5 s run.
        Ref<GameObject> body = Body("Soldier", {50, 0, 0});
        LogCapture      log;
        // Inactive until the fields are filled in, so the one value left out is the only thing
        // wrong when the radar first runs.
        Ref<GameObject> go = Inactive("Radar");
        radar              = go->AddComponent<Radar>();
        radar->radarprefab =
            c.name == std::string("radarprefab") ? Ref<GameObject>() : Prefabs::Load("RadarBlip");
        if (c.name != std::string("helptransform")) radar->helptransform = go->transform();
        if (c.name == std::string("layer")) LayerMask::SetLayerName(kInvisible, "");
        radar->switchDistance = 10;
        go->SetActive(true);
        RunFor(2.5f);
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        for (const auto& blip : radar->radarobjects) EXPECT_EQ(blip->layer, kRadar);
    }
}

}  // namespace
