#pragma once
// Engine internals for benchmarks: Bullet's own closest-hit ray test on the physics world, with
// no filtering and no hit record, as the baseline the facade's Raycast is measured against.

#include "engine/math/MathTypes.h"

namespace engine::physics {

// Casts `count` rays (origin, unit direction, length) with Bullet's plain rayTest; returns how
// many hit.
int BulletRayTests(const Vector3* origins, const Vector3* directions, int count, float length);

}  // namespace engine::physics
