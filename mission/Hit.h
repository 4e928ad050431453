#pragma once
// A breakable prop (road blockages, shipments). Blasts and hard knocks break it through DestroyIt;
// the debris and the blockage's count come with the mission objects code.

#include "engine/core/Component.h"

class Hit : public Behaviour {
    COMPONENT(Hit, Behaviour)
  public:
    bool destroyed = false;

    void DestroyIt();  // once: the prop's object goes
};
