#include "web/TournamentManager.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { TournamentManager::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(TournamentManager) {
    type.Field("tournamentPopup", &TournamentManager::tournamentPopup)
        .Field("tournamentLeaderBoard", &TournamentManager::tournamentLeaderBoard)
        .Method("CheckTournamentsAndShowButton", &TournamentManager::CheckTournamentsAndShowButton)
        .Method("AndroidBack", &TournamentManager::AndroidBack);
}

void TournamentManager::AndroidBack() {
    if (tournamentLeaderBoard && tournamentLeaderBoard->activeSelf())
        tournamentLeaderBoard->SetActive(false);
    else if (tournamentPopup && tournamentPopup->activeSelf())
        tournamentPopup->SetActive(false);
}
