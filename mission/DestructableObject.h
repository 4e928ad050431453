#pragma once
// One target to blow up in a destruction mission. Shots and blasts destroy it through Destruct;
// its effect, sound and the manager's count come with the destructibles code.

#include "engine/core/Component.h"

class DestructableObject : public Behaviour {
    COMPONENT(DestructableObject, Behaviour)
  public:
    bool destructed = false;  // already destroyed

    void Destruct();  // once
};
