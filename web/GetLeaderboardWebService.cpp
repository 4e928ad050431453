#include "web/GetLeaderboardWebService.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook =
    EngineHooks::reset().Add([] { GetLeaderboardWebService::instance = nullptr; });

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

REGISTER_COMPONENT(GetLeaderboardWebService) {
    using W = GetLeaderboardWebService;
    type.Field("HeroicSelected", &W::HeroicSelected)
        .Field("Heroic", &W::Heroic)
        .Field("LegendarySelected", &W::LegendarySelected)
        .Field("Legendary", &W::Legendary)
        .Field("loadingScreen", &W::loadingScreen)
        .Field("gameModeString", &W::gameModeString)
        .Method("HeroicClicked", &W::HeroicClicked)
        .Method("LegendaryClicked", &W::LegendaryClicked)
        .Method("FetchScores", &W::FetchScores);
}

void GetLeaderboardWebService::HeroicClicked() {
    gameModeString = "Heroic";
    Show(HeroicSelected, true);
    Show(Legendary, true);
    Show(Heroic, false);
    Show(LegendarySelected, false);
    FetchScores();
}

void GetLeaderboardWebService::LegendaryClicked() {
    Show(Heroic, true);
    Show(LegendarySelected, true);
    Show(HeroicSelected, false);
    Show(Legendary, false);
    FetchScores();
}

// No request is made: the panel stays on its loading overlay.
void GetLeaderboardWebService::FetchScores() {
    Show(loadingScreen, true);
}
