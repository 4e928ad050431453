#pragma once
// The timed bombs of a mission scene, in waves.

#include <string>

#include "engine/core/Component.h"

class BombManager : public Behaviour {
    COMPONENT(BombManager, Behaviour)
  public:
    static inline Ref<BombManager> instance;
    bool                           activeInScene = false;  // a bomb countdown runs here

    int         bombsDiffused = 0;
    int         totalBombs    = 0;
    std::string currentTimerText;  // the active bomb's countdown text

    bool AllBombsDiffused() const { return bombsDiffused >= totalBombs; }

  protected:
    void Awake() override { instance = this; }
};
