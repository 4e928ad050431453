#pragma once
// A corpse remover: enabled, it removes its object 5 s later.

#include "engine/core/Component.h"

class RemoveRagdoll : public Behaviour {
    COMPONENT(RemoveRagdoll, Behaviour)
  public:
    void destroyObj();

  protected:
    void OnEnable() override;
};
