#pragma once
// On a soldier's, gunner's or sniper's head collider: a hit here reaches the body of its root
// with twice the damage, as a head shot.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class CharacterDamageHead : public Behaviour {
    COMPONENT(CharacterDamageHead, Behaviour)
  public:
    Ref<GameObject> root;  // the soldier's root object

    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos);
};
