#pragma once
// Impact marks and sounds of the player's shots. Referenced by the vitals; the effects come with
// the weapon code.

#include "engine/core/Component.h"

class WeaponEffects : public Behaviour {
    COMPONENT(WeaponEffects, Behaviour)
};
