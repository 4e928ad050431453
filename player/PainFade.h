#pragma once
// A full-screen colour flash that fades from its alpha to nothing. Nothing calls it yet.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class PainFade : public Behaviour {
    COMPONENT(PainFade, Behaviour)
  public:
    Ref<GameObject> painFadeObj;  // the flash; this object when unset
    std::string     texture;      // the flash picture (the colour tints it)

    void    FadeIn(const std::string& flashTexture, Color color, float fadeLength);
    Routine DoFade(Color color, float fadeLength);
};
