// The mission controller's start of every mission: where the player stands and faces, which start
// camera it opens with, who spawns the first wave, the begin steps, the render settings and the
// alert radius; then the start-up details (video step, music and minimap, missing data).

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/mission/MissionFixture.h"

namespace {

// Tells when startEnemySpawn turns true, which the table test samples twice. SetUp is true after
// the first frame; Begin is false then and true after BeginMission; Never is false both times.
enum class Spawn { SetUp, Begin, Never };
// Each value names a whole set of expectations that ExpectRender spells out. A row has just one,
// so a mission with two effects needs a combined value such as StartCamSeaPortFog.
enum class Render {
    // Still checked in full: main camera on, no fog, skybox clear, far plane 1000, original
    // material and weapon light off.
    None,
    StartCam,            // main camera off, start camera on
    StartCamAim,         // ... and it follows "Target1"
    Night,               // fog, solid clear, far 100
    Swap,                // materials, skybox and ambient replaced
    FogSolid,            // fog, solid clear
    Skybox500,           // no fog, skybox clear, far 500
    SeaPortFog,          // fog 20..90 in the sea-port colour, solid clear in it, far 150
    StartCamSeaPortFog,  // both
    Flares,              // ambient 0.24, black background, solid clear, weapon light
    Light,               // weapon light
};

// One mission's expected start. The first fields are checked after the set-up's frame, while
// primaryGun, locked and render are checked once the mission has begun.
struct Row {
    int         mission;
    // The starts differ only in x, with y and z at 0, so this one number identifies the transform
    // that was used.
    float       startX;  // the start transform's x (see kStarts)
    float       yaw;     // degrees; the scene's startRotation is 33 here
    // Must agree with OpensWithCamera: a mission with a name here does not begin by itself.
    const char* cam;     // the start camera chosen, or none
    // True expects Mp5 in hand after the begin, false the Knife.
    bool        primaryGun;
    bool        locked;  // no walking once begun
    Spawn       spawn;
    float       actionRange;
    Render      render;
};

// No mission in the table has 33 degrees as its own turn, so a row that ends at this value proves
// that the scene's turn was kept.
constexpr float kOwn = 33;  // the scene's startRotation in this table
// The f suffix matters: 100 / 255 in integers would be 0, while 100 / 255.f is about 0.392.
constexpr Color kSeaPortFog{100 / 255.f, 140 / 255.f, 135 / 255.f, 1};

// Starts: 1 playerStartPos, 2 Dark, 3 Pos3, 4 Pos4, 5 PB1, 6 PB2, 7..9 Pos5Plus[0..2].
const Row kRows[] = {
    {0, 1, kOwn, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {1, 2, kOwn, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {2, 1, kOwn, "StartCam", true, false, Spawn::SetUp, 20, Render::StartCam},
    {3, 1, 55, nullptr, false, false, Spawn::SetUp, 10, Render::FogSolid},
    {4, 3, 45, nullptr, false, false, Spawn::SetUp, 10, Render::FogSolid},
    {5, 1, 330, "StartCam", false, false, Spawn::SetUp, 15, Render::StartCam},
    {6, 2, 235, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {7, 2, 155, "StartCam2", false, false, Spawn::SetUp, 20, Render::StartCam},
    {8, 1, 50, "StartCam", false, true, Spawn::Never, 20, Render::StartCamAim},
    {9, 3, 200, nullptr, false, true, Spawn::SetUp, 20, Render::Night},
    {10, 1, 210, "StartCam", true, false, Spawn::SetUp, 15, Render::StartCam},
    {11, 1, kOwn, "StartCam", true, false, Spawn::SetUp, 15, Render::StartCam},
    {12, 2, kOwn, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {13, 5, 240, nullptr, false, false, Spawn::SetUp, 10, Render::FogSolid},
    {14, 6, 300, nullptr, false, false, Spawn::SetUp, 10, Render::FogSolid},
    {15, 3, 5, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {16, 3, kOwn, nullptr, false, true, Spawn::SetUp, 20, Render::None},
    {17, 4, 270, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {18, 2, 150, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {19, 3, 270, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {20, 1, 330, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {21, 1, 330, nullptr, false, false, Spawn::SetUp, 15, Render::None},
    {22, 5, 240, nullptr, false, false, Spawn::SetUp, 10, Render::Swap},
    {23, 5, 240, nullptr, false, false, Spawn::SetUp, 10, Render::Swap},
    {24, 1, 55, nullptr, false, false, Spawn::SetUp, 10, Render::Swap},
    {25, 1, -90, "StartCam", true, false, Spawn::SetUp, 20, Render::StartCamSeaPortFog},
    {26, 2, 180, nullptr, false, false, Spawn::SetUp, 20, Render::SeaPortFog},
    {27, 3, 270, nullptr, false, false, Spawn::SetUp, 20, Render::SeaPortFog},
    {28, 4, -90, "StartCam2", false, true, Spawn::Begin, 20, Render::SeaPortFog},
    {29, 7, 270, "StartCam3", true, false, Spawn::SetUp, 20, Render::Skybox500},
    {30, 8, 0, nullptr, false, true, Spawn::SetUp, 20, Render::Skybox500},
    {31, 9, 0, "StartCam4", true, false, Spawn::SetUp, 20, Render::Skybox500},
    {32, 4, -90, nullptr, false, true, Spawn::SetUp, 20, Render::Light},
    {33, 1, 0, nullptr, false, false, Spawn::SetUp, 20, Render::Light},
    {34, 2, 80, nullptr, false, true, Spawn::SetUp, 20, Render::Flares},
    {35, 3, -90, nullptr, false, false, Spawn::SetUp, 20, Render::Light},
    {36, 7, 90, nullptr, false, true, Spawn::SetUp, 20, Render::Light},
    {37, 1, kOwn, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {38, 4, 270, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {39, 3, 0, nullptr, false, false, Spawn::SetUp, 20, Render::None},
    {40, 1, -90, nullptr, false, false, Spawn::SetUp, 20, Render::None},
};

// Lists the missions whose rows name a start camera. The set-up leaves these waiting, so the tests
// must call BeginMission for them; a new row with a camera has to be added here too.
bool OpensWithCamera(int mission) {
    for (int m : {2, 5, 7, 8, 10, 11, 25, 28, 29, 31})
        if (m == mission) return true;
    return false;
}

// Holds the checks that several missions share. ExpectRender compares the scene with one Render
// value and needs the renderer that AddMapRenderer creates, so a test calls Build, then
// AddMapRenderer, then steps, and only then checks.
class GameControllerStartTest : public MissionTest {
  protected:
    float        Yaw(const Ref<GameObject>& obj) const { return obj->transform()->eulerAngles().y; }
    // Brings any angle into 0 to 360, so that a turn of -90 compares equal to a reported 270. fmod
    // keeps the sign of its first argument: -90 stays -90, adding 360 gives 270, and the outer
    // fmod brings positive angles back, as 330 + 360 = 690 becomes 330.
    static float Wrapped(float degrees) {
        return std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f);
    }

    void ExpectRender(Render r) const {
        // The component is read even when it is disabled, since clear flags, far plane and
        // background are checked whether or not the main camera is the one in use.
        auto       main = mainCamera->GetComponent<Camera>();
        const bool startCam =
            r == Render::StartCam || r == Render::StartCamAim || r == Render::StartCamSeaPortFog;
        EXPECT_EQ(main->enabled(), !startCam);
        if (startCam) {
            // ASSERT leaves only this function, not the calling test, and keeps the next line from
            // using a null camera.
            ASSERT_TRUE(controller->startCam);
            EXPECT_TRUE(controller->startCam->enabled());
        }
        // The first start camera's script is looked at for every mission, so a mission that aims
        // it by mistake fails even if it opens with another camera or none.
        auto script = startCams[0]->GetComponent<StartCamScript>();
        EXPECT_EQ(script->follow, r == Render::StartCamAim);
        if (r == Render::StartCamAim) {
            // Only mission 8 gets here; its camera must follow the transform of target1 itself,
            // not merely have the flag set.
            EXPECT_EQ(script->targetObj, target1->transform());
        }

        // Mission 25 combines this fog with a start camera: the main camera is off there but must
        // still carry the fog's background and far plane.
        const bool seaPort = r == Render::SeaPortFog || r == Render::StartCamSeaPortFog;
        const bool fog     = seaPort || r == Render::Night || r == Render::FogSolid;
        EXPECT_EQ(RenderSettings::fog, fog);
        // Fog goes with a solid clear in each of these cases, but Flares clears solid without any
        // fog.
        const bool solid = fog || r == Render::Flares;
        EXPECT_EQ(main->clearFlags,
                  solid ? CameraClearFlags::SolidColor : CameraClearFlags::Skybox);
        // Night, the sea-port values and Skybox500 have a far plane of their own. FogSolid does
        // not: it turns fog on but stays at 1000 like the rest.
        const float far = r == Render::Night       ? 100
                          : seaPort                ? 150
                          : r == Render::Skybox500 ? 500
                                                   : 1000;
        EXPECT_EQ(main->farClipPlane, far);
        // Distances and colour are compared for the sea port only; for Night and FogSolid the test
        // settles for fog being on.
        if (seaPort) {
            EXPECT_EQ(RenderSettings::fogStartDistance, 20);
            EXPECT_EQ(RenderSettings::fogEndDistance, 90);
            EXPECT_EQ(RenderSettings::fogColor, kSeaPortFog);
            EXPECT_EQ(main->backgroundColor, kSeaPortFog);
        }
        if (r == Render::Flares) {
            EXPECT_EQ(RenderSettings::ambientSkyColor, Color(0.24f, 0.24f, 0.24f, 1));
            EXPECT_EQ(main->backgroundColor, Color::black);
        }
        // Checked for every row, so the weapon light must also stay off in missions that have no
        // use for it.
        EXPECT_EQ(light->activeSelf(), r == Render::Flares || r == Render::Light);
        const bool swapped = r == Render::Swap;
        // Each mission is given a replacement material and skybox, so "Rock" and an empty skybox
        // name show that a mission left them unused, not that there was nothing to use.
        EXPECT_EQ(renderer->sharedMaterial()->name, swapped ? "Snow" : "Rock");
        EXPECT_EQ(RenderSettings::skyboxName(), swapped ? "SkyNight" : "");
        if (swapped) {
            // The ambient colour is compared only after a swap; the other rows, Flares apart, make
            // no claim about it.
            EXPECT_EQ(RenderSettings::ambientSkyColor, Color::cyan);
        }
    }

    // A map renderer and its replacement, set on the controller before it wakes.
    void AddMapRenderer() {
        // Starts as "Rock", which differs from the replacement, so the swap can be seen by the
        // material's name.
        renderer = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Find("Rock"));
        // Renderers are given as objects but their replacements as names, one for each renderer in
        // the same order.
        controller->mapRenderers        = {renderer};
        controller->replaceMaterials    = {"Snow"};
        controller->replaceSkyBox       = "SkyNight";
        controller->ambientReplaceColor = Color::cyan;
    }

    // Set by AddMapRenderer and dereferenced by ExpectRender, so it is null until a test has
    // called the former.
    Ref<Renderer> renderer;
};

TEST_F(GameControllerStartTest, EveryMissionStartsByItsRow) {
    // One pass per mission: the first step does the set-up and the second lets the begin happen,
    // with checks between them. Without the split, what the set-up did could not be told from what
    // the begin did.
    for (const Row& row : kRows) {
        SCOPED_TRACE("mission " + std::to_string(row.mission));
        Options options;
        options.startRotation = kOwn;
        Build(static_cast<Mission>(row.mission), options);
        // Must come after Build, which creates the controller, and before the step in which the
        // controller uses the replacements.
        AddMapRenderer();
        Engine::Step();

        // Set-up: placement, turn, start camera, the first wave, the alert radius.
        EXPECT_EQ(player->transform()->position(), Vector3(row.startX, 0, 0));
        // Angles are wrapped on both sides, because the table writes some turns as negative, such
        // as -90 for mission 25, while a transform may report 270.
        EXPECT_NEAR(Wrapped(Yaw(player)), Wrapped(row.yaw), 0.01f);
        EXPECT_NEAR(Wrapped(Yaw(upper)), Wrapped(row.yaw), 0.01f);
        // Compared without wrapping: the controller keeps the turn as written, so mission 25 must
        // hold -90 and not 270.
        EXPECT_EQ(controller->startRotation, row.yaw);
        // Goes over all start cameras, so besides the chosen one being active, each other must be
        // inactive. With no camera in the row, none may be active.
        for (const auto& cam : startCams) {
            const bool chosen = row.cam && cam->name == row.cam;
            EXPECT_EQ(cam->activeSelf(), chosen) << cam->name;
        }
        if (row.cam)
            EXPECT_EQ(controller->startCam, GameObject::Find(row.cam)->GetComponent<Camera>());
        else
            EXPECT_FALSE(controller->startCam);
        // Begin and Never look the same at this point; the second check after the begin separates
        // them. Mission 28 goes from false to true, and mission 8 stays false.
        EXPECT_EQ(controller->startEnemySpawn, row.spawn == Spawn::SetUp);
        EXPECT_EQ(controller->actionRange, row.actionRange);

        // The begin: at once, or when the start camera is done.
        Engine::Step();
        // A mission with a start camera must still be waiting after this second frame, or the call
        // below would begin it twice.
        EXPECT_EQ(controller->missionBegun, !OpensWithCamera(row.mission));
        if (OpensWithCamera(row.mission)) controller->BeginMission(0);
        // Gives the steps that follow the begin time to finish, since the gun, the lock and the
        // render settings are checked as they stand afterwards.
        RunFor(0.3f);
        EXPECT_TRUE(controller->missionBegun);
        EXPECT_EQ(controller->startEnemySpawn, row.spawn != Spawn::Never);
        EXPECT_EQ(GameState::GetInstance().currentWeapon, row.primaryGun ? Gun::Mp5 : Gun::Knife);
        EXPECT_EQ(controller->disablePlayerMovement, row.locked);
        // Mission 34 alone begins with the alarm already raised.
        EXPECT_EQ(controller->alarmRaised, row.mission == 34);
        ExpectRender(row.render);
    }
}

// Missions without a turn of their own keep the scene's; the others ignore it.
TEST_F(GameControllerStartTest, TheSceneTurnAppliesOnlyWhereTheMissionHasNone) {
    // Mission 39 has a turn of 0 degrees, which counts as a turn of its own: a scene value of 90
    // must give 0 and not 90. Mission 16 runs with two scene values to show that it follows them
    // and holds no fixed angle.
    const struct {
        int   mission;
        float sceneTurn, yaw;
    } cases[] = {{16, 180, 180}, {16, 90, 90}, {39, 90, 0}, {26, 90, 180}, {1, -45, -45}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " scene " +
                     std::to_string(c.sceneTurn));
        Options options;
        options.startRotation = c.sceneTurn;
        Build(static_cast<Mission>(c.mission), options);
        // Starting from 10 degrees tells adding from setting: mission 16 with a scene turn of 90
        // ends at 100, and mission 1 with -45 ends at -35, which wraps to 325.
        player->transform()->SetEulerAngles({0, 10, 0});  // the turn adds to the scene's
        Engine::Step();
        EXPECT_NEAR(Wrapped(Yaw(player)), Wrapped(10 + c.yaw), 0.01f);
        // Holds the turn alone, without the 10 degrees the player already had.
        EXPECT_EQ(controller->startRotation, c.yaw);
    }
}

// A rig whose upper part hangs from the player, as the shipped one does: the view turns once, and
// the assembly leaves the camera and the weapons where the rig holds them.
TEST_F(GameControllerStartTest, AnUpperRigBelowThePlayerTurnsOnceAndKeepsItsParts) {
    Options options;
    options.startRotation = 30;
    Build(Mission::k_JungleDay_Easy, options);
    // The chain player, upper, camera, weapons is made before the first step, so both the set-up's
    // turn and the later assembly meet it ready-made.
    upper->transform()->SetParent(player->transform(), false);
    cam11->transform()->SetParent(upper->transform(), false);
    weapons->transform()->SetParent(cam11->transform(), false);
    Engine::Step();
    EXPECT_NEAR(Wrapped(Yaw(player)), 30, 0.01f);
    // A child takes on its parent's turn. If the set-up turned the upper part as well, it would
    // face 60 degrees here.
    EXPECT_NEAR(Wrapped(Yaw(upper)), 30, 0.01f) << "turned with the player only";
    // Runs past the one-second wait after which the rig is assembled.
    RunFor(1.1f);
    EXPECT_TRUE(upper->activeSelf());
    EXPECT_EQ(cam11->transform()->parent(), upper->transform());
    // In a rig whose weapons hang from nothing the assembly puts them below the upper part; here
    // they already have a place in the rig, and moving them would detach them from the camera.
    EXPECT_EQ(weapons->transform()->parent(), cam11->transform()) << "kept below the camera";
}

TEST_F(GameControllerStartTest, MissingStartObjectsAreLoggedAndSkipped) {
    // Each row breaks one thing through a plain function pointer, which works because the lambdas
    // capture nothing and get the fixture as an argument.
    struct Case {
        const char* name;
        int         mission;
        void (*spoil)(GameControllerStartTest&);
        const char* logged;
    };
    // Every fault is paired with a mission that needs the missing object. Mission 30, for
    // instance, starts at playerStartPos5Plus[1], so cutting the list to one element leaves index
    // 0 and takes away just the one it wants.
    const Case cases[] = {
        {"no start camera", 2, [](GameControllerStartTest& t) { DestroyImmediate(t.startCams[0]); },
         "no StartCam in"},
        {"no playerStartPos5Plus", 30,
         [](GameControllerStartTest& t) { t.controller->playerStartPos5Plus.resize(1); },
         "no playerStartPos5Plus element"},
        {"no playerStartPB2", 14,
         [](GameControllerStartTest& t) { t.controller->playerStartPB2 = nullptr; },
         "no playerStartPB2"},
        {"no main camera", 9, [](GameControllerStartTest& t) { DestroyImmediate(t.mainCamera); },
         "no main camera"},
        {"no Target1", 8, [](GameControllerStartTest& t) { DestroyImmediate(t.target1); },
         "no Target1"},
        {"no player", 1, [](GameControllerStartTest& t) { t.controller->player = nullptr; },
         "no player in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(static_cast<Mission>(c.mission));
        // Done between Build and the first step, so the controller meets the gap during its own
        // set-up.
        c.spoil(*this);
        LogCapture log;
        Engine::Step();
        // Decided by mission, not by what is in the scene: mission 2 needs this call even in the
        // row where its start camera has been destroyed.
        if (OpensWithCamera(c.mission)) controller->BeginMission(0);
        RunFor(0.5f);
        EXPECT_TRUE(log.Contains(c.logged));
        // The gap is reported below the Error level, and whatever depends on the missing object
        // must be skipped without raising an error of its own.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // A missing object costs only its own step; the mission must begin all the same.
        EXPECT_TRUE(controller->missionBegun);
    }
}

// Mission 28 takes the first camera at or below "StartCam2".
TEST_F(GameControllerStartTest, TheSniperMissionFindsItsCameraBelowStartCam2) {
    Build(Mission::k_SeaPortSniper);
    // With its script and camera removed, StartCam2 stays as a bare parent, so a lookup on that
    // object alone finds nothing and the search has to go on to its children.
    DestroyImmediate(startCams[1]->GetComponent<StartCamScript>());
    DestroyImmediate(startCams[1]->GetComponent<Camera>());
    auto lens = GameObject::Create("Lens");
    lens->transform()->SetParent(startCams[1]->transform());
    // Kept for comparison: the controller must hold this very component, not just some camera.
    auto camera = lens->AddComponent<Camera>();
    Engine::Step();
    EXPECT_EQ(controller->startCam, camera);
    // The parent must be switched on too, as a child of an inactive object is not active in the
    // scene.
    EXPECT_TRUE(startCams[1]->activeSelf());
}

TEST_F(GameControllerStartTest, TheMissionVideoStepNeedsACatalogueEntry) {
    // The stored level counts from 1 and the catalogue from 0, so the logged number is one less: 0
    // gives -1 and 41 gives 40. Level 3 maps to entry 2, which exists, and nothing is logged with
    // or without a video name.
    const struct {
        const char* name;
        int         currentLevel;
        const char* video;
        const char* logged;  // nullptr: nothing
    } cases[] = {
        {"never set", 0, "", "INVALID CURRENT LEVEL = -1"},
        {"past the catalogue", 41, "", "INVALID CURRENT LEVEL = 40"},
        {"no video", 3, "", nullptr},
        {"a video plays nothing", 3, "Intro3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.currentLevel = c.currentLevel;
        options.video        = c.video;
        // Opened before Build, unlike in the other tests, because the message already appears
        // while the scene is being built.
        LogCapture log;
        Build(Mission::k_JungleDay_Easy, options);
        EXPECT_EQ(Time::timeScale(), 1);  // the video sequence ends as it starts
        EXPECT_EQ(log.Contains("INVALID CURRENT LEVEL"), c.logged != nullptr);
        // The null check comes first because a row without a message has no text to search for.
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        RunFor(0.1f);
        // An invalid level only skips the video step; the mission begins regardless.
        EXPECT_TRUE(controller->missionBegun);
    }
}

TEST_F(GameControllerStartTest, MusicAndMinimapFollowThePreferences) {
    // The two settings read the same numbers differently. Music plays only for 1, so -1, 0, 2 and
    // 3 leave it off. The minimap is hidden only for 2, so -1, 0 and 1 show it. The row 1/2 shows
    // that neither setting affects the other.
    const struct {
        int  music, minimap;  // -1: never stored
        bool musicOn, minimapOn;
    } cases[] = {{-1, -1, false, true}, {1, 1, true, true},  {2, 2, false, false},
                 {0, 0, false, true},   {1, 2, true, false}, {3, -1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.minimap));
        Options options;
        options.music   = c.music;
        options.minimap = c.minimap;
        Build(Mission::k_JungleDay_Easy, options);
        // Checked straight after Build with no step between, so both settings must already be
        // applied when the scene wakes.
        EXPECT_EQ(music1->activeSelf(), c.musicOn);
        EXPECT_EQ(music2->activeSelf(), c.musicOn);
        EXPECT_EQ(map->activeSelf(), c.minimapOn);
    }
}

// A mission without its table or waves still begins, with none; no presets leaves them empty.
TEST_F(GameControllerStartTest, MissingConfigurationBeginsWithNoWaves) {
    // The first three rows lose the waves in different ways: the whole table, the list in it, or a
    // list replaced by a string. The last keeps the waves but drops the presets.
    const struct {
        const char* name;
        void (*spoil)(PlistValue& config);
        const char* logged;
    } cases[] = {
        {"no mission table", [](PlistValue& c) { c.Set("k_JungleDay_Easy", PlistValue()); },
         "no table k_JungleDay_Easy"},
        {"no waves",
         [](PlistValue& c) { c.Find("k_JungleDay_Easy")->Set("Terrorists", PlistValue()); },
         "k_JungleDay_Easy has no \"Terrorists\" list"},
        {"waves not a list",
         [](PlistValue& c) {
             // A value of the wrong type must be treated like a missing one and give the same
             // message.
             c.Find("k_JungleDay_Easy")->Set("Terrorists", PlistValue::MakeString("none"));
         },
         "k_JungleDay_Easy has no \"Terrorists\" list"},
        {"no presets", [](PlistValue& c) { c.Set("TerroristsProperties", PlistValue()); },
         "no \"TerroristsProperties\" table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Mission::k_JungleDay_Easy);
        // Changes the configuration that Build has just filled, before the controller reads it in
        // its first frame.
        c.spoil(GameState::GetInstance().allGamesConfiguration);
        LogCapture log;
        RunFor(0.1f);
        // Several frames pass in 0.1 s, so a count of exactly 1 also shows that the gap is
        // reported once and not on every frame.
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(controller->missionBegun);
        // Spawning is still switched on, even with no waves to spawn from.
        EXPECT_TRUE(controller->startEnemySpawn);
        // Tells the last row from the others by its name, so renaming that row means changing this
        // text as well.
        const bool wavesGone = std::string(c.name) != "no presets";
        if (wavesGone) {
            EXPECT_EQ(controller->totalWaves, 0);
            // With no waves the kills needed must come out as 0, not as a figure left in this
            // static by an earlier mission.
            EXPECT_EQ(GameController::enemiesShouldDie, 0);
        } else {
            // Missing presets must not take the waves with them: the presets are none while the
            // wave count stays above 0.
            EXPECT_TRUE(controller->terroristsPresets.IsNone());
            EXPECT_GT(controller->totalWaves, 0);
        }
    }
}

}  // namespace
