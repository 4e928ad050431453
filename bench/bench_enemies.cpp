// The enemies' costs:
// - Loading a scene of 200 waypoints in 10 groups of 20 (each group round a wall that hides some
//   of its nodes from others) up to its first frame, when the graph is built. The graph is built
//   once for all the nodes that woke; the second case adds the rebuild on every node's wake-up
//   (200 rebuilds of the whole graph) that a per-node build would cost. Goal: under 10 ms.
// - One frame of 30 soldiers, 15 standing watch and 15 walking patrol routes, on a baked floor
//   with the player rig out of their sight: their sight checks (every 0.75 s), their patrol moves
//   and one reachability path each per frame. The baseline is the same frame without soldiers.
//   Goal: the soldiers' share under 0.5 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/AutoWayPoint.h"
#include "enemies/EnemyAI.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"

namespace {

constexpr int   kGroups        = 10;
constexpr int   kNodesPerGroup = 20;
constexpr float kLoadGoalMs    = 10;
constexpr float kFrameGoalUs   = 500;

// Group g stands round a 2 x 2 m wall on layer 1 (on the nodes' capsule mask), 40 m from the next.
std::filesystem::path WriteWaypointScene() {
    auto root =
        std::filesystem::temp_directory_path() / ("bench-waypoints-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream out(root / "Scenes" / "Waypoints.json");
    out << R"({"objects": [{"name": "Floor", "static": true, "transform": {"position": [180, -0.5, 0]},
               "components": [{"type": "BoxCollider", "fields": {"size": [440, 1, 60]}}]})";
    for (int g = 0; g < kGroups; ++g) {
        const float cx = 40.0f * static_cast<float>(g);
        out << fmt::format(
            R"(, {{"name": "Wall{}", "layer": 1, "transform": {{"position": [{}, 1, 0]}},
                 "components": [{{"type": "BoxCollider", "fields": {{"size": [2, 2, 2]}}}}]}})",
            g, cx);
        out << fmt::format(R"(, {{"name": "Route{}", "components": [], "children": [)", g);
        for (int n = 0; n < kNodesPerGroup; ++n) {
            const float a = 6.2831853f * static_cast<float>(n) / kNodesPerGroup;
            out << fmt::format(
                R"({}{{"name": "Waypoint{}", "transform": {{"position": [{}, 0.5, {}]}},
                     "components": [{{"type": "AutoWayPoint",
                                      "fields": {{"waypointGroup": {}, "waypointNumber": {}}}}}]}})",
                n ? "," : "", n + 1, cx + 8 * std::cos(a), 8 * std::sin(a), g, n + 1);
        }
        out << "]}";
    }
    out << "]}";
    std::ofstream(root / "Scenes" / "Empty.json") << R"({"objects": []})";
    return root;
}

// state.range(0): 0 builds the graph once, 1 adds a whole rebuild for every node's wake-up.
void BM_WaypointSceneLoad(benchmark::State& state) {
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    const auto root = WriteWaypointScene();
    Resources::SetRoot(root);
    const bool perNode = state.range(0) != 0;
    auto&      world   = engine::detail::World::Get();
    size_t     links   = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        world.ApplyPendingScene();
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        SceneManager::LoadScene("Waypoints");
        world.ApplyPendingScene();
        if (perNode)
            for (int i = 0; i < kGroups * kNodesPerGroup; ++i) AutoWayPoint::RebuildWaypointList();
        Engine::Step();  // the nodes start: the graph is built
        state.PauseTiming();
        links = 0;
        for (const auto& node : AutoWayPoint::waypointsObj) links += node->connected.size();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(AutoWayPoint::waypointsObj.size());
    state.counters["links"] = static_cast<double>(links);
    state.SetLabel(fmt::format("{}, goal: Time < {} ms",
                               perNode ? "rebuilt on every wake-up" : "built once", kLoadGoalMs));
    Engine::Reset();
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
    Log::SetEnabled(true);
}

// state.range(0): soldiers in the scene (half stand watch, half patrol).
void BM_SoldiersFrame(benchmark::State& state) {
    ResetForMission();
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(120, true);
    NavMesh::BuildFromScene();
    Instantiate(Prefabs::Load("PlayerRig"));
    GameObject::Find("Player")->transform()->SetPosition(Vector3(0, 1.1f, -50));

    // Three routes of four waypoints, 6 m apart, far beyond the soldiers' 30 m sight.
    std::vector<Ref<AutoWayPoint>> firsts;
    for (int r = 0; r < 3; ++r) {
        auto route = GameObject::Create("Route" + std::to_string(r));
        for (int n = 0; n < 4; ++n) {
            auto node = GameObject::Create("Waypoint" + std::to_string(n + 1));
            node->transform()->SetParent(route->transform(), false);
            node->transform()->SetPosition(
                Vector3(-30 + 30.0f * static_cast<float>(r), 0, 20 + 6.0f * static_cast<float>(n)));
            auto waypoint            = node->AddComponent<AutoWayPoint>();
            waypoint->waypointGroup  = r;
            waypoint->waypointNumber = n + 1;
            if (n == 0) firsts.push_back(waypoint);
        }
    }
    const int soldiers = static_cast<int>(state.range(0));
    for (int i = 0; i < soldiers; ++i) {
        const Vector3 at(-45 + 6.0f * static_cast<float>(i % 15), 0, i < 15 ? 10.0f : 30.0f);
        auto          soldier =
            Instantiate(Prefabs::Load("Terrorist" + std::to_string(i % 3)), at, Quat::identity());
        auto brain      = soldier->GetComponent<EnemyAI>();
        brain->doPatrol = i % 2 == 1;
        if (brain->doPatrol) brain->firstWayPoint = firsts[static_cast<size_t>(i) % firsts.size()];
    }
    for (int i = 0; i < 120; ++i) Engine::Step();  // settled and walking

    int attacking = 0;
    for (auto _ : state) Engine::Step();
    for (const auto& brain : FindObjectsOfType<EnemyAI>())
        attacking += brain->enemyState == EnemyAI::EnemyState::Attack;
    state.counters["soldiers"]  = soldiers;
    state.counters["attacking"] = attacking;
    state.SetLabel(soldiers ? fmt::format("goal: soldiers' share < {} us", kFrameGoalUs)
                            : "baseline: the rig alone");
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_WaypointSceneLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoldiersFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
