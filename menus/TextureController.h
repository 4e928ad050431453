#pragma once
// The older template menu's Play and Settings buttons. Declared here with the shared state they
// publish: which panel of the older menu is active.

#include <cstdint>

#include "engine/core/Component.h"

class TextureController : public Behaviour {
    COMPONENT(TextureController, Behaviour)
  public:
    static inline std::int32_t texturestate = 1;  // 1 campaign view, 2 settings panel
};
