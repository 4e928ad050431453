// The waypoint graph: nodes connect to the nodes of their group in sight, themselves included; the
// last node of a path; the nearest node within 75 m; one build for all the nodes that woke.

#include <algorithm>
#include <vector>

#include "enemies/AutoWayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

class WaypointGraphTest : public EngineTest {
  protected:
    static Ref<AutoWayPoint> Node(int group, int number, Vector3 at) {
        Ref<GameObject>   go   = GameObject::Create("Waypoint" + std::to_string(number));
        Ref<AutoWayPoint> node = go->AddComponent<AutoWayPoint>();
        node->waypointGroup    = group;
        node->waypointNumber   = number;
        go->transform()->SetPosition(at);
        return node;
    }
    static void Wall(Vector3 center, Vector3 size, int layer) {
        Ref<GameObject> wall = GameObject::Create("Wall");
        wall->layer          = layer;
        wall->transform()->SetPosition(center);
        wall->AddComponent<BoxCollider>()->size = size;
    }
    static std::vector<int> Numbers(const Ref<AutoWayPoint>& node) {
        std::vector<int> numbers;
        for (const auto& n : node->connected) numbers.push_back(n->waypointNumber);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

TEST_F(WaypointGraphTest, NodesSeeTheirGroupAndThemselvesButNotBehindWallsOrAcross) {
    // Four nodes of group 1 on a square; node 5 of group 1 behind a wall on layer 1 (on the
    // capsule mask); node 9 of group 2 half a metre from node 1.
    std::vector<Ref<AutoWayPoint>> path   = {Node(1, 1, {0, 0.5f, 0}), Node(1, 2, {6, 0.5f, 0}),
                                             Node(1, 3, {6, 0.5f, 6}), Node(1, 4, {0, 0.5f, 6})};
    Ref<AutoWayPoint>              hidden = Node(1, 5, {-8, 0.5f, 0});
    Ref<AutoWayPoint>              other  = Node(2, 9, {0.5f, 0.5f, 0});
    Wall({-4, 1, 3}, {1, 4, 20}, 1);
    Engine::Step();  // the nodes start: the graph is built once

    const std::vector<int> sighted = {1, 2, 3, 4};
    for (const auto& node : path) {
        SCOPED_TRACE(node->waypointNumber);
        EXPECT_EQ(Numbers(node), sighted);
        EXPECT_EQ(node->IsLastOfPath(), node->waypointNumber == 4);
    }
    EXPECT_EQ(Numbers(hidden), std::vector<int>{5}) << "behind the wall it sees only itself";
    EXPECT_EQ(Numbers(other), std::vector<int>{9}) << "another group never connects";
    EXPECT_EQ(AutoWayPoint::waypointsObj.size(), 6u);
}

TEST_F(WaypointGraphTest, WallsOffTheMaskDoNotHideAndAWallOnANodeHidesItFromItself) {
    struct Case {
        const char*      name;
        int              wallLayer;
        Vector3          wallCenter;
        std::vector<int> node1Sees;
    };
    const Case cases[] = {
        {"a wall on layer 0 is off the mask", 0, {3, 0.5f, 0}, {1, 2}},
        {"a wall on layer 3 is on the mask", 3, {3, 0.5f, 0}, {1}},
        {"a wall round node 1 hides it from itself", 3, {0, 0.5f, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Ref<AutoWayPoint> first = Node(1, 1, {0, 0.5f, 0});
        Node(1, 2, {6, 0.5f, 0});
        Wall(c.wallCenter, {1, 3, 3}, c.wallLayer);
        Engine::Step();
        EXPECT_EQ(Numbers(first), c.node1Sees);
    }
}

TEST_F(WaypointGraphTest, FindClosestTakesTheNearestConnectedNodeWithin75Metres) {
    struct Case {
        const char* name;
        Vector3     query;
        int         group;
        int         found;  // waypoint number, 0 for none
    };
    // Node 1 at the origin, node 2 at 100 m along x, node 3 at 40 m along x.
    const Case cases[] = {
        {"node 2 at 80 m, node 3 at 100 m: none", {180, 0.5f, 0}, 1, 0},
        {"node 2 at 74 m", {174, 0.5f, 0}, 1, 2},
        {"between 1 and 3, nearer 3", {25, 0.5f, 0}, 1, 3},
        {"the group asked for has no node", {0, 0.5f, 0}, 2, 0},
    };
    Ref<AutoWayPoint> first = Node(1, 1, {0, 0.5f, 0});
    Node(1, 2, {100, 0.5f, 0});
    Node(1, 3, {40, 0.5f, 0});
    Engine::Step();
    ASSERT_EQ(first->connected.size(), 3u);
    for (const Case& c : cases) {
        Ref<AutoWayPoint> found = first->FindClosest(c.query, c.group);
        EXPECT_EQ(found ? found->waypointNumber : 0, c.found) << c.name;
    }
}

TEST_F(WaypointGraphTest, ANodeWakingLaterJoinsBeforeAWalkerReads) {
    Ref<AutoWayPoint> first = Node(1, 1, {0, 0.5f, 0});
    Node(1, 2, {5, 0.5f, 0});
    Engine::Step();
    ASSERT_EQ(Numbers(first), (std::vector<int>{1, 2}));

    // A group made during play: the next reader sees it before the node's own first frame.
    Ref<AutoWayPoint> late = Node(1, 3, {10, 0.5f, 0});
    AutoWayPoint::EnsureGraph();
    EXPECT_EQ(Numbers(first), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(late), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(late->IsLastOfPath());

    // The same connections as a rebuild on every wake-up would give.
    std::vector<std::vector<int>> once;
    for (const auto& n : AutoWayPoint::waypointsObj) once.push_back(Numbers(n));
    for (int i = 0; i < 3; ++i) AutoWayPoint::RebuildWaypointList();
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(Numbers(AutoWayPoint::waypointsObj[i]), once[i]) << "node " << i;
}

TEST_F(WaypointGraphTest, TheNodesOfAnUnloadedSceneAreFreed) {
    TempResources files;
    files.Write("Scenes/Empty", R"({"objects": []})");
    ASSERT_TRUE(Engine::Boot("Empty"));
    auto&        world  = engine::detail::World::Get();
    const size_t before = world.DeadCount();  // what earlier tests left held by statics
    for (int load = 0; load < 2; ++load) {
        for (int n = 1; n <= 4; ++n) Node(1, n, {2.0f * static_cast<float>(n), 0.5f, 0});
        Engine::Step();
        ASSERT_EQ(AutoWayPoint::waypointsObj.size(), 4u);
        ASSERT_EQ(AutoWayPoint::waypointsObj.front()->connected.size(), 4u);

        SceneManager::LoadScene("Empty");
        Engine::Step();
        EXPECT_TRUE(AutoWayPoint::waypointsObj.empty()) << "after load " << load;
        EXPECT_LE(world.DeadCount(), before)
            << "nodes linked to each other are freed, load " << load;
    }
}

}  // namespace
