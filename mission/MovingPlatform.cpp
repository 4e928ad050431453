/*
 * Runs one endless coroutine from Start that moves the platform a step each frame and turns it
 * when its z has passed an end point. The end points are read anew every frame, so they may move,
 * but pointA needs the lower z.
 */
#include "mission/MovingPlatform.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "mission/LevelObjects_Shared.h"

namespace {
constexpr float kFrameRate = 60;  // speed is per frame of a 60 Hz clock
}  // namespace

void MovingPlatform::Start() {
    StartCoroutine(Move());
}

Routine MovingPlatform::Move() {
    if (!pointA || !pointB) {
        levelobjects::LogMissing(*this, "end points (pointA, pointB)", "it stays put");
        co_return;
    }
    for (;;) {
        if (!pointA || !pointB) co_return;  // an end point went with its object
        const float z = transform()->position().z;
        // Between the ends the direction is kept, so the platform overshoots an end by up to one
        // step before it turns.
        if (z < pointA->position().z)
            direction = 1;
        else if (z > pointB->position().z)
            direction = -1;
        // At speed 1 and a frame of 1/60 s the step is 1 x 60 / 60 = 1 m on each axis, about 1.41
        // m along the diagonal.
        const float step = speed * direction * kFrameRate * Time::deltaTime();
        transform()->Translate(Vector3(-step, 0, step), Transform::Space::World);
        co_await NextFrame{};
    }
}

REGISTER_COMPONENT(MovingPlatform) {
    using P = MovingPlatform;
    type.Field("pointA", &P::pointA)
        .Field("pointB", &P::pointB)
        .Field("speed", &P::speed)
        .Field("direction", &P::direction)
        .Method("Move", &P::Move);
}
