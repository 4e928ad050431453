/*
 * Copies the selected settings onto the canvas scaler and canvas, and can poll the screen size to
 * copy them again after a change. Awake finds the components, applies, and records the size;
 * enabling records it again and restarts the poll. The recorded width and height are the baseline
 * that the poll compares against, so they must be updated after each apply or the same change
 * would trigger again at every interval.
 */
#include "hud/RefResEqualsScreen.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(RefResEqualsScreen) {
    using R = RefResEqualsScreen;
    type.Field("applyOnAwake", &R::applyOnAwake)
        .Field("continuousWatch", &R::continuousWatch)
        .Field("checkInterval", &R::checkInterval)
        .Field("applyScaleWithScreenSize", &R::applyScaleWithScreenSize)
        .Field("applyReferenceResolution", &R::applyReferenceResolution)
        .Field("applyScreenMatchMode", &R::applyScreenMatchMode)
        .Field("screenMatchMode", &R::screenMatchMode)
        .Field("applyMatchWidthOrHeight", &R::applyMatchWidthOrHeight)
        .Field("matchWidthOrHeight", &R::matchWidthOrHeight)
        .Field("applyPixelPerfect", &R::applyPixelPerfect)
        .Field("pixelPerfect", &R::pixelPerfect)
        .Method("ForceReapply", &R::ForceReapply);
}

void RefResEqualsScreen::Awake() {
    TakeComponents();
    if (applyOnAwake) Apply();
    // The size is recorded even when applyOnAwake is off; the watch then applies nothing until the
    // size differs from this one.
    RecordScreen();
    if (continuousWatch) StartCoroutine(WatchScreen());
}

// Creation is followed by enabling, and this leaves one watch running.
void RefResEqualsScreen::OnEnable() {
    if (!_scaler || !_canvas) TakeComponents();
    RecordScreen();
    if (continuousWatch) {
        // Awake may already have started a watch. Without this stop, two loops would run side by
        // side.
        StopAllCoroutines();
        StartCoroutine(WatchScreen());
    }
}

void RefResEqualsScreen::TakeComponents() {
    // A reference that is already set is kept. Both Awake and OnEnable can come here, so warned_
    // holds the warning to one per component.
    if (!_scaler) _scaler = GetComponent<CanvasScaler>();
    if (!_canvas) _canvas = GetComponent<Canvas>();
    if ((!_scaler || !_canvas) && !warned_)
        Log::Warning("RefResEqualsScreen on '{}': no {} on the object; its settings are skipped",
                     name(), !_scaler ? "canvas scaler" : "canvas");
    warned_ = warned_ || !_scaler || !_canvas;
}

void RefResEqualsScreen::Apply() {
    // The scaler and the canvas are handled independently, so one still gets its settings when the
    // other is absent. A flag that is off leaves the current value alone; it does not restore an
    // earlier one.
    if (_scaler) {
        if (applyScaleWithScreenSize)
            _scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        if (applyReferenceResolution)
            _scaler->referenceResolution =
                Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        if (applyScreenMatchMode) _scaler->screenMatchMode = screenMatchMode;
        if (applyMatchWidthOrHeight) _scaler->matchWidthOrHeight = matchWidthOrHeight;
    }
    if (_canvas && applyPixelPerfect) _canvas->pixelPerfect = pixelPerfect;
}

void RefResEqualsScreen::RecordScreen() {
    _lastW = Screen::width();
    _lastH = Screen::height();
}

Routine RefResEqualsScreen::WatchScreen() {
    while (true) {
        // The wait comes first, so a change is noticed up to checkInterval later. Turning a 1920
        // by 1080 screen to 1080 by 1920 changes both numbers and causes one apply.
        co_await WaitForSeconds{checkInterval};
        if (Screen::width() != _lastW || Screen::height() != _lastH) {
            Apply();
            RecordScreen();
        }
    }
}
