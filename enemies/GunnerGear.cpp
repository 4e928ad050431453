/*
 * Registers the gunner rig's gun and tripod references by name.
 */
#include "enemies/GunnerGear.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GunnerGear) {
    type.Field("Gun", &GunnerGear::Gun).Field("Tripod", &GunnerGear::Tripod);
}
