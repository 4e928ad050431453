#pragma once
// The one explosive component of every blast: thrown grenades, bazooka rockets, bombers and
// exploding props. Declared with what the player's throw sets, how the bombs and mines light the
// fuse and how the suicide bomber goes off; the blast comes with its own code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GrenadeScript : public Behaviour {
    COMPONENT(GrenadeScript, Behaviour)
  public:
    Ref<GameObject> player;                // its forward is the throw direction
    bool            grenade      = false;  // the throw impulse is due on the next physics step
    float           explodeTimer = 3;      // s of fuse left
    bool            isTrigger    = false;  // the fuse is burning
    bool            broken       = false;  // detonated
    float           radius     = 15;  // m of the blast; the spawner writes a bomber's preset value
    bool            isC4       = false;  // a planted bomb
    bool            isLandmine = false;
    bool            isSuicideBomber = false;  // a bomber's charge

    void ExplodeC4();        // a planted bomb: goes off on the next physics step
    void ExplodeLandMine();  // a land mine: the same
    // A bomber's charge: lights the fuse and the bomber dies. Nothing for other kinds.
    void ExplodeBomber();
};
