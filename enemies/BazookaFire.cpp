#include "enemies/BazookaFire.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(BazookaFire) {
    type.Field("accuracy", &BazookaFire::accuracy);
}
