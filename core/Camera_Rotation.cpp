/*
 * Registers the fields and the empty touch handlers under their names; the dispatcher finds
 * handlers by name, so a renamed string would no longer be reached.
 */
#include "core/Camera_Rotation.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(Camera_Rotation) {
    using C = Camera_Rotation;
    type.Field("rotateSpeed", &C::rotateSpeed)
        .Field("invertPitch", &C::invertPitch)
        .Field("player", &C::player)
        .Field("pitch", &C::pitch)
        .Field("yaw", &C::yaw)
        .Field("oRotation", &C::oRotation)
        .Method("OnTouchBegan", &C::OnTouchBegan)
        .Method("OnTouchMoved", &C::OnTouchMoved)
        .Method("OnTouchEndedAnywhere", &C::OnTouchEndedAnywhere);
}
