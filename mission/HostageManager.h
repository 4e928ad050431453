#pragma once
// The hostages of a mission scene, in waves.

#include "engine/core/Component.h"

class HostageManager : public Behaviour {
    COMPONENT(HostageManager, Behaviour)
  public:
    static inline Ref<HostageManager> instance;
    bool                              activeInScene = false;  // a hostage countdown runs here

  protected:
    void Awake() override { instance = this; }
};
