#include "services/GooglePlayServicesManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GooglePlayServicesManager) {}
