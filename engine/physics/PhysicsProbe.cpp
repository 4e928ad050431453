/*
 * Runs a batch of rays through Bullet's own closest-hit test and counts those that hit.
 */
#include "engine/physics/PhysicsProbe.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

int BulletRayTests(const Vector3* origins, const Vector3* directions, int count, float length) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Called once before the loop, so its cost is not repeated for each ray.
    w.Prepare();
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const btVector3                            from = ToBt(origins[i]);
        const btVector3                            to   = ToBt(origins[i] + directions[i] * length);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.world().rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

}  // namespace engine::physics
