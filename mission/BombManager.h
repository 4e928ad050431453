#pragma once
// The timed bombs of a mission scene, in waves.

#include "engine/core/Component.h"

class BombManager : public Behaviour {
    COMPONENT(BombManager, Behaviour)
  public:
    static inline Ref<BombManager> instance;
    bool                           activeInScene = false;  // a bomb countdown runs here

  protected:
    void Awake() override { instance = this; }
};
