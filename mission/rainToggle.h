#pragma once
// The rain switch of a level's button: it shows or hides every rain effect and switches the roof
// detector's detection with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class rainToggle : public Behaviour {
    COMPONENT(rainToggle, Behaviour)
  public:
    std::vector<Ref<GameObject>> rainFX;
    bool                         show = true;

    void Toggle();
};
