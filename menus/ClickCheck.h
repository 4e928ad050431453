#pragma once
// The older medal shop of the main menu. Only its gun list, which the first-run tutorial
// highlights, is declared.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ClickCheck : public Behaviour {
    COMPONENT(ClickCheck, Behaviour)
  public:
    Ref<GameObject> ScrollContent;  // parent of the gun cards
};
