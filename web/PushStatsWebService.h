#pragma once
// The statistics push after a mission, on its own object "PushScores" that survives scene loads
// (made by the in-mission end screens for a player with a leaderboard name). With the web
// leaderboard's address set (webreply::LeaderboardSettings) it posts the player's totals of the
// current mode once; without one it sends nothing. Nobody waits for the outcome.

#include "engine/core/Component.h"

class PushStatsWebService : public Behaviour {
    COMPONENT(PushStatsWebService, Behaviour)
  public:
    Routine PushStats();

  protected:
    void Start() override;
};
