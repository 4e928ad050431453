#include "mission/BombManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(BombManager) {
    type.Field("activeInScene", &BombManager::activeInScene)
        .Field("totalBombs", &BombManager::totalBombs);
}
