/*
 * Passes the player's entry into a trigger on to the shared passage detector, along with this
 * point's kind.
 */
#include "mission/BeforeAfterPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "mission/BeforeAfterSystem.h"
#include "mission/LevelObjects_Shared.h"

void BeforeAfterPoint::OnTriggerEnter(const Ref<Collider>& other) {
    // Other colliders are ignored by tag, so only the player can change the detector's state.
    if (!other || other->gameObject()->tag != "Player") return;
    if (baSystem)
        baSystem->PointTrigger(pointType);
    else
        levelobjects::LogMissing(*this, "baSystem", "the passage is not reported");
}

REGISTER_COMPONENT(BeforeAfterPoint) {
    type.Field("baSystem", &BeforeAfterPoint::baSystem)
        .Field("pointType", &BeforeAfterPoint::pointType);
}
