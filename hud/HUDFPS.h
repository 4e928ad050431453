#pragma once
// The frame-rate meter: a smoothed frame time and its frame rate, read by the enemy tracers.

#include "engine/core/Component.h"

class HUDFPS : public Behaviour {
    COMPONENT(HUDFPS, Behaviour)
  public:
    static inline Ref<HUDFPS> instance;
    static Ref<HUDFPS>        Instance() { return instance; }

    float deltaTime = 0;  // s, smoothed frame time
    float fps       = 0;  // frames per s
    int   time      = 0;  // whole s since the scene was loaded

  protected:
    void Awake() override { instance = this; }
    void Update() override;
};
