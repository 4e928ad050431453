#pragma once
// The start-up object: fixes the frame rate and creates the persistent managers once per run,
// when no statistics manager exists yet.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ManagersDontDestroyOnLoad : public Behaviour {
    COMPONENT(ManagersDontDestroyOnLoad, Behaviour)
  public:
    Ref<GameObject> managers;  // template of the persistent managers

  protected:
    void Awake() override;
};
