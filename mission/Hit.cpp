/*
 * A collision faster than kBreakingSpeed, or a direct call, ends in DestroyIt, whose flag lets the
 * debris, the blockage's count and the removal happen once per prop.
 */
#include "mission/Hit.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "mission/BlockageManager.h"

void Hit::OnCollisionEnter(const Collision& collision) {
    if (Vec3::Magnitude(collision.relativeVelocity) > kBreakingSpeed) DestroyIt();
}

void Hit::DestroyIt() {
    // The flag is raised before the other steps, so a second knock arriving before the object is
    // gone returns here and the blockage doesn't count the prop twice.
    if (destroyed) return;
    destroyed = true;
    if (DestroyedObject) {
        auto debris =
            Instantiate(DestroyedObject, transform()->position(), transform()->rotation());
        const float x = static_cast<float>(Random::Range(0, 180));
        const float y = static_cast<float>(Random::Range(0, 180));
        const float z = static_cast<float>(Random::Range(0, 180));
        if (debris) debris->transform()->Rotate({x, y, z});
    }
    if (auto blockage = GetComponentInParent<BlockageManager>(true)) blockage->AnObjectDestroyed();
    Destroy(gameObject());
}

REGISTER_COMPONENT(Hit) {
    type.Field("DestroyedObject", &Hit::DestroyedObject)
        .Field("destroyed", &Hit::destroyed)
        .Method("DestroyIt", &Hit::DestroyIt);
}
