#include "web/TournamentManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { TournamentManager::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(TournamentManager) {
    using T = TournamentManager;
    type.Field("tournamentPopup", &T::tournamentPopup)
        .Field("loadingPanel", &T::loadingPanel)
        .Field("tournamentPanel", &T::tournamentPanel)
        .Field("errorPanel", &T::errorPanel)
        .Field("loginPanel", &T::loginPanel)
        .Field("infoPanel", &T::infoPanel)
        .Field("tournamentLeaderBoard", &T::tournamentLeaderBoard)
        .Method("CheckTournamentsAndShowButton", &T::CheckTournamentsAndShowButton)
        .Method("AndroidBack", &T::AndroidBack)
        .Method("EnableLoading", &T::EnableLoading)
        .Method("ConnectionError", &T::ConnectionError)
        .Method("Participate", &T::Participate);
}

namespace {
void Show(const Ref<GameObject>& page, bool on) {
    if (page) page->SetActive(on);
}
}  // namespace

void TournamentManager::AndroidBack() {
    if (tournamentLeaderBoard && tournamentLeaderBoard->activeSelf())
        tournamentLeaderBoard->SetActive(false);
    else if (tournamentPopup && tournamentPopup->activeSelf())
        tournamentPopup->SetActive(false);
}

void TournamentManager::EnableLoading() {
    Show(loadingPanel, true);
    Show(tournamentPanel, false);
    Show(errorPanel, false);
    Show(loginPanel, false);
    Show(infoPanel, false);
}

void TournamentManager::ConnectionError() {
    Show(loadingPanel, false);
    Show(errorPanel, true);
}

void TournamentManager::Participate() {
    Log::Info("TournamentManager: Participate; no registration request in this build");
}
