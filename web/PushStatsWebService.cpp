#include "web/PushStatsWebService.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(PushStatsWebService) {
    type.Method("PushStats", &PushStatsWebService::PushStats);
}

void PushStatsWebService::Start() {
    StartCoroutine("PushStats");
}

Routine PushStatsWebService::PushStats() {
    co_return;
}
