#include "enemies/CarDamage.h"

#include "engine/core/TypeRegistry.h"

void CarDamage::Hit(float damage) {
    Health -= damage;
}

REGISTER_COMPONENT(CarDamage) {
    type.Field("Health", &CarDamage::Health).Method("Hit", &CarDamage::Hit);
}
