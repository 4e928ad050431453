#pragma once
// The tournament screen: joining a tournament and the player's tournament identity, kept in the
// preferences under the key names below.

#include "engine/core/Component.h"

class TournamentManager : public Behaviour {
    COMPONENT(TournamentManager, Behaviour)
  public:
    static constexpr const char* tournamentID = "TournamentID";  // the tournament joined
    static constexpr const char* userEmail    = "userEmail_tournament";
    static constexpr const char* userID       = "userID_tournament";
    static constexpr const char* userName     = "userName_tournament";
};
