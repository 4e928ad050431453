#pragma once
// A rate button's shake on any axes: position, rotation and scale follow one eased swing per
// shakeDuration, on real time so that it moves while the game is frozen. With ping-pong the swing
// goes out and back and repeats; without loop it stops after one period and keeps its pose.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class RateMeShake_AllAxes : public Behaviour {
    COMPONENT(RateMeShake_AllAxes, Behaviour)
  public:
    enum class EasingType {
        Linear,
        Sine,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
        EaseInBounce,
        EaseOutBounce,
        EaseInOutBounce,
        EaseInElastic,
        EaseOutElastic,
        EaseInOutElastic,
    };

    // --- The swing
    bool       enableShake   = false;
    float      shakeStrength = 15;    // local units, either side
    float      shakeDuration = 1.5f;  // real s of one period
    bool       pingPong      = true;  // forces loop on
    bool       loop          = true;
    EasingType easing        = EasingType::Sine;
    // --- Position
    bool shakePositionX = true;
    bool shakePositionY = false;
    bool shakePositionZ = false;
    // --- Rotation, absolute
    bool  enableRotation = false;
    float rotationAmount = 10;  // degrees
    bool  rotateX = false, rotateY = false, rotateZ = true;
    // --- Scale
    bool  enableScale = false;
    float scaleAmount = 0.05f;  // fraction of the rest scale
    bool  scaleX = true, scaleY = true, scaleZ = false;
    // --- Visibility
    bool onlyShakeWhenVisible = false;

    float timer = 0;  // real s

    void         StartShake();
    void         StopShake();
    float        ApplyEasing(float t) const;
    static float Ease(EasingType type, float t);
    static float EaseOutBounce(float t);
    static float PingPong(float t);
    bool         IsUIVisible() const;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { RestorePose(); }

  private:
    void RestorePose();

    bool       captured_ = false;
    Vector3    restPosition_{0, 0, 0};
    Quaternion restRotation_ = Quat::identity();
    Vector3    restScale_{1, 1, 1};
};
