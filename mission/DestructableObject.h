#pragma once
// One target of the destruction mission: a shot or a blast destroys it once, with its effect,
// its sound and the destruction animation, and reports to the target manager.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

class DestructableObject : public Behaviour {
    COMPONENT(DestructableObject, Behaviour)
  public:
    Ref<GameObject>             explosionEffect;  // shown when destroyed
    std::string                 explosionSound;   // clip name, played once on its audio source
    std::vector<Ref<Rigidbody>> rigidBodies;  // its parts; [1] has the destruction animator below
    bool                        destructed = false;

    void Destruct();
};
