#include "mission/DestructibleManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(DestructibleManager) {
    type.Field("timerValue", &DestructibleManager::timerValue)
        .Field("destructedDestructibles", &DestructibleManager::destructedDestructibles)
        .Field("totalDestructibles", &DestructibleManager::totalDestructibles);
}
