#pragma once
// The foot soldiers' rifle, beside the soldier's brain on its object. A brain starts a burst by
// sending the message "Fire" to the soldier's object; the shots, their damage, the muzzle flash and
// the tracers come with the enemy weapon.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class NPCAttack : public Behaviour {
    COMPONENT(NPCAttack, Behaviour)
  public:
    Ref<Transform> shootPointObject;  // muzzle point: origin of the shots and of the brain's sight

    // Starts a burst (the message "Fire").
    void Fire();
};
