#pragma once
// Image: a sprite on a canvas, optionally filled (a health bar, a progress bar, star ratings).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

class Image final : public Graphic {
    COMPONENT(Image, Graphic)
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite     sprite;
    Type       type           = Type::Simple;
    FillMethod fillMethod     = FillMethod::Radial360;
    int        fillOrigin     = 0;
    bool       fillClockwise  = true;
    bool       preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void  SetFillAmount(float amount);  // clamped to 0..1

  private:
    friend struct UIRegistration;
    float fillAmount_ = 1;
};
