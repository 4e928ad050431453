#pragma once
// An enemy's grenade thrower: the soldier brains ask it for a throw at their target. The grenade
// it throws comes with the grenades and explosions.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class GrenadeThrow : public Behaviour {
    COMPONENT(GrenadeThrow, Behaviour)
  public:
    Ref<GameObject> GrenadeObject;     // grenade template
    Ref<Transform>  shootPointObject;  // the hand

    // radius: m of the blast; damageMultiplier: scale of its health-proportional damage.
    void ThrowGrenade(const Ref<Transform>& target, float radius, float damageMultiplier);
};
