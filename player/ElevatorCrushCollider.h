#pragma once
// The trigger under a lift: the first time the player gets into it he is crushed (killed, with
// its sound).

#include <string>

#include "engine/core/Component.h"

class ElevatorCrushCollider : public Behaviour {
    COMPONENT(ElevatorCrushCollider, Behaviour)
  public:
    std::string squishSnd;         // clip name
    bool        fxPlayed = false;  // it has crushed once

  protected:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
