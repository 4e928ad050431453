/*
 * Registers Light's fields by name in the type registry; no code here acts on the values they
 * hold.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(Light) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}
