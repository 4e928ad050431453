/*
 * Moves, turns and scales an object with one eased signal. Update turns real time into a phase
 * from 0 to 1, eases it, stretches it to a swing s around 0 and applies s to the axes that are
 * switched on. Position and scale are rebuilt each frame from the pose Start captured, so offsets
 * do not pile up, and StopShake puts that same pose back. The easing functions keep no state and
 * depend only on their arguments.
 */
#include "services/RateMeShake_AllAxes.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(RateMeShake_AllAxes) {
    using R = RateMeShake_AllAxes;
    type.Field("enableShake", &R::enableShake)
        .Field("shakeStrength", &R::shakeStrength)
        .Field("shakeDuration", &R::shakeDuration)
        .Field("pingPong", &R::pingPong)
        .Field("loop", &R::loop)
        .Field("easing", &R::easing)
        .Field("shakePositionX", &R::shakePositionX)
        .Field("shakePositionY", &R::shakePositionY)
        .Field("shakePositionZ", &R::shakePositionZ)
        .Field("enableRotation", &R::enableRotation)
        .Field("rotationAmount", &R::rotationAmount)
        .Field("rotateX", &R::rotateX)
        .Field("rotateY", &R::rotateY)
        .Field("rotateZ", &R::rotateZ)
        .Field("enableScale", &R::enableScale)
        .Field("scaleAmount", &R::scaleAmount)
        .Field("scaleX", &R::scaleX)
        .Field("scaleY", &R::scaleY)
        .Field("scaleZ", &R::scaleZ)
        .Field("onlyShakeWhenVisible", &R::onlyShakeWhenVisible)
        .Field("timer", &R::timer)
        .Method("StartShake", &R::StartShake)
        .Method("StopShake", &R::StopShake);
}

void RateMeShake_AllAxes::Start() {
    restPosition_ = transform()->localPosition();
    restRotation_ = transform()->localRotation();
    restScale_    = transform()->localScale();
    // Until this is set, RestorePose must not write the rest members, which do not hold the real
    // pose yet.
    captured_     = true;
}

void RateMeShake_AllAxes::Update() {
    // This returns before the timer advances, so a hidden or disabled shake later goes on from the
    // phase where it stopped.
    if (!enableShake || (onlyShakeWhenVisible && !IsUIVisible())) return;
    if (!(shakeDuration > 0)) return;  // no period: the button rests
    timer += Time::unscaledDeltaTime();
    // With a duration of 1.5, a timer of 2 leaves 0.5 and gives phase 0.333.
    float phase = std::fmod(timer, shakeDuration) / shakeDuration;
    if (pingPong) {
        // pingPong implies looping and writes that into the field itself, so loop stays true when
        // pingPong is switched off later.
        loop  = true;
        phase = PingPong(phase);
    } else if (!loop && timer > shakeDuration) {
        // The timer keeps growing, so later frames end here too, until StartShake sets it to zero.
        return;  // one period done: the pose stays
    }
    // Maps an eased 0, 0.5 and 1 to -1, 0 and 1, so a linear shake begins at its full negative
    // offset, not at rest. Back and elastic easings overshoot and take s beyond that range.
    const float s = 2 * ApplyEasing(phase) - 1;

    Vector3 p = restPosition_;
    if (shakePositionX) p.x += s * shakeStrength;
    if (shakePositionY) p.y += s * shakeStrength;
    if (shakePositionZ) p.z += s * shakeStrength;
    transform()->SetLocalPosition(p);
    if (enableRotation) {
        const float a = s * rotationAmount;
        transform()->SetLocalEulerAngles({rotateX ? a : 0, rotateY ? a : 0, rotateZ ? a : 0});
    }
    if (enableScale) {
        // The absolute value makes both ends of the swing grow the object: with scaleAmount 0.1
        // the factor is 1.1 at s = -1, 1 at s = 0 and 1.1 again at s = 1.
        const float k  = 1 + std::fabs(s) * scaleAmount;
        Vector3     sc = restScale_;
        if (scaleX) sc.x *= k;
        if (scaleY) sc.y *= k;
        if (scaleZ) sc.z *= k;
        transform()->SetLocalScale(sc);
    }
}

// Restarts at phase 0 around the pose captured in Start; the current pose is not captured again.
void RateMeShake_AllAxes::StartShake() {
    timer       = 0;
    enableShake = true;
}

void RateMeShake_AllAxes::StopShake() {
    // Clearing the flag alone would leave the object frozen in its last shaken pose, hence the
    // restore after it.
    enableShake = false;
    RestorePose();
}

void RateMeShake_AllAxes::RestorePose() {
    if (!captured_) return;  // before the first frame the pose is still the rest pose
    // All three parts are put back whichever effects are enabled, since the switches may have
    // changed during the shake.
    transform()->SetLocalPosition(restPosition_);
    transform()->SetLocalRotation(restRotation_);
    transform()->SetLocalScale(restScale_);
}

// The canvas renderer's alpha is the graphic's drawn alpha here.
bool RateMeShake_AllAxes::IsUIVisible() const {
    // Without a RectTransform the object counts as visible, so onlyShakeWhenVisible does not hold
    // it back. An active UI element without a Graphic counts as visible too, as it has no alpha to
    // test.
    if (!GetComponent<RectTransform>()) return true;
    if (!gameObject()->activeInHierarchy()) return false;
    const Ref<Graphic> graphic = GetComponent<Graphic>();
    if (!graphic) return true;
    return graphic->EffectiveAlpha() > 0.01f;
}

float RateMeShake_AllAxes::PingPong(float t) {
    // Rises from 0 to 1 at the middle and falls back: 0.25 and 0.75 both give 0.5.
    return (t <= 0.5f ? t : 1 - t) * 2;
}

float RateMeShake_AllAxes::ApplyEasing(float t) const {
    return Ease(easing, t);
}

float RateMeShake_AllAxes::EaseOutBounce(float t) {
    // Four parabolas share this factor, which is (11/4) squared, so the first reaches exactly 1 at
    // t = 4/11.
    constexpr float k = 7.5625f;
    if (t < 4 / 11.0f) return k * t * t;
    if (t < 8 / 11.0f) {
        // t becomes the distance from the middle of this arc. At 8/11 that is 2/11, which gives
        // 0.25 + 0.75 = 1, so the arcs meet without a jump. The later arcs work alike, with
        // smaller dips.
        t -= 6 / 11.0f;
        return k * t * t + 0.75f;
    }
    if (t < 10 / 11.0f) {
        t -= 9 / 11.0f;
        return k * t * t + 0.9375f;
    }
    t -= 21 / 22.0f;
    return k * t * t + 0.984375f;
}

// Single precision throughout; the split forms take the first formula below one half.
float RateMeShake_AllAxes::Ease(EasingType type, float t) {
    using std::pow, std::sin, std::cos, std::sqrt;
    constexpr float pi = Mathf::PI;
    // u runs from -1 to 0 while t runs from 0 to 1; the ease-out forms use it to mirror the
    // ease-in ones.
    const float     u  = t - 1;
    switch (type) {
        case EasingType::Linear:
            return t;
        case EasingType::Sine:
            return 0.5f - 0.5f * cos(pi * t);
        case EasingType::EaseInQuad:
            return t * t;
        case EasingType::EaseOutQuad:
            return (2 - t) * t;
        case EasingType::EaseInOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where the formula changes.
            return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
        case EasingType::EaseInCubic:
            return t * t * t;
        case EasingType::EaseOutCubic:
            return u * u * u + 1;
        case EasingType::EaseInOutCubic:
            return t < 0.5f ? 4 * t * t * t : 4 * u * u * u + 1;
        case EasingType::EaseInQuart:
            return t * t * t * t;
        case EasingType::EaseOutQuart:
            return 1 - u * u * u * u;
        case EasingType::EaseInOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
        case EasingType::EaseInQuint:
            return t * t * t * t * t;
        case EasingType::EaseOutQuint:
            return u * u * u * u * u + 1;
        case EasingType::EaseInOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 16 * u * u * u * u * u + 1;
        case EasingType::EaseInExpo:
            // Starts at 2 to the power -10, about 0.001, and not at exactly 0; EaseOutExpo
            // likewise ends just below 1.
            return pow(2.0f, 10 * u);
        case EasingType::EaseOutExpo:
            return 1 - pow(2.0f, -10 * t);
        case EasingType::EaseInOutExpo:
            return t < 0.5f ? 0.5f * pow(2.0f, 20 * t - 10) : 0.5f * (2 - pow(2.0f, 10 - 20 * t));
        case EasingType::EaseInCirc:
            // The root needs t within -1 to 1, which the phase from Update keeps.
            return 1 - sqrt(1 - t * t);
        case EasingType::EaseOutCirc:
            return sqrt(1 - u * u);
        case EasingType::EaseInOutCirc:
            if (t < 0.5f) return 0.5f * (1 - sqrt(1 - 4 * t * t));
            return 0.5f * (sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
        case EasingType::EaseInBack:
            // Dips below 0 before it rises: t = 0.4 gives about -0.1, which Update turns into a
            // swing of about -1.2.
            return t * t * (2.70158f * t - 1.70158f);
        case EasingType::EaseOutBack:
            return u * u * (2.70158f * u + 1.70158f) + 1;
        case EasingType::EaseInOutBack:
            if (t < 0.5f) {
                const float w = 2 * t;
                return 0.5f * w * w * (3.59491f * w - 2.59491f);
            } else {
                const float v = 2 * t - 2;
                return 0.5f * (v * v * (3.59491f * v + 2.59491f) + 2);
            }
        case EasingType::EaseInBounce:
            // The ease-in bounce is the ease-out one mirrored in time and value; the in-out case
            // below squeezes one of each into its halves.
            return 1 - EaseOutBounce(1 - t);
        case EasingType::EaseOutBounce:
            return EaseOutBounce(t);
        case EasingType::EaseInOutBounce:
            return t < 0.5f ? 0.5f * (1 - EaseOutBounce(1 - 2 * t))
                            : 0.5f * (EaseOutBounce(2 * t - 1) + 1);
        case EasingType::EaseInElastic:
            // The sine swings under a growing power of two. At t = 1 both factors are 1, so the
            // curve ends exactly on its target, up to rounding.
            return sin(6.5f * pi * t) * pow(2.0f, 10 * u);
        case EasingType::EaseOutElastic:
            return sin(-6.5f * pi * (t + 1)) * pow(2.0f, -10 * t) + 1;
        case EasingType::EaseInOutElastic:
            if (t < 0.5f) return 0.5f * sin(13 * pi * t) * pow(2.0f, 20 * t - 10);
            return 0.5f * (sin(-13 * pi * t) * pow(2.0f, 10 - 20 * t) + 2);
    }
    // A type that matches no case falls out of the switch and acts as Linear.
    return t;  // a value outside the table
}
