#pragma once
// A full-screen colour overlay that fades in or out over a number of seconds of game time and
// then removes itself. It loads no scene. The overlay survives scene loads while it fades.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class LevelLoadFade : public Behaviour {
    COMPONENT(LevelLoadFade, Behaviour)
  public:
    Ref<GameObject> LevelLoadFadeobj;  // the overlay; this object when unset

    // fadeIn: the colour clears (alpha 1 to 0); otherwise it covers the screen (0 to 1). A length
    // of 0 never shows the overlay.
    void FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn);

  private:
    Routine DoFade(Ref<GameObject> overlay, Color color, float fadeLength, bool fadeIn);
};
