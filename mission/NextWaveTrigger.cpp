#include "mission/NextWaveTrigger.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(NextWaveTrigger) {
    type.Field("blockade", &NextWaveTrigger::blockade);
}
