#pragma once
// An enemy's grenade thrower: the soldier brains call ThrowGrenade with their target, and a
// grenade leaves the hand with a throw strength that grows with the distance.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GrenadeThrow : public Behaviour {
    COMPONENT(GrenadeThrow, Behaviour)
  public:
    Ref<GameObject> GrenadeObject;     // grenade template
    Ref<GameObject> shootPointObject;  // the hand

    // Nothing is thrown at a target 5 m away or closer; the log line is written in every case.
    void ThrowGrenade(const Ref<Transform>& target, float radius, float damageMultiplier);
};
