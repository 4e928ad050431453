// Bakes: from the colliders of navigation-static objects, on scene load with the scene's settings,
// the bake cache, bad settings and bad triangles.

#include <filesystem>
#include <fstream>

#include "NavFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

namespace {

// Adds two ways to bring geometry in: scene files under Scenes/, read when a scene loads, and box
// collider objects made directly in the running engine.
class BakeTest : public NavTest {
  protected:
    void WriteScene(const std::string& name, const std::string& text) {
        files_.Write("Scenes/" + name, text);
    }
    TempResources files_;
    // A box collider object sized and placed by its transform.
    static Ref<BoxCollider> MakeBox(const char* name, const Box& b, bool isStatic) {
        // The collider keeps its default size, so its extents come from the scale alone. It is
        // returned so that a test can change it, or its object through gameObject(), before
        // baking.
        Ref<GameObject> go = GameObject::Create(name);
        go->isStatic       = isStatic;
        go->transform()->SetPosition(b.center);
        go->transform()->SetLocalScale(b.size);
        return go->AddComponent<BoxCollider>();
    }
    // The 0.3 m reach is short enough to tell nearby mesh edges apart: a point 0.5 m outside an
    // edge counts as off the mesh, and so does the centre of a 4 m wide block.
    static bool MeshAt(Vector3 p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
    }
    std::filesystem::path root_;
};

TEST_F(BakeTest, OnlyEnabledSolidCollidersOfActiveNavigationStaticObjectsCount) {
    MakeBox("floor", kFloor, true);
    struct Case {
        const char* name;
        Vector3     at;  // block centre on the floor
        bool        blocks;
        // Runs on a finished static solid box, so each case takes away exactly one of the
        // conditions; the first takes away none and is the control.
        void (*make)(Ref<BoxCollider>&);
    };
    const Case cases[] = {
        {"static solid", {-10, 1, -10}, true, [](Ref<BoxCollider>&) {}},
        {"not static",
         {10, 1, -10},
         false,
         [](Ref<BoxCollider>& c) { c->gameObject()->isStatic = false; }},
        {"static trigger", {10, 1, 10}, false, [](Ref<BoxCollider>& c) { c->isTrigger = true; }},
        {"static, collider disabled",
         {-10, 1, 10},
         false,
         [](Ref<BoxCollider>& c) { c->SetEnabled(false); }},
        {"static, object inactive",
         {0, 1, 10},
         false,
         [](Ref<BoxCollider>& c) { c->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        Ref<BoxCollider> box = MakeBox(c.name, {c.at, {4, 2, 4}}, true);
        c.make(box);
    }
    ASSERT_TRUE(NavMesh::BuildFromScene());
    // Open floor must have mesh first; otherwise a bake without any floor would look like blocks
    // everywhere.
    EXPECT_TRUE(MeshAt({0, 0, -15}));
    // Sampled at floor height below the block's centre. A block that counted leaves a hole at
    // least 2 m to each side and its top is 2 m up, both beyond MeshAt's reach.
    for (const Case& c : cases) EXPECT_EQ(MeshAt({c.at.x, 0, c.at.z}), !c.blocks) << c.name;
    EXPECT_EQ(NavMesh::Stats().bakes, 1);
    // A box has 6 faces of 2 triangles. Had all five blocks counted with the floor, this would be
    // 6 * 12 = 72, so the number also shows that the ignored ones never reached the bake.
    EXPECT_EQ(NavMesh::Stats().triangles, 2 * 12);  // the floor and the one static solid block
}

TEST_F(BakeTest, SceneLoadBakesWithTheSceneSettingsAndReloadUsesTheCache) {
    const std::string floor =
        R"({"name": "floor", "static": true, "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
            "components": [{"type": "BoxCollider"}]})";
    // Both values differ from the defaults, so the checks below can tell that the scene's own
    // settings were used.
    WriteScene("Yard", R"({"settings": {"navigation": {"agentRadius": 1.0, "agentClimb": 0.3}},
        "objects": [)" + floor +
                           R"(,
          {"name": "walker", "transform": {"position": [5, 0, 5]}, "components": [{"type": "NavMeshAgent"}]}]})");
    WriteScene("Field", R"({"objects": [)" + floor + R"(]})");
    WriteScene("Menu", R"({"objects": [{"name": "camera"}]})");

    ASSERT_TRUE(Engine::Boot("Yard"));
    EXPECT_TRUE(NavMesh::HasMesh());
    EXPECT_EQ(NavMesh::Settings().agentRadius, 1.0f);
    EXPECT_EQ(NavMesh::Settings().agentClimb, 0.3f);
    EXPECT_EQ(NavMesh::Stats().bakes, 1);
    // The floor ends at x = 20, so a 1 m radius moves the mesh edge to 19. The sample at 19.5 is
    // then 0.5 m away, past MeshAt's 0.3 m.
    EXPECT_FALSE(MeshAt({19.5f, 0, 0}));  // eroded by the scene's 1 m radius
    // The agent comes from the same scene file as the floor, so the mesh has to be usable by it
    // once Boot returns.
    EXPECT_TRUE(GameObject::Find("walker")->GetComponent<NavMeshAgent>()->isOnNavMesh());

    struct Step {
        const char* scene;
        bool        mesh;
        // Running totals since Boot, not counts per step; the bake of Yard at Boot is the 1 that
        // the first row starts from.
        int         bakes, cacheHits;
    };
    const Step steps[] = {
        {"Menu", false, 1, 0},  // nothing static: no mesh, nothing baked
        {"Field", true, 2, 0},  // the same floor with other settings is another bake
        {"Yard", true, 2, 1},   // back again: from the cache
        {"Field", true, 2, 2},
    };
    for (const Step& s : steps) {
        SceneManager::LoadScene(s.scene);
        Engine::Step();
        // Fatal on mismatch, because the counters below mean nothing if another scene is active.
        ASSERT_EQ(SceneManager::GetActiveScene().name(), s.scene);
        EXPECT_EQ(NavMesh::HasMesh(), s.mesh) << s.scene;
        EXPECT_EQ(NavMesh::Stats().bakes, s.bakes) << s.scene;
        EXPECT_EQ(NavMesh::Stats().cacheHits, s.cacheHits) << s.scene;
    }
    // Field has no navigation settings, so the default radius has to return rather than Yard's 1 m
    // staying behind.
    EXPECT_EQ(NavMesh::Settings().agentRadius, 0.5f);
    // The same point that was off Yard's mesh: with a 0.5 m radius the edge lies at 20 - 0.5 =
    // 19.5.
    EXPECT_TRUE(MeshAt({19.5f, 0, 0}));

    Engine::Reset();  // drops the cache with everything else
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_EQ(NavMesh::Stats().bakes, 0);
}

TEST_F(BakeTest, BadSettingsAreLoggedAndTheirDefaultsKept) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // Each case spoils one thing: range, type, a fraction where a whole number is needed, zero, a
    // key misspelt on purpose, and a section that is no object at all.
    const Case cases[] = {
        {R"({"navigation": {"agentRadius": -1}})", R"("agentRadius" must be a number from)"},
        {R"({"navigation": {"agentSlope": "steep"}})", R"("agentSlope" must be a number)"},
        {R"({"navigation": {"tileSize": 64.5}})", R"("tileSize" must be a whole number)"},
        {R"({"navigation": {"cellSize": 0}})", R"("cellSize" must be a number)"},
        {R"({"navigation": {"agentRaduis": 1}})", R"(unknown key "agentRaduis")"},
        {R"({"navigation": 3})", R"("navigation" must be an object)"},
    };
    const NavMeshBuildSettings defaults;
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one line below cannot include an earlier
        // case's message.
        LogCapture                 log;
        const NavMeshBuildSettings s = NavMeshBuildSettings::FromSceneSettings(c.json, "Yard");
        EXPECT_EQ(log.Lines().size(), 1u) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_TRUE(log.Contains("'Yard'")) << c.json;
        // All four values are compared whichever key was bad, so a bad entry must not disturb its
        // neighbours either.
        EXPECT_EQ(s.agentRadius, defaults.agentRadius) << c.json;
        EXPECT_EQ(s.agentSlope, defaults.agentSlope) << c.json;
        EXPECT_EQ(s.tileSize, defaults.tileSize) << c.json;
        EXPECT_EQ(s.cellSize, defaults.cellSize) << c.json;
    }
}

TEST_F(BakeTest, BadTrianglesAreSkippedWithALogLine) {
    NavMeshBuildSource   floor = NavMeshBuildSource::Box(kFloor.center, kFloor.size);
    std::vector<Vector3> v     = floor.vertices;
    std::vector<int>     idx   = floor.indices;
    // Appended at the end, so the box's existing indices still point at the same vertices.
    v.push_back(Vector3(std::nanf(""), 0, 0));
    const int nan = static_cast<int>(v.size()) - 1;
    // Read in threes after the box's 36 indices: (0, 1, 99) points past the vertices, (nan, 0, 1)
    // uses the NaN vertex, and the last 0, 1 make no whole triangle.
    idx.insert(idx.end(), {0, 1, 99, nan, 0, 1, 0, 1});
    LogCapture log;
    EXPECT_TRUE(NavMesh::Bake(v, idx));
    EXPECT_TRUE(log.Contains("1 triangles index past their source's vertices"));
    EXPECT_TRUE(log.Contains("1 triangles have a non-finite vertex"));
    EXPECT_TRUE(log.Contains("the last 2 are ignored"));
    // Only the box's own 12 triangles are counted; the skipped ones are not.
    EXPECT_EQ(NavMesh::Stats().triangles, 12);
    EXPECT_TRUE(MeshAt({0, 0, 0}));

    // A bake with no sources fails and also removes the mesh of the bake before it.
    EXPECT_FALSE(NavMesh::Bake(std::vector<NavMeshBuildSource>{}));
    EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(BakeTest, AgentMovesItsCharacterControllerAndStaysWithIt) {
    struct Case {
        const char* name;
        bool        crate;  // a loose crate (not navigation-static) across the way
    };
    const Case cases[] = {{"free way", false}, {"crate in the way", true}};
    // Spans x from -0.5 to 0.5 and z from -3 to 3. Not being static, it leaves no hole in the
    // mesh, so the agent's path runs straight through it and only physics can hold the soldier
    // back.
    const Box  crate{{0, 1, 0}, {1, 2, 6}};
    for (const Case& c : cases) {
        // Clears the previous case's soldier, crate and mesh.
        Engine::Reset();
        MakeBox("floor", kFloor, true);
        if (c.crate) MakeBox("crate", crate, false);
        ASSERT_TRUE(NavMesh::BuildFromScene()) << c.name;
        Ref<GameObject> soldier = GameObject::Create("soldier");
        soldier->transform()->SetPosition({-10, 1, 0});  // capsule centre: 2 m tall, feet at 0
        soldier->AddComponent<CharacterController>();
        Ref<NavMeshAgent> a = soldier->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(a->SetDestination({10, 0, 0})) << c.name;
        float lowest = 1e9f, highest = -1e9f, farthest = -1e9f;
        for (int f = 0; f < 600; ++f) {
            Engine::Step();
            const Vector3 p = soldier->transform()->position();
            lowest          = std::min(lowest, p.y);
            highest         = std::max(highest, p.y);
            farthest        = std::max(farthest, p.x);
            // Checked on every frame: when the controller is held up, the agent's own position
            // must not run on ahead of the object. Height is left out, since the object's position
            // is a capsule centre.
            ASSERT_LT(Horizontal(a->nextPosition(), p), 0.05f) << c.name << " frame " << f;
        }
        // The centre stands at y = 1, so these bounds allow 0.15 m down and 0.25 m up.
        EXPECT_GT(lowest, 0.85f) << c.name;  // stands on the floor, never sinks into it
        EXPECT_LT(highest, 1.25f) << c.name;
        if (c.crate) {
            // The crate's near face is at x = -0.5, so the centre has to stay more than 0.4 m
            // short of it.
            EXPECT_LT(farthest, -0.9f) << c.name;  // the controller does not pass through it
        } else {
            EXPECT_LT(Horizontal(soldier->transform()->position(), {10, 0, 0}), 0.1f) << c.name;
        }
    }
}

}  // namespace

namespace {
// A ramp from the floor up to a platform 3 m high, baked with the coarse cells of the mission
// scenes: the platform is reached over a ramp below the agent's slope limit (45 degrees) only.
TEST_F(BakeTest, RampsUpToTheSlopeLimitAreWalkable) {
    NavMeshBuildSettings s;
    s.cellSize      = 0.4f;
    s.cellHeight    = 0.2f;
    s.tileSize      = 96;
    s.minRegionArea = 4;
    for (float angle : {15.0f, 20.0f, 25.0f, 30.0f, 35.0f, 40.0f, 50.0f}) {
        // Taken from the settings, so the expectation follows the limit the bake really uses; of
        // these angles only 50 lies above 45.
        const bool  walkable = angle < s.agentSlope;
        const float rad      = angle * 3.14159265f / 180.0f;
        // Horizontal length of a 3 m rise: at 30 degrees about 5.2 m, with a sloping face of 3 /
        // sin(30) = 6 m.
        const float run      = 3.0f / std::tan(rad);
        // A slab 1 m thick whose upper face runs from (0, 0, 10 - run) up to (0, 3, 10).
        NavMeshBuildSource ramp = NavMeshBuildSource::Box({0, 0, 0}, {4, 1, 3.0f / std::sin(rad)});
        const Quaternion   tilt = Quat::Euler(-angle, 0, 0);
        // The middle of the upper face is (0, 1.5, 10 - run / 2); the slab's centre lies half its
        // thickness below that along the face's normal. At 30 degrees this gives about (0, 1.07,
        // 7.65).
        const Vector3      mid(0, 1.5f - 0.5f * std::cos(rad), 10 - run / 2 + 0.5f * std::sin(rad));
        for (Vector3& v : ramp.vertices) v = tilt * v + mid;
        // The platform fills z from 10 to 20 with its top at y = 3, so the ramp's upper edge meets
        // its front edge.
        const std::vector<NavMeshBuildSource> sources = {
            NavMeshBuildSource::Box(kFloor.center, kFloor.size),
            NavMeshBuildSource::Box({0, 1.5f, 15}, {10, 3, 10}), ramp};
        ASSERT_TRUE(NavMesh::Bake(sources, s)) << angle;
        NavMeshPath path;
        // Starts on the floor 4 m before the foot of the ramp and ends 6 m in from the platform's
        // front.
        NavMesh::CalculatePath({0, 0, 10 - run - 4}, {0, 3, 16}, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status == NavMeshPathStatus::PathComplete, walkable) << angle << " degrees";
        // The mesh lies within a cell's rise of the ramp's face (its voxels are 0.2 m high).
        NavMeshHit hit;
        // The floor is 1.5 m below this point and the platform's top 1.5 m above, so within 0.5 m
        // only the ramp's own mesh can answer.
        EXPECT_EQ(NavMesh::SamplePosition({0, 1.5f, 10 - run / 2}, hit, 0.5f, NavMesh::AllAreas),
                  walkable)
            << angle << " degrees, the ramp's middle";
    }
}
}  // namespace
