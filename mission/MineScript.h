#pragma once
// One counted land mine. A shot sets it off; the blast and the mine counter come with the land
// mine code.

#include "engine/core/Component.h"

class MineScript : public Behaviour {
    COMPONENT(MineScript, Behaviour)
  public:
    bool activated = true;  // live

    void ForceExplode();  // once
};
