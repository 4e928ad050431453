#pragma once
// The gunner rig's gear: its gun and tripod. Nothing reads them.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GunnerGear : public Behaviour {
    COMPONENT(GunnerGear, Behaviour)
  public:
    Ref<GameObject> Gun;
    Ref<GameObject> Tripod;
};
