#pragma once
// A foot soldier's rifle. A bomber that blows itself up switches it off; the shots come with the
// enemy weapon code.

#include "engine/core/Component.h"

class NPCAttack : public Behaviour {
    COMPONENT(NPCAttack, Behaviour)
};
