#pragma once
// The chapter and mission selection of the menu scene.

#include "engine/core/Component.h"

class LevelManager : public Behaviour {
    COMPONENT(LevelManager, Behaviour)
  public:
    static inline Ref<LevelManager> instance;

  protected:
    void Awake() override { instance = this; }
};
