#pragma once
// The trigger on the fleeing boss's path in missions 10 and 22, with the barrier opened for the
// boss. Its trigger reactions come with the small mission objects code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class NextWaveTrigger : public Behaviour {
    COMPONENT(NextWaveTrigger, Behaviour)
  public:
    Ref<GameObject> blockade;  // scene: the barrier opened for the boss
};
