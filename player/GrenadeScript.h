#pragma once
// The one explosive component of every blast: thrown grenades, bazooka rockets, bombers and
// exploding props. Declared with what the player's throw sets and how the bombs and mines light
// the fuse; the blast comes with its own code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GrenadeScript : public Behaviour {
    COMPONENT(GrenadeScript, Behaviour)
  public:
    Ref<GameObject> player;                // its forward is the throw direction
    bool            grenade      = false;  // the throw impulse is due on the next physics step
    float           explodeTimer = 3;      // s of fuse left
    bool            isTrigger    = false;  // the fuse is burning
    bool            isC4         = false;  // a planted bomb
    bool            isLandmine   = false;

    void ExplodeC4();        // a planted bomb: goes off on the next physics step
    void ExplodeLandMine();  // a land mine: the same
};
