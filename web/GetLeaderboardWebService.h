#pragma once
// The web leaderboard panel. Only the two mode tabs that the menu and the mission end screens
// call are declared; they fetch nothing in this build.

#include "engine/core/Component.h"

class GetLeaderboardWebService : public Behaviour {
    COMPONENT(GetLeaderboardWebService, Behaviour)
  public:
    static inline Ref<GetLeaderboardWebService> instance;  // set when it wakes

    void HeroicClicked();
    void LegendaryClicked();

  protected:
    void Awake() override { instance = this; }
};
