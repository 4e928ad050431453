#pragma once
// The game-services facade of the menu scene: sign-in, achievement unlocks and leaderboard scores.

#include "engine/core/Component.h"

class GooglePlayServicesManager : public Behaviour {
    COMPONENT(GooglePlayServicesManager, Behaviour)
  public:
    static inline Ref<GooglePlayServicesManager> instance;  // stays after its scene unloads

  protected:
    void Awake() override { instance = this; }
};
