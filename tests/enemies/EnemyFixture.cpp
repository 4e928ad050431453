/*
 * Registers FireProbe and exposes Fire by name, so a sent message reaches its counter.
 */
#include "tests/enemies/EnemyFixture.h"

REGISTER_COMPONENT(FireProbe) {
    type.Method("Fire", &FireProbe::Fire);
}
