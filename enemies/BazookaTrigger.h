#pragma once
// On a bazooka rocket: the first collider to enter the rocket's trigger sets off its explosive
// (GrenadeScript in its bazooka role) once; a rocket that touches nothing is removed 3 s after it
// starts.

#include "engine/core/Component.h"

class Collider;

class BazookaTrigger : public Behaviour {
    COMPONENT(BazookaTrigger, Behaviour)
  public:
    bool triggered = false;  // the explosion was set off

  protected:
    void Start() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
