#pragma once
// One cover of the cover-fighting soldiers, on an object tagged "coverPoint"; held by at most one
// soldier at a time. Choosing its point and the cover search come with the cover code.

#include "engine/core/Component.h"

class CoverParent : public Behaviour {
    COMPONENT(CoverParent, Behaviour)
  public:
    bool occupied = false;  // a soldier holds this cover

    void ReleaseCoverPoint();  // free again
};
