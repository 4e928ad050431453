#pragma once
// A trigger that kills the player who enters it and removes anything else that falls in (a body
// with its whole object).

#include "engine/core/Component.h"

class InstantDeathCollider : public Behaviour {
    COMPONENT(InstantDeathCollider, Behaviour)

  protected:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
