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
    int         currentWave   = -1;  // the armed bomb wave
    std::string currentTimerText;    // the active bomb's countdown text

    bool AllBombsDiffused() const { return bombsDiffused >= totalBombs; }
    void ActivateBombs(int waveNumber);    // arms a wave of bombs
    void IncreaseBombTime(int timeToadd);  // seconds more on the open wave's countdowns

  protected:
    void Awake() override { instance = this; }
};
