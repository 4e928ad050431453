/*
 * Fits elements to the screen or the camera with four independent components. Two of them scale by
 * the ratio of the actual screen size to a design size, one once in Start and the other at every
 * physics step from a size saved in Start. Another copies the main camera's orientation each
 * frame, and the last switches its object's active state through a scheduled call.
 */
#include "hud/ScreenFitWidgets.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(WeaponSizesWithScreen) {
    type.Field("sWidth", &WeaponSizesWithScreen::sWidth);
}

REGISTER_COMPONENT(guiTexturescaling) {}

REGISTER_COMPONENT(FaceCamera) {}

REGISTER_COMPONENT(MobileSwitch) {
    type.Field("disableOnMobileOnly", &MobileSwitch::disableOnMobileOnly)
        .Field("enableOnMobileOnly", &MobileSwitch::enableOnMobileOnly)
        .Field("disableOnWebOnly", &MobileSwitch::disableOnWebOnly)
        .Field("enableOnWebOnly", &MobileSwitch::enableOnWebOnly)
        .Method("Start2", &MobileSwitch::Start2);
}

// --- WeaponSizesWithScreen

void WeaponSizesWithScreen::Start() {
    // Written as a negated comparison so that NaN is refused along with zero and negative widths,
    // before the division below.
    if (!(sWidth > 0)) {
        Log::Error(
            "WeaponSizesWithScreen on '{}': sWidth {} is not a screen width; the scale "
            "stays as it is",
            name(), sWidth);
        return;
    }
    const float k = static_cast<float>(Screen::width()) / sWidth;
    // The factor multiplies the current scale, so running this twice would compound it. With
    // sWidth 1024, a 2048-pixel screen gives k = 2 and doubles the scale.
    transform()->SetLocalScale(transform()->localScale() * k);
}

// --- guiTexturescaling

void guiTexturescaling::Awake() {
    _guiTextureRef = GetComponent<RawImage>();
}

void guiTexturescaling::Start() {
    _baseHeightInverted = 1.0f / BASE_HEIGHT;
    if (!_guiTextureRef) {
        Log::Error("guiTexturescaling on '{}': no raw image on the object; it stays idle", name());
        return;
    }
    // The original size must be read before FixedUpdate first overwrites sizeDelta; started_
    // enforces that order.
    const Vector2 size = _guiTextureRef->rectTransform()->sizeDelta;
    _baseWidth         = size.x;
    _baseHeight        = size.y;
    started_           = true;
}

void guiTexturescaling::FixedUpdate() {
    if (!started_ || !_guiTextureRef) return;
    // Always computed from the saved size, so repeated steps do not accumulate. At a screen height
    // of 1200, k is 2, and a 200 by 100 image becomes 400 by 200 at position (200, 100).
    const float        k    = static_cast<float>(Screen::height()) * _baseHeightInverted;
    Ref<RectTransform> rect = _guiTextureRef->rectTransform();
    rect->sizeDelta         = Vector2(_baseWidth * k, _baseHeight * k);
    rect->anchoredPosition  = Vector2(_baseWidth * k / 2, _baseHeight * k / 2);
}

// --- FaceCamera

void FaceCamera::TakeMainCamera() {
    m_Camera = Camera::main();
    if (Ref<Canvas> canvas = GetComponent<Canvas>()) canvas->worldCamera = m_Camera;
}

void FaceCamera::Start() {
    TakeMainCamera();
}

void FaceCamera::Update() {
    // A camera that is absent or gone is looked up again each frame. Turning starts on the frame
    // after one is found.
    if (!m_Camera) {
        TakeMainCamera();
        return;
    }
    const Ref<Transform> eye = m_Camera->transform();
    // The target is one step along the camera's view from this object, not the camera itself, so
    // the object stays parallel to the view wherever it stands.
    transform()->LookAt(transform()->position() + eye->forward(), eye->up());
}

// --- MobileSwitch

void MobileSwitch::OnEnable() {
    Invoke("Start2", 0);
}

void MobileSwitch::Start2() {
    if (disableOnMobileOnly) gameObject()->SetActive(false);
    if (enableOnMobileOnly) gameObject()->SetActive(true);
}
