#pragma once
// An ejected cartridge shell: the physical shell carries it, the visible one follows. Declared
// with what the weapon's shell sequence hands it; its flight comes with the effects code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FPSPlayer;

class ShellEjection : public Behaviour {
    COMPONENT(ShellEjection, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    ShellEjection();
    ShellEjection(const ShellEjection&);
    ~ShellEjection() override;

    Ref<FPSPlayer>  FPSPlayerComponent;
    Ref<GameObject> playerObj, gunObj;  // set by the shell sequence
    Ref<GameObject> lerpShell;          // the visible shell
};
