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
    std::string currentTimerString;  // the active hostage's countdown, "mm:ss"

    bool AllHostagesSaved() const { return hostagesSaved >= totalHostages; }

  protected:
    void Awake() override { instance = this; }
};
