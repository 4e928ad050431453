#pragma once
// Small components that size or turn an element by the screen: a weapon picture scaled by the
// screen width, a raw image scaled by the screen height, a world-space canvas that faces the
// camera, and a switch that shows or hides its object on phones.

#include "engine/core/Component.h"
#include "engine/io/Application.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

// Scales its object once, on its first frame, by screen width / `sWidth`.
class WeaponSizesWithScreen : public Behaviour {
    COMPONENT(WeaponSizesWithScreen, Behaviour)
  public:
    float sWidth = 1024;  // pixels, the design screen width

  protected:
    void Start() override;
};

// Keeps a raw image at its size for a 600-pixel-high screen, every physics step.
class guiTexturescaling : public Behaviour {
    COMPONENT(guiTexturescaling, Behaviour)
  public:
    static constexpr float BASE_HEIGHT = 600;  // pixels, the design screen height

    Ref<RawImage> _guiTextureRef;
    float         _baseHeightInverted = 0;          // 1 / BASE_HEIGHT
    float         _baseWidth = 0, _baseHeight = 0;  // canvas units, the image's first size

  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    bool started_ = false;
};

// A world-space canvas that looks along the main camera's view, with the camera's up.
class FaceCamera : public Behaviour {
    COMPONENT(FaceCamera, Behaviour)
  public:
    Ref<Camera> m_Camera;  // the main camera, cached

  protected:
    void Start() override;
    void Update() override;

  private:
    void TakeMainCamera();
};

// Shows or hides its object on phones, a frame after each activation. The game runs on phones,
// so the mobile flags always apply and the web flags never do.
class MobileSwitch : public Behaviour {
    COMPONENT(MobileSwitch, Behaviour)
  public:
    struct ApplicationUtil {
        static bool            isMobilePlatform() { return true; }
        static RuntimePlatform platform() { return RuntimePlatform::Android; }
    };

    bool disableOnMobileOnly = false;
    bool enableOnMobileOnly  = false;
    bool disableOnWebOnly    = false;
    bool enableOnWebOnly     = false;

    void Start2();

  protected:
    void OnEnable() override;
};
