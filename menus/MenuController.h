#pragma once
// Removes the full-screen fade that a mission scene leaves behind (it survives scene loads) when
// the menu scene starts.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MenuController : public Behaviour {
    COMPONENT(MenuController, Behaviour)
  public:
    Ref<GameObject> fadein;  // the fade object found at start, if any

  protected:
    void Start() override;
};
