#pragma once
// The one explosive component of every blast: thrown grenades, bazooka rockets, bombers and
// exploding props. Declared with what the player's throw sets; the blast comes with its own code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GrenadeScript : public Behaviour {
    COMPONENT(GrenadeScript, Behaviour)
  public:
    Ref<GameObject> player;           // its forward is the throw direction
    bool            grenade = false;  // the throw impulse is due on the next physics step
};
