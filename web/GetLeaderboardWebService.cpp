#include "web/GetLeaderboardWebService.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook =
    EngineHooks::reset().Add([] { GetLeaderboardWebService::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(GetLeaderboardWebService) {
    type.Method("HeroicClicked", &GetLeaderboardWebService::HeroicClicked)
        .Method("LegendaryClicked", &GetLeaderboardWebService::LegendaryClicked);
}

void GetLeaderboardWebService::HeroicClicked() {
    Log::Info("GetLeaderboardWebService: Heroic list requested; nothing is fetched");
}

void GetLeaderboardWebService::LegendaryClicked() {
    Log::Info("GetLeaderboardWebService: Legendary list requested; nothing is fetched");
}
