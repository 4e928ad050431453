#pragma once
// ImageEffect: a full-screen effect on a camera's object. Once per frame, in the media phase, the
// render service calls OnRenderImage of each enabled effect whose object has an enabled camera;
// nothing is drawn, the effects keep their switches and parameters for the game and the tests.

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class ImageEffect : public Behaviour {
    COMPONENT(ImageEffect, Behaviour)
  public:
    int renderedFrames() const { return renderedFrames_; }  // frames it was applied

    void Render();  // the render service's

  protected:
    // One rendered frame: update the material's per-frame values.
    virtual void OnRenderImage() {}

    void OnEnable() override;
    void OnDisable() override;

  private:
    int renderedFrames_ = 0;
};

// Greyscale image: colours through a ramp texture.
class GrayscaleEffect final : public ImageEffect {
    COMPONENT(GrayscaleEffect, ImageEffect)
  public:
    std::string textureRamp;     // the ramp texture's name
    float       rampOffset = 0;  // -1..1, shifts the ramp
};

// Motion blur: each frame keeps part of the frames before it.
class MotionBlurEffect final : public ImageEffect {
    COMPONENT(MotionBlurEffect, ImageEffect)
  public:
    float blurAmount = 0.8f;  // 0..0.92, share of the previous frames kept
    bool  extraBlur  = false;
};

// Night vision: the image through the shader "Image Effects/Night Vision", whose "lum" takes the
// green of luminence, "noiseFactor" the noise and "time" a new value every rendered frame.
class NightVision final : public ImageEffect {
    COMPONENT(NightVision, ImageEffect)
  public:
    std::string   shader      = "Image Effects/Night Vision";  // by name
    Color         luminence   = {0.3f, 1.0f, 0.3f, 1};
    float         noiseFactor = 0.005f;
    Ref<Material> mat;  // made at the first frame

  protected:
    void Start() override;
    void OnRenderImage() override;
};
