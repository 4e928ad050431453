#pragma once
// The counted land mines of missions 3 and 9 below the manager. In mission 9 clearing the last
// mine opens the escape jeep's road. In any other mission the mines switch off.

#include "engine/core/Component.h"

class LandMineManager : public Behaviour {
    COMPONENT(LandMineManager, Behaviour)
  public:
    static inline Ref<LandMineManager> instance;
    static Ref<LandMineManager>        Instance() { return instance; }

    int totalMines = 0;  // live mines left

    void DecrementMine();  // one mine fewer

  protected:
    void Awake() override { instance = this; }
    void Start() override;
};
