#pragma once
// A corpse remover on a dead body's mesh: asked to fade, it starts fading 5 s later. Declared with
// what the deaths of hostages and mounted enemies call; the fade itself comes with the enemies.

#include "engine/core/Component.h"

class FadeOut : public Behaviour {
    COMPONENT(FadeOut, Behaviour)
  public:
    bool startFading = false;  // the fade runs

    void EnableFading();  // StartFading 5 s from now
    void StartFading();
};
