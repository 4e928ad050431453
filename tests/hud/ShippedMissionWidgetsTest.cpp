// The widgets the shipped mission data carries: the radar on the player rig with its minimap
// camera, and the in-mission canvas as the game's canvas with its fitting and minimap toggle.

#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "hud/Radar.h"
#include "hud/RefResEqualsScreen.h"
#include "hud/SettingToggles.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// Checks that the shipped prefabs and canvas are wired as the mission widgets need them, then runs
// them in a started mission. The radar keeps two markers for a body, one at its place and one on
// the border, and shows one or the other by moving them between a layer the minimap camera draws
// and one it leaves out. The canvas tests read the scaler and tap the minimap button, whose stored
// switch decides whether the map is shown.
TEST_F(MissionScreenTest, ThePlayerRigCarriesTheRadarAndItsMinimapCamera) {
    Ref<GameObject> rig    = Instantiate(Prefabs::Load("PlayerRig"));
    Ref<Transform>  player = rig->transform()->Find("Player");
    ASSERT_TRUE(player);
    Ref<Transform> radarObj = player->Find("Radar");
    ASSERT_TRUE(radarObj);
    Ref<Radar> radar = radarObj->GetComponent<Radar>();
    ASSERT_TRUE(radar);
    ASSERT_TRUE(radar->radarprefab);
    EXPECT_EQ(radar->radarprefab->tag, "radarprefab");
    EXPECT_GT(radar->switchDistance, 0);
    ASSERT_TRUE(radar->helptransform);
    EXPECT_TRUE(radar->helptransform->IsChildOf(*radarObj));

    Ref<Transform> eye = radarObj->Find("MiniMapCamera");
    ASSERT_TRUE(eye);
    Ref<Camera> minimap = eye->GetComponent<Camera>();
    ASSERT_TRUE(minimap);
    // The layer is taken from the prefab and turned into a mask bit, so layer 30 would test bit 1
    // << 30. If prefab and camera disagreed, the blips would not be drawn.
    const int blips = radar->radarprefab->layer;
    EXPECT_TRUE(minimap->cullingMask & (1 << blips)) << "the layer of the blips";
    EXPECT_FALSE(minimap->cullingMask & (1 << 31)) << "the layer the far blips go to";
    EXPECT_NE(Camera::main(), minimap);
    // Both vectors have length 1, so a dot product of 1 means the camera points straight down.
    EXPECT_NEAR(Vec3::Dot(eye->forward(), Vector3(0, -1, 0)), 1, 1e-5f) << "looking down";
}

TEST_F(MissionScreenTest, TheRadarOfTheRigMarksTheBodiesOfTheMission) {
    // The layers are named here because the assertions below expect markers on exactly 30 and 31.
    LayerMask::SetLayerName(30, "Radar");
    LayerMask::SetLayerName(31, "Invisible");
    PlayerPrefs::SetInt("minimap", 1);
    Ref<GameObject> near = GameObject::Create("Near");
    near->tag            = "Flesh";
    near->transform()->SetPosition(Vector3(0, 1, 20));
    Ref<GameObject> far = GameObject::Create("Far");
    far->tag            = "Flesh";
    far->transform()->SetPosition(Vector3(0, 1, 300));
    StartMission(Mission::k_JungleDay_Easy, 50);
    Ref<GameObject> rig   = Instantiate(Prefabs::Load("PlayerRig"));
    Ref<Radar>      radar = rig->GetComponentInChildren<Radar>();
    ASSERT_TRUE(radar);
    RunFor(2.2f);
    // Asserted rather than expected, since the loop below indexes both entries.
    ASSERT_EQ(radar->radarobjects.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The rig may have moved (it has no ground here): layers by the distance of the moment.
        const float r = Vec3::Distance(radar->radarobjects[i]->transform()->position(),
                                       radar->transform()->position());
        // The two lists run in parallel, and each pair swaps layers at switchDistance. A body
        // beyond it has its own marker on 31, hidden, and its border marker on 30, seen; a nearer
        // body has the reverse.
        EXPECT_EQ(radar->radarobjects[i]->layer, r > radar->switchDistance ? 31 : 30) << i;
        EXPECT_EQ(radar->borderobjects[i]->layer, r > radar->switchDistance ? 30 : 31) << i;
    }
    // Entry 1 is the body created second, 300 units out. This fixed check keeps the loop from
    // passing with both bodies counted as near.
    EXPECT_EQ(radar->radarobjects[1]->layer, 31) << "the far body on the border";
}

// With the reference resolution equal to the screen size, scaling with the screen comes to a
// factor of 1, so the canvas is laid out in screen pixels.
TEST_F(MissionScreenTest, TheInMissionCanvasIsTheGamesCanvasFittedToTheScreen) {
    StartMission(Mission::k_JungleDay_Easy);
    EXPECT_EQ(GameObject::FindWithTag("CanvasGame"), canvas);
    ASSERT_TRUE(canvas->GetComponent<RefResEqualsScreen>());
    auto scaler = canvas->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, Vector2(1280, 720)) << "the screen's size";
}

TEST_F(MissionScreenTest, TheMinimapButtonTogglesTheMinimap) {
    StartMission(Mission::k_JungleDay_Easy, 50);
    RunFor(2);  // the play panel shows 1.5 s after the mission begins
    Ref<Transform> button = canvas->transform()->Find("GamePlay/GamePlayPanel/MiniMapButton");
    Ref<Transform> map    = canvas->transform()->Find("GamePlay/GamePlayPanel/MiniMap");
    ASSERT_TRUE(button && map);
    ASSERT_TRUE(button->GetComponent<MiniMapController>());
    EXPECT_EQ(PlayerPrefs::GetInt("minimap"), 1) << "stored on the toggle's first frame";
    EXPECT_TRUE(map->gameObject()->activeSelf());
    // The switch starts at 1, so the first tap must store 2 and hide the map, and the second must
    // bring both back.
    for (int expected : {2, 1}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(EventSystem::Tap(button->gameObject()));
        Engine::Step();
        EXPECT_EQ(PlayerPrefs::GetInt("minimap"), expected);
        EXPECT_EQ(map->gameObject()->activeSelf(), expected == 1);
        // The button and the map are siblings under the play panel. Were the button inside the
        // map, hiding the map would take away the means to show it again.
        EXPECT_TRUE(button->gameObject()->activeInHierarchy()) << "the button stays";
        EXPECT_EQ(button->GetComponent<RawImage>()->texture,
                  expected == 1 ? "HUD/MiniMapOn" : "HUD/MiniMapOff");
    }
}

}  // namespace
