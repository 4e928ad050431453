// Sphere overlaps decide boxes, spheres and capsules exactly: a shape is found when the sphere
// touches or holds it, whether it stands alone, is turned and scaled, lies deep inside a large
// sphere or is one of a rigid body's colliders; meshes still go through the contact test.

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {

class SphereOverlapTest : public PhysicsTest {
  protected:
    static bool Finds(Vector3 centre, float radius, const char* name) {
        for (const auto& c : Physics::OverlapSphere(centre, radius))
            if (c->gameObject()->name == name) return true;
        return false;
    }
};

TEST_F(SphereOverlapTest, ShapesAreFoundWhenTheSphereTouchesThem) {
    auto turned = Box("turned", {20, 0, 0}, {2, 2, 2});
    turned->transform()->SetRotation(Quat::Euler(0, 45, 0));  // a corner points at -x, 1.414 out
    auto scaled = Box("scaled", {40, 0, 0}, {1, 1, 1});
    scaled->transform()->SetLocalScale(Vector3(4, 1, 1));  // 2 m to each side along x
    Ball("ball", {60, 0, 0}, 0.5f);
    auto pill       = GameObject::Create("pill");  // upright, 1 m radius, 4 m end to end
    auto capsule    = pill->AddComponent<CapsuleCollider>();
    capsule->radius = 1;
    capsule->height = 4;
    pill->transform()->SetPosition(Vector3(80, 0, 0));
    auto body = GameObject::Create("body");  // a collider of a rigid body, off its centre
    body->transform()->SetPosition(Vector3(100, 0, 0));
    auto part = GameObject::Create("part");
    part->transform()->SetParent(body->transform(), false);
    part->transform()->SetLocalPosition(Vector3(0, 0, 3));
    part->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    auto rb                                 = body->AddComponent<Rigidbody>();
    rb->isKinematic                         = true;
    Steps(1);

    struct Case {
        const char* name;
        Vector3     centre;
        float       radius;
        const char* target;
        bool        found;
    };
    const Case cases[] = {
        {"the turned box's corner, just reached", {17.5f, 0, 0}, 1.1f, "turned", true},
        {"the turned box's corner, just missed", {17.5f, 0, 0}, 1.05f, "turned", false},
        {"the scaled box's end, just reached", {43, 0, 0}, 1.02f, "scaled", true},
        {"the scaled box's end, just missed", {43, 0, 0}, 0.98f, "scaled", false},
        {"a ball, touching", {62, 0, 0}, 1.52f, "ball", true},
        {"a ball, apart", {62, 0, 0}, 1.48f, "ball", false},
        {"the capsule's cap", {80, 3, 0}, 1.02f, "pill", true},
        {"above the cap", {80, 3, 0}, 0.98f, "pill", false},
        {"the capsule's side", {82, 0.5f, 0}, 1.02f, "pill", true},
        {"a body's collider", {100, 0, 5}, 1.52f, "part", true},
        {"beside a body's collider", {100, 0, 5}, 1.48f, "part", false},
        {"deep inside a large sphere", {0, 0, 0}, 120, "scaled", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Finds(c.centre, c.radius, c.target), c.found) << c.name;
}

// A mesh is not a primitive: the contact test still finds it, and a collider is found once.
TEST_F(SphereOverlapTest, MeshesAndDuplicatesKeepTheirContract) {
    auto mesh = GameObject::Create("mesh");
    mesh->transform()->SetPosition(Vector3(0, 0, 10));
    mesh->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}},
                                                {0, 1, 2, 0, 2, 3});
    Box("box", {0, 0, 20}, {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(Finds({0, 0.5f, 10}, 0.6f, "mesh"));
    EXPECT_FALSE(Finds({0, 2, 10}, 0.6f, "mesh"));
    const auto all = Physics::OverlapSphere({0, 0, 15}, 30);
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const Ref<Collider>& c) { return c->gameObject()->name == "box"; }),
              1);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 19}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 18}, 0.4f));
}

}  // namespace
