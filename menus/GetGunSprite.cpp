/*
 * Registers the GunImage reference of GetGunSprite under its field name.
 */
#include "menus/GetGunSprite.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GetGunSprite) {
    type.Field("GunImage", &GetGunSprite::GunImage);
}
