/*
 * Ages a mark from the time stamped in Start, and on each frame checks for a broken prop before it
 * looks at the fade.
 */
#include "player/FadeOutDecals.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

FadeOutDecals::FadeOutDecals()                     = default;
FadeOutDecals::FadeOutDecals(const FadeOutDecals&) = default;
FadeOutDecals::~FadeOutDecals()                    = default;

void FadeOutDecals::Start() {
    startTime = Time::time();
    renderer_ = GetComponent<Renderer>();
}

void FadeOutDecals::Update() {
    if (hitMesh && !hitMesh->enabled()) {
        auto holder = transform()->parent();
        // A mark without a parent destroys just its own object.
        Destroy(holder ? holder->gameObject() : gameObject());
        return;
    }
    if (Time::time() - startTime <= static_cast<float>(markDuration) || !renderer_) return;
    auto material = renderer_->material();
    if (!material) return;
    Color colour = material->color();
    if (colour.a <= 0) return;
    // Alpha drops by 1 per second, so an opaque mark with the default duration is half gone at
    // 10.5 s.
    colour.a = std::max(0.0f, colour.a - Time::deltaTime());
    material->SetColor(colour);
}

REGISTER_COMPONENT(FadeOutDecals) {
    type.Field("markDuration", &FadeOutDecals::markDuration)
        .Field("hitMesh", &FadeOutDecals::hitMesh);
}
