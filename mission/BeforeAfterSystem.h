#pragma once
// A two-sided passage detector: tells on which side of a passage the player last came out. Its
// three points report to it; a side counts only after the centre was passed. The mission
// controller reads it in mission 21.

#include "engine/core/Component.h"
#include "mission/BeforeAfterPoint.h"

class BeforeAfterSystem : public Behaviour {
    COMPONENT(BeforeAfterSystem, Behaviour)
  public:
    bool isAfterPoint  = false;  // the player came out on the far side
    bool isBeforePoint = false;  // the player came out on the near side
    bool centerTrigger = false;  // the centre was passed; the next side point decides

    void PointTrigger(BeforeAfterPoint::PointType pointType);
};
