#include "mission/HostageManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(HostageManager) {
    type.Field("activeInScene", &HostageManager::activeInScene)
        .Field("totalHostages", &HostageManager::totalHostages);
}
