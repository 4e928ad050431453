#pragma once
// Graphic: the base of everything a canvas shows (images, raw images, texts). It needs a
// RectTransform on its object (Awake adds one when missing) and an enabled Canvas above it.
// Nothing is drawn; the state is what tests, the console and the pointer events read.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
    COMPONENT(Graphic, Behaviour)
  public:
    Color color         = Color::white;
    bool  raycastTarget = true;  // pointer events can hit it

    Ref<RectTransform> rectTransform() const;
    Ref<Canvas>        canvas() const;  // the nearest enabled canvas above, itself included

    // Fades the drawn colour's alpha (or the whole colour) toward a target over a duration, on game
    // time or, with ignoreTimeScale, unscaled time. `color` itself is not changed.
    void  CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void  CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color fadeColor() const { return fade_; }  // the fade multiplier, white when none

    // color.a x fade x the canvas groups above.
    float EffectiveAlpha() const;
    // Active and enabled, under an enabled canvas, with an effective alpha above 0.
    bool IsVisible() const;
    // Whether a pointer at a screen point hits it: an active raycast target under an enabled
    // canvas, below canvas groups that block raycasts and keep some alpha, the point inside its
    // rectangle (edges included). Its own colour's alpha does not matter: a clear image is a
    // touch area.
    bool Raycast(Vector2 screenPoint) const;

  protected:
    Graphic()               = default;
    Graphic(const Graphic&) = default;
    void Awake() override;

  private:
    friend struct UIRegistration;
    friend class UIService;
    void AdvanceFade(float dt, float unscaledDt);

    Color fade_ = Color::white;
    Color fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool  fading_ = false, fadeUnscaled_ = false;
};
