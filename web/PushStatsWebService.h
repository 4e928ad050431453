#pragma once
// The statistics push after a mission, on its own object "PushScores" that survives scene loads
// (made by the in-mission end screens for a player with a leaderboard name). Its request sends
// nothing: the routine ends on its first step.

#include "engine/core/Component.h"

class PushStatsWebService : public Behaviour {
    COMPONENT(PushStatsWebService, Behaviour)
  public:
    Routine PushStats();

  protected:
    void Start() override;
};
