#pragma once
// Mirrors the older earnings preference; a first run is seeded with 600.

#include "engine/core/Component.h"

class Coins : public Behaviour {
    COMPONENT(Coins, Behaviour)
  public:
    static inline int earning = 0;  // a copy of "Earnings"

  protected:
    void Start() override;
    void Update() override;
};
