#pragma once
// A checkpoint of a mission: an extraction point or a timed goal, switched on by the mission
// flow; a timed one writes its countdown into the HUD.

#include "engine/core/Component.h"

class Checkpoint : public Behaviour {
    COMPONENT(Checkpoint, Behaviour)
  public:
    bool isEnabled = false;  // shown, its trigger on

    void Enable();  // shows the checkpoint and enables its trigger
};
