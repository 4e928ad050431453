// Cost of one frame of the player rig walking and looking: the shipped rig on a floor under a
// begun mission controller, its stick held forward below the sprint and a finger dragging over
// the look area. Frames of 0.02 s, so each frame runs exactly one fixed step (the walker's
// probes, the vitals' aim, the physics). The first case gives the rig a bare look area; the
// second runs it under the shipped in-mission canvas, screens and all; the third stands still
// with no input. Each prints its heap allocations per frame.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/AllocationCounter.h"
#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "player/FPSController.h"
#include "player/FPSPlayer.h"

namespace {

constexpr float   kGoalUs = 50;
constexpr float   kFrame  = 0.02f;
constexpr Vector2 kLookAt{900, 600};

// A canvas with an event system, a look area tagged "Panning", a stick offering the movement
// axes and the older HUD object that opens the look.
void BareLookArea() {
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<EventSystem>();
    canvas->AddComponent<GUI_Controllerr>();
    auto area = GameObject::Create("Panning");
    area->tag = "Panning";
    area->transform()->SetParent(canvas->transform(), false);
    auto rect       = area->AddComponent<RectTransform>();
    rect->anchorMin = Vector2(0.4f, 0);
    rect->anchorMax = Vector2(1, 1);
    rect->sizeDelta = Vector2(0, 0);
    area->AddComponent<Image>();
    area->AddComponent<Button>();
    auto stick = GameObject::Create("Stick");
    stick->transform()->SetParent(canvas->transform(), false);
    stick->AddComponent<AxisJoystick>();
}

// The rig's crosshair is made and drawn (its image not transparent).
bool CrosshairShown() {
    auto player = FindObjectOfType<FPSPlayer>();
    if (!player || !player->CrosshairGuiObjInstance) return false;
    auto image = player->CrosshairGuiObjInstance->GetComponentInChildren<Image>(true);
    return image && image->color.a > 0;
}

void RunRig(benchmark::State& state, bool fullCanvas, bool moving = true) {
    ResetForMission();
    Engine::SetFrameTime(kFrame);
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(4000, false);
    if (fullCanvas)
        Instantiate(Prefabs::Load("InMissionCanvas"));
    else
        BareLookArea();
    Instantiate(Prefabs::Load("PlayerRig"));
    for (int i = 0; i < 150; ++i) Engine::Step();  // landed, look open, play panel shown

    auto look = GameObject::Find("Player")->GetComponent<FPSController>();
    if (moving) {
        FindObjectOfType<AxisJoystick>()->Drive(Vector2(0, 0.6f));
        InputInjector::TouchBegin(0, kLookAt);
    }
    Engine::Step();
    const float startYaw = look->rotationX;

    int          frames = 0;
    float        side   = 1;
    const double before = Time::fixedTime();
    bench::allocations  = 0;
    bench::counting     = true;
    for (auto _ : state) {
        side = -side;  // back and forth, so the finger stays on the area
        if (moving) InputInjector::TouchMove(0, kLookAt + Vector2(side * 4, 0));
        Engine::Step();
        ++frames;
    }
    bench::counting = false;
    state.counters["allocs/frame"] =
        frames > 0 ? static_cast<double>(bench::allocations) / frames : 0;
    const double steps                  = (Time::fixedTime() - before) / Time::fixedDeltaTime();
    state.counters["fixed steps/frame"] = frames > 0 ? steps / frames : 0;
    state.counters["looked"]            = look->rotationX != startYaw ? 1 : 0;
    state.counters["crosshair"]         = CrosshairShown() ? 1 : 0;
    state.SetLabel(fmt::format("goal: Time < {} us per frame with its fixed step", kGoalUs));
    if (moving) InputInjector::TouchEnd(0);
    Engine::Reset();
    Log::SetEnabled(true);
}

void BM_PlayerRigFrame(benchmark::State& state) {
    RunRig(state, false);
}
void BM_PlayerRigFrameUnderTheMissionCanvas(benchmark::State& state) {
    RunRig(state, true);
}

// Standing with no input: the touches and the injector allocate nothing, so the frame's
// allocations are those of the rig's own steps (the crosshair's included).
void BM_PlayerRigFrameStandingStill(benchmark::State& state) {
    RunRig(state, false, false);
}

BENCHMARK(BM_PlayerRigFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerRigFrameStandingStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerRigFrameUnderTheMissionCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
