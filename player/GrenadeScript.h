#pragma once
// The one explosive component of every blast: thrown grenades, bazooka rockets, bombers and
// exploding props. Declared with what the player's throw and the suicide bomber set; the blast
// comes with its own code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GrenadeScript : public Behaviour {
    COMPONENT(GrenadeScript, Behaviour)
  public:
    Ref<GameObject> player;           // its forward is the throw direction
    bool            grenade = false;  // the throw impulse is due on the next physics step

    // --- The suicide bomber's charge
    bool  isTrigger       = false;  // the fuse is burning
    bool  broken          = false;  // detonated
    float radius          = 15;     // m of the blast; the spawner writes a bomber's preset value
    bool  isSuicideBomber = false;  // kind: a bomber's charge

    // A bomber's charge: lights the fuse and the bomber dies. Nothing for other kinds.
    void ExplodeBomber();
};
