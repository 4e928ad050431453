#include "mission/MovingElevator.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "mission/LevelObjects_Shared.h"

namespace {
constexpr float kFrameRate = 60;  // speed is per frame of a 60 Hz clock
}  // namespace

void MovingElevator::Start() {
    StartCoroutine(Move());
}

// Turns at either end; between them it keeps its way, so it starts with one step up.
Routine MovingElevator::Move() {
    pointA = transform()->position();
    if (!pointB) levelobjects::LogMissing(*this, "lower end (pointB)", "it turns only at the top");
    for (;;) {
        const float y = transform()->position().y;
        if (y > pointA.y)
            direction = -1;
        else if (pointB && y < pointB->position().y)
            direction = 1;
        transform()->Translate(Vector3(0, speed * direction * kFrameRate * Time::deltaTime(), 0),
                               Transform::Space::World);
        co_await NextFrame{};
    }
}

REGISTER_COMPONENT(MovingElevator) {
    using E = MovingElevator;
    type.Field("pointB", &E::pointB)
        .Field("pointA", &E::pointA)
        .Field("speed", &E::speed)
        .Field("direction", &E::direction)
        .Method("Move", &E::Move);
}
