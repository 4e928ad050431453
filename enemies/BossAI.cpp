/*
 * Sets the flight time to 5 s on each call, never adding to what is left.
 */
#include "enemies/BossAI.h"

#include "engine/core/TypeRegistry.h"

void BossAI::EnableFlee() {
    fleeSec = 5;
}

REGISTER_COMPONENT(BossAI) {
    type.Method("EnableFlee", &BossAI::EnableFlee);
}
