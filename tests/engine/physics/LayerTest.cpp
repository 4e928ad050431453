// Layer names and masks, the collision matrix's bookkeeping, and physics settings and colliders
// read from a scene document.

#include "PhysicsFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"

namespace {

// Runs the built-in table both ways, number to name and name to number, then adds names of its
// own. The lookups have different failure values: an unknown number gives an empty string, an
// unknown name gives -1.
TEST_F(PhysicsTest, LayerNamesAndMasks) {
    struct Case {
        int         layer;
        const char* name;
    } builtIn[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const Case& c : builtIn) {
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    }
    // Layer 3 is in range but has no built-in name, while 32 is one past the last bit of a 32-bit
    // mask. Both read back as an empty name, so that result alone doesn't tell an unnamed layer
    // from an invalid one.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::NameToLayer("Characters"), -1);
    LayerMask::SetLayerName(13, "Characters");
    LayerMask::SetLayerName(26, "Heads");
    EXPECT_EQ(LayerMask::NameToLayer("Characters"), 13);
    // The unknown name "Nowhere" must add no bit. GetMask can't simply shift by what NameToLayer
    // returns, because for this name that is -1.
    EXPECT_EQ(LayerMask::GetMask("Characters", "Heads", "Nowhere"), (1 << 13) | (1 << 26));
    EXPECT_EQ(LayerMask::GetMask({"Default"}), 1);
    EXPECT_TRUE(LayerMask(1 << 13).Contains(13));
    EXPECT_FALSE(LayerMask(1 << 13).Contains(12));
    // Both constants are masks with one bit per layer, not layer numbers, so a bitwise AND of 0
    // shows that the default mask leaves the layer out.
    EXPECT_EQ(Physics::DefaultRaycastLayers & Physics::IgnoreRaycastLayer, 0);

    LogCapture log;
    LayerMask::SetLayerName(40, "Far");
    EXPECT_TRUE(log.Contains("layer 40 is out of range"));
    // One bad layer of the pair is enough for the message, which names the offending number and
    // not the valid 3.
    Physics::IgnoreLayerCollision(-1, 3);
    EXPECT_TRUE(log.Contains("layer -1 is out of range"));

    // Names are shared static state, so without this clearing "Characters" would still be found by
    // whatever runs after a reset.
    Engine::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Characters"), -1) << "names set by a scene go on reset";
}

// Sets the pair in one order and clears it in the other, so both orders must reach the same entry.
// The diagonal (11, 11) is an entry of its own: ignoring 11 against 20 leaves layer 11 colliding
// with itself.
TEST_F(PhysicsTest, CollisionMatrixIsSymmetric) {
    Physics::IgnoreLayerCollision(11, 20);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 20));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(20, 11));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));
    Physics::IgnoreLayerCollision(20, 11, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 20));
}

// Adds temporary resource files to the physics fixture. A test writes a document under "Scenes/"
// and then boots it by its bare name, so "Scenes/Range" is started with Boot("Range").
class SceneSettingsTest : public PhysicsTest {
  protected:
    void Write(const std::string& name, const std::string& text) { files_.Write(name, text); }
    TempResources files_;
};

TEST_F(SceneSettingsTest, SceneDocumentSetsLayersGravityMatrixAndMeshes) {
    // Mixes good entries with two bad ones, the layer key "x" and the one-element pair [8]. The
    // bad ones are reported and skipped while their neighbours in the same object or array still
    // apply.
    Write("Scenes/Range", R"({"settings": {"physics": {
            "gravity": [0, -5, 0],
            "layers": {"8": "Ground", "13": "Characters", "x": "Bad"},
            "ignoreLayerCollisions": [[13, 13], [8]]}},
        "objects": [
          {"name": "floor", "layer": 8, "transform": {"position": [0, 0, 10]},
           "components": [{"type": "MeshCollider", "fields": {
             "vertices": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1]],
             "triangles": [0, 1, 2, 0, 2, 3]}}]},
          {"name": "wall", "components": [{"type": "BoxCollider", "fields": {
             "size": [4, 2, 1], "center": [0, 1, 0], "isTrigger": true}}]}]})");
    // Must exist before Boot, since the settings are read and their messages logged during that
    // call.
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Range"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -5, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 13));
    EXPECT_TRUE(log.Contains("'x'"));
    EXPECT_TRUE(log.Contains("ignoreLayerCollisions entry is not [a, b]"));

    RaycastHit hit;
    // The floor mesh lies at y 0 around z 10, so a ray from y 3 travels 3. At x 0.5 it stays off
    // the diagonal shared by the two triangles, which passes through x 0 here.
    ASSERT_TRUE(Physics::Raycast({0.5f, 3, 10}, Vec3::down, hit, 10, LayerMask::GetMask("Ground")));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    // The wall's object has no transform entry and sits at the origin. Its depth of 1 puts the
    // near face at z -0.5, and -0.5 - (-3) = 2.5. It is a trigger, so the hit also relies on
    // queries finding triggers by default.
    ASSERT_TRUE(Physics::Raycast({0, 1, -3}, Vec3::forward, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_TRUE(hit.collider->isTrigger);
}

// Each case breaks one setting in one way. The scene must still boot, log a message that names the
// scene, and leave the default in place.
TEST_F(SceneSettingsTest, BadPhysicsSettingsAreLoggedAndLeaveTheDefaults) {
    // The numbers are picked to expose silent narrowing. 4294967304 is 2^32 + 8 and would become
    // layer 8 if cut to 32 bits, and -1e39 lies beyond the largest float, about 3.4e38, so it has
    // no finite float value.
    const struct {
        const char* name;
        const char* physics;
        const char* logged;
    } cases[] = {
        {"gravity beyond the float range", R"({"gravity": [0, -1e39, 0]})",
         "physics gravity is not [x, y, z]"},
        {"a layer number beyond 32 bits", R"({"layers": {"4294967304": "Wrapped"}})",
         "physics layer entry '4294967304' is not"},
        {"a colliding pair beyond 32 bits", R"({"ignoreLayerCollisions": [[4294967304, 8]]})",
         "ignoreLayerCollisions entry is not [a, b]"},
        {"layers as a list", R"({"layers": ["Ground"]})", "physics \"layers\" must be an object"},
        {"pairs as an object", R"({"ignoreLayerCollisions": {"8": 9}})",
         "physics \"ignoreLayerCollisions\" must be an array"},
        {"a number for a switch", R"({"queriesHitTriggers": 0})",
         "physics \"queriesHitTriggers\" must be true or false"},
    };
    // The reset comes first in each round, so a setting that slipped through in one case can't
    // show up as a failure of the next.
    for (const auto& c : cases) {
        Engine::Reset();
        Write("Scenes/Bad",
              std::string(R"({"settings": {"physics": )") + c.physics + R"(}, "objects": []})");
        LogCapture log;
        ASSERT_TRUE(Engine::Boot("Bad")) << c.name;
        EXPECT_TRUE(log.Contains(std::string("Scene 'Bad': ") + c.logged)) << c.name;
        EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0)) << c.name;
        // Every default is checked in every case, whichever setting was bad. Layer 8 is the one a
        // wrapped 4294967304 would have named here, or paired with itself in the matrix check
        // below.
        EXPECT_EQ(LayerMask::LayerToName(8), "") << c.name;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8)) << c.name;
        EXPECT_TRUE(Physics::queriesHitTriggers()) << c.name;
    }
}

class Sights : public Behaviour {
    COMPONENT(Sights, Behaviour)
  public:
    // This initial value is what a component keeps when the scene gives no "rayMask" field, as
    // object "b" shows below.
    LayerMask rayMask = Physics::DefaultRaycastLayers;
};
REGISTER_COMPONENT(Sights) {
    // The string is the key looked up under "fields" in a scene document; it has to match the
    // JSON, not the member's C++ name.
    type.Field("rayMask", &Sights::rayMask);
}

// A mask is stored in the scene as its plain integer value: 8448 = 8192 + 256, which is bits 13
// and 8.
TEST_F(SceneSettingsTest, LayerMaskFieldsReadTheirBitsFromSceneData) {
    Write("Scenes/Masks", R"({"objects": [
          {"name": "a", "components": [{"type": "Sights", "fields": {"rayMask": 8448}}]},
          {"name": "b", "components": [{"type": "Sights"}]}]})");
    ASSERT_TRUE(Engine::Boot("Masks"));
    EXPECT_EQ(GameObject::Find("a")->GetComponent<Sights>()->rayMask, (1 << 13) | (1 << 8));
    EXPECT_EQ(GameObject::Find("b")->GetComponent<Sights>()->rayMask,
              Physics::DefaultRaycastLayers);
}

// Of the seven indices the first three form a good triangle, the next three refer to vertex 7 of
// only 3, and the last is left over. The good triangle must survive: the downward ray at x -0.5, z
// 0 falls inside it.
TEST_F(PhysicsTest, BrokenMeshDataIsSkippedWithAWarning) {
    LogCapture      log;
    Ref<GameObject> go = GameObject::Create("ruin");
    go->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                              {0, 1, 2, 0, 2, 7, 1});
    EXPECT_TRUE(Physics::Raycast({-0.5f, 1, 0}, Vec3::down, 5));
    EXPECT_TRUE(log.Contains("1 triangles index past the 3 vertices"));
    EXPECT_TRUE(log.Contains("is not a multiple of 3"));
}

TEST_F(PhysicsTest, WorldTrianglesCoverEachShape) {
    struct Case {
        const char* name;
        int         kind;   // 0 box, 1 sphere, 2 capsule, 3 mesh
        Vector3     probe;  // a point just inside the shape, from above
    } cases[] = {{"box", 0, {0.9f, 0, 10}},
                 {"sphere", 1, {0, 0, 10}},
                 {"capsule", 2, {0, 1.4f, 10}},
                 {"mesh", 3, {0.5f, 0, 10}}};
    for (const Case& c : cases) {
        Ref<GameObject> go = GameObject::Create(c.name);
        go->transform()->SetPosition({0, 0, 10});
        // The uneven scale makes sure the triangles come out in world space with the scale
        // applied. The expected size is taken from the collider's own bounds, so the test needs no
        // rule for how each shape handles such a scale.
        go->transform()->SetLocalScale({2, 1, 1});
        if (c.kind == 0) go->AddComponent<BoxCollider>();
        if (c.kind == 1) go->AddComponent<SphereCollider>();
        if (c.kind == 2) go->AddComponent<CapsuleCollider>();
        if (c.kind == 3)
            go->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                                      {0, 1, 2});
        std::vector<Vector3> v{{9, 9, 9}};  // appended after what is there
        std::vector<int>     idx;
        go->GetComponent<Collider>()->AppendWorldTriangles(v, idx);
        ASSERT_FALSE(idx.empty()) << c.name;
        EXPECT_EQ(idx.size() % 3, 0u) << c.name;
        // One vertex was already in the list, so new indices must be shifted by 1. An index of 0
        // would refer to the placeholder at (9, 9, 9).
        for (int i : idx) EXPECT_GE(i, 1) << c.name;
        // Every triangle faces outward: its normal points away from the shape's centre.
        Bounds box(v[1], Vector3(0));
        // Starts from v[1] because the placeholder v[0] would stretch the box.
        for (size_t i = 1; i < v.size(); ++i) box.Encapsulate(v[i]);
        const Bounds physical = go->GetComponent<Collider>()->bounds();
        EXPECT_NEAR(box.size.x, physical.size.x, 0.05f) << c.name;
        EXPECT_NEAR(box.size.y, physical.size.y, 0.05f) << c.name;
        // The mesh is a single flat triangle in the plane of its own centre, so it has no outward
        // side: the dot product below would be 0.
        if (c.kind != 3) {
            for (size_t t = 0; t < idx.size(); t += 3) {
                const Vector3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
                const Vector3 n = Vec3::Cross(b - a, d - a);
                // A triangle with almost no area has no reliable normal, so its direction can't be
                // judged.
                if (Vec3::SqrMagnitude(n) < 1e-10f) continue;
                // The average of the corners minus the object's position (0, 0, 10) points outward
                // from the centre; a positive dot product with the normal means the winding is
                // right.
                EXPECT_GT(Vec3::Dot(n, (a + b + d) / 3.0f - Vector3(0, 0, 10)), 0) << c.name;
            }
        }
        // Removes the shape at once, as no engine step runs in this loop and the next shape takes
        // the same place.
        DestroyImmediate(go);
    }
}

}  // namespace
