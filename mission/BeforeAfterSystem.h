#pragma once
// A two-sided passage detector: tells on which side of a passage the player last came out. The
// mission controller reads it in mission 21; its points and their triggers come with the small
// mission objects.

#include "engine/core/Component.h"

class BeforeAfterSystem : public Behaviour {
    COMPONENT(BeforeAfterSystem, Behaviour)
  public:
    bool isAfterPoint  = false;  // the player came out on the far side
    bool isBeforePoint = false;  // the player came out on the near side
    bool centerTrigger = false;  // the centre was passed; the next side point decides
};
