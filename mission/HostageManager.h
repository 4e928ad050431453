#pragma once
// The hostages of a mission scene, in waves.

#include <string>

#include "engine/core/Component.h"

class HostageManager : public Behaviour {
    COMPONENT(HostageManager, Behaviour)
  public:
    static inline Ref<HostageManager> instance;
    bool                              activeInScene = false;  // a hostage countdown runs here

    int         hostagesSaved = 0;
    int         totalHostages = 0;
    int         currentWave   = -1;  // the open hostage wave; -1 until the first opens
    std::string currentTimerString;  // the active hostage's countdown, "mm:ss"

    bool AllHostagesSaved() const { return hostagesSaved >= totalHostages; }
    void ActivateHostages(int waveNumber);    // opens a wave of hostages
    void IncreaseHostageTime(int timeToadd);  // seconds more on the open wave's countdowns

  protected:
    void Awake() override { instance = this; }
};
