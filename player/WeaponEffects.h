#pragma once
// Tracers, impact effects and bullet marks of the player's shots, one component on the player,
// called for each hit of the weapon in hand. Declared with the calls the hits make; the effects
// come with their own code.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

struct RaycastHit;

class WeaponEffects : public Behaviour {
    COMPONENT(WeaponEffects, Behaviour)
  public:
    void BulletTracers(Vector3 direction, const Ref<Transform>& muzzle, bool underWater);
    void ImpactEffects(const RaycastHit& hit);
    void BulletMarks(const RaycastHit& hit);
};
