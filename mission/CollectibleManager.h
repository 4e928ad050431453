#pragma once
// The packages to collect in a mission, against a countdown.

#include "engine/core/Component.h"

class CollectibleManager : public Behaviour {
    COMPONENT(CollectibleManager, Behaviour)
  public:
    static inline Ref<CollectibleManager> instance;

    float timerValue = 0;  // s left of the collection countdown

  protected:
    void Awake() override { instance = this; }
};
