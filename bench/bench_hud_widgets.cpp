// Cost of one frame of a mission's HUD: the shipped in-mission canvas with its screen controller,
// the objective arrow pointed at a target, the radar of the shipped prefab tracking 30 bodies
// (half of them beyond its switch distance, so they show on the border) and a touch dispatcher
// with a finger held on a body, which casts a ray every physics step. The whole frame runs.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "hud/GPSIndicator.h"
#include "hud/GUIManagerInGame.h"
#include "hud/Radar.h"
#include "hud/TouchLogic.h"
#include "mission/GameController.h"
#include "player/FPSController.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"

using bench::allocations;
using bench::counting;

namespace {

constexpr int   kBodies = 30;
constexpr float kGoalUs = 50;

struct MissionHud {
    Ref<Radar>      radar;
    Ref<TouchLogic> touch;

    void Build() {
        Resources::SetRoot(GAME_RESOURCES_DIR);
        LayerMask::SetLayerName(30, "Radar");
        LayerMask::SetLayerName(31, "Invisible");
        auto& game          = GameState::GetInstance();
        game.currentMission = GameState::AllMissions::k_JungleDay_Easy;
        PlayerPrefs::SetInt("currentLevel", 1);
        PlayerPrefs::SetInt("soundfx", 1);
        PlayerPrefs::SetInt("minimap", 1);
        GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();

        auto controller = GameObject::Create("GameController")->AddComponent<GameController>();
        controller->missionBegun         = true;
        GameController::enemiesShouldDie = 1000;  // the mission goes on
        Ref<GameObject> player           = GameObject::Create("Player");
        player->tag                      = "Player";
        player->AddComponent<FPSPlayer>();
        player->AddComponent<InputControl>();
        player->AddComponent<FPSController>();
        controller->player1 = player;
        Ref<GameObject> eye = GameObject::Create("Main Camera");
        eye->tag            = "MainCamera";
        eye->AddComponent<Camera>();
        eye->transform()->SetParent(player->transform(), false);
        eye->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));

        Ref<GameObject> canvas = Instantiate(Prefabs::Load("InMissionCanvas"));
        radar = Instantiate(Prefabs::Load("Radar"), player->transform())->GetComponent<Radar>();
        for (int i = 0; i < kBodies; ++i) {
            const float     angle = 6.2831853f * static_cast<float>(i) / kBodies;
            const float     range = i % 2 ? 25.0f : 70.0f;  // the radar switches at 40
            Ref<GameObject> body  = GameObject::Create("Soldier");
            body->tag             = "Flesh";
            body->transform()->SetPosition(
                Vector3(std::sin(angle) * range, 1, std::cos(angle) * range + 10));
            body->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);
        }

        Ref<GameObject> pad = GameObject::Create("LookPad");
        pad->transform()->SetParent(canvas->transform(), false);
        pad->AddComponent<RectTransform>()->sizeDelta = Vector2(600, 400);
        pad->AddComponent<RawImage>();
        touch = pad->AddComponent<TouchLogic>();

        Engine::RunFrames(2);
        Ref<GameObject> target = GameObject::Create("Extraction");
        target->transform()->SetPosition(Vector3(40, 0, 60));
        GPSIndicator::instance->EnableGPSIndicator(target->transform());
        // A finger on the body straight ahead of the camera.
        InputInjector::TouchBegin(0, Vector2(960, 535));
        Engine::RunFor(2.5f);  // the radar draws from 2 s on
    }
};

void BM_MissionHudFrame(benchmark::State& state) {
    Log::SetStandardSink(false);
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    Screen::SetResolution(1920, 1080);
    MissionHud hud;
    hud.Build();

    long frames = 0;
    allocations = 0;
    counting    = true;
    for (auto _ : state) {
        Engine::Step();
        ++frames;
    }
    counting = false;

    state.counters["bodies"]       = static_cast<double>(hud.radar->radarobjects.size());
    state.counters["radar on"]     = hud.radar->startradar ? 1 : 0;
    state.counters["ray hits"]     = hud.touch->rayHitInfo.collider ? 1 : 0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel(fmt::format("goal: Time < {} us per frame", kGoalUs));
    Log::SetEnabled(true);
    Engine::Reset();
    Resources::SetRoot({});
}
BENCHMARK(BM_MissionHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
