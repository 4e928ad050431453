#pragma once
// Holds the picture of a gun for the older menus; it has no behaviour of its own.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class GetGunSprite : public Behaviour {
    COMPONENT(GetGunSprite, Behaviour)
  public:
    Ref<Image> GunImage;
};
