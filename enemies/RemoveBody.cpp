#include "enemies/RemoveBody.h"

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

void RemoveBody::Start() {
    startTime = Time::time();
}

void RemoveBody::FixedUpdate() {
    if (Time::time() <= startTime + bodyStayTime) return;
    if (GunPickup) GunPickup->transform()->SetParent(Ref<Transform>(), true);
    Destroy(gameObject());
}

REGISTER_COMPONENT(RemoveBody) {
    type.Field("bodyStayTime", &RemoveBody::bodyStayTime)
        .Field("GunPickup", &RemoveBody::GunPickup);
}
