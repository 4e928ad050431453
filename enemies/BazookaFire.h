#pragma once
// The bazooka soldier's launcher, beside its cover brain. Declared with what the spawner writes;
// the rocket, its aim and its launch come with the bazooka code.

#include "engine/core/Component.h"

class BazookaFire : public Behaviour {
    COMPONENT(BazookaFire, Behaviour)
  public:
    float accuracy = 75;  // %; the preset's "Accuracy", 100 for the first one ever met
};
