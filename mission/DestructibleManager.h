#pragma once
// The targets to destroy in a mission, against a countdown.

#include "engine/core/Component.h"

class DestructibleManager : public Behaviour {
    COMPONENT(DestructibleManager, Behaviour)
  public:
    static inline Ref<DestructibleManager> instance;

    float timerValue              = 0;  // s left
    int   destructedDestructibles = 0;
    int   totalDestructibles      = 0;

  protected:
    void Awake() override { instance = this; }
};
