#pragma once
// The player's input flags: what the on-screen buttons and keys hold this frame.

#include "engine/core/Component.h"

class InputControl : public Behaviour {
    COMPONENT(InputControl, Behaviour)
  public:
    bool fireHold = false;  // the fire button is held

    void FireUp() { fireHold = false; }  // the fire button counts as released
};
