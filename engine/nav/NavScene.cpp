// The bake input of a scene: the enabled, solid colliders of its active navigation-static objects,
// one source each in world space. Controllers are characters, never level geometry.

#include "engine/core/SceneManager.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine::nav {

namespace {

void Collect(const GameObject& go, std::vector<NavMeshBuildSource>& sources) {
    if (!go.activeInHierarchy()) return;
    if (go.isStatic) {
        for (const Ref<Collider>& c : go.GetComponents<Collider>()) {
            if (!c || !c->enabled() || c->isTrigger || c.As<CharacterController>()) continue;
            NavMeshBuildSource src;
            c->AppendWorldTriangles(src.vertices, src.indices);
            if (src.indices.empty()) continue;
            const Collider::Shape::Kind kind = c->DescribeShape().kind;
            src.solid = kind == Collider::Shape::Box || kind == Collider::Shape::Sphere ||
                        kind == Collider::Shape::Capsule;
            sources.push_back(std::move(src));
        }
    }
    for (const Transform* child : go.GetTransform().Children()) Collect(child->Owner(), sources);
}

}  // namespace

void CollectSceneSources(std::vector<NavMeshBuildSource>& sources) {
    for (const Ref<GameObject>& root : SceneManager::GetActiveScene().Roots())
        if (root) Collect(*root, sources);
}

}  // namespace engine::nav
