#pragma once
// The start-up object: fixes the frame rate and creates the persistent managers once per run,
// when no statistics manager exists yet. A template that holds the start-up object itself is
// refused with a log line, since each copy would create the next.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ManagersDontDestroyOnLoad : public Behaviour {
    COMPONENT(ManagersDontDestroyOnLoad, Behaviour)
  public:
    Ref<GameObject> managers;  // template of the persistent managers

  protected:
    void Awake() override;
};
