#pragma once
// The load of a mission scene to its first frame, the navigation bake included: every iteration
// starts the mission from a reset engine and an empty document cache, so nothing is cached.
// Goal: under 250 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "tests/e2e/MissionBoot.h"

constexpr double kLoadGoalMs = 250;

// Times the boot of `scene` in `mission` and its first frame; the label is `labelHead` followed
// by the goal.
inline void SceneLoadToFirstFrame(benchmark::State& state, const std::string& scene,
                                  GameState::AllMissions mission, const std::string& labelHead) {
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        StartMission(mission);
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        if (!Engine::Boot(scene)) {
            state.SkipWithError(fmt::format("{} did not load", scene).c_str());
            break;
        }
        Engine::Step();
    }
    const NavMeshStats nav         = NavMesh::Stats();
    state.counters["nav_tiles"]    = nav.tiles;
    state.counters["nav_polygons"] = nav.polygons;
    state.SetLabel(fmt::format("{}goal: Time < {} ms", labelHead, kLoadGoalMs));
    Engine::Reset();
    Log::SetEnabled(true);
}
