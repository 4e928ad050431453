#pragma once
// Developer tool: a navigation test target; at start its agent walks to the target.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

class dummyTarg : public Behaviour {
    COMPONENT(dummyTarg, Behaviour)
  public:
    Ref<Transform>    target;
    Ref<NavMeshAgent> agent;

  protected:
    void Start() override;
};
