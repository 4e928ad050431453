#include "mission/CollectibleManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(CollectibleManager) {
    type.Field("timerValue", &CollectibleManager::timerValue);
}
