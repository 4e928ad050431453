#pragma once
// Engine internals: exact ray and sphere tests against Bullet's box, sphere and capsule shapes
// (Bullet's own ray test iterates, and loses centimetres on large boxes). Included only by
// engine/physics.

#include <btBulletCollisionCommon.h>

namespace engine::physics {

enum class RayResult { NotPrimitive, Miss, Hit };

// The ray from `from` to `to` (world) against a shape at `pose`. On a hit, `t` is the fraction
// of the way along the ray and `normal` the world surface normal. A ray that starts inside the
// shape misses it.
RayResult RayPrimitive(const btCollisionShape& shape, const btTransform& pose,
                       const btVector3& from, const btVector3& to, btScalar& t, btVector3& normal);

// Whether a sphere (world centre and radius) touches or holds a shape at `pose`; the same shapes
// as RayPrimitive, exactly (Bullet's contact test runs its penetration solver on a shape deep
// inside a large sphere, which costs tens of microseconds a shape).
RayResult SpherePrimitive(const btCollisionShape& shape, const btTransform& pose,
                          const btVector3& centre, btScalar radius);

}  // namespace engine::physics
