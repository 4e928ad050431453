#pragma once
// The steps the image and text hint switchers share: registration, the cutover, the canvas and
// slider triggers and the watcher set-up. S is a switcher class, S::TriggerWatcher its watcher.
// Included by the two switchers' .cpp files only.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace hud::switchers {

// The local position of an element: where its pivot sits in its parent.
inline Vector3 LocalPositionOf(const RectTransform& rect) {
    const Vector2 p = rect.LocalPivotPosition();
    return Vector3(p.x, p.y, rect.Owner().GetTransform().localPosition().z);
}

// Places an element at a look's local position and size; a zero one means the creation value.
inline void Place(const Ref<RectTransform>& rect, Vector3 position, Vector2 size,
                  Vector3 defaultPos, Vector2 defaultSize) {
    if (!rect) return;
    if (Vec3::SqrMagnitude(position) < 1e-10f) position = defaultPos;
    if (Vec2::SqrMagnitude(size) < 1e-10f) size = defaultSize;
    Transform&    t     = rect->Owner().GetTransform();
    const Vector3 local = t.localPosition();
    if (local.z != position.z) t.SetLocalPosition(Vector3(local.x, local.y, position.z));
    rect->anchoredPosition += Vector2(position.x, position.y) - rect->LocalPivotPosition();
    rect->sizeDelta = size;
    rect->ApplyLayout();
}

inline std::string Counts(const std::string& name, int enabled, int disabled) {
    return " " + name + " E=" + std::to_string(enabled) + " D=" + std::to_string(disabled);
}

template <class S>
struct Core {
    using Watcher = typename S::TriggerWatcher;
    using Type    = typename Watcher::WatchType;

    static void Reset() {
        S::anyDisableEver = false;
        S::phaseBStarted  = false;
        S::CutoverFlag()  = false;
        S::instances.clear();
    }

    // Subscribes the class's reset to scene changes at application start: reset, subscribe once,
    // reset again before the first scene.
    static void HookScenes() {
        static int subscription = 0;
        Reset();
        if (subscription) SceneManager::activeSceneChanged().Remove(subscription);
        subscription = SceneManager::activeSceneChanged().Add(
            [](const std::string&, const Scene&) { Reset(); });
        Reset();
    }

    static void Register(S& s) {
        const Ref<S> self(&s);
        if (std::find(S::instances.begin(), S::instances.end(), self) == S::instances.end())
            S::instances.push_back(self);
        if (s.triggerSource == S::TriggerSource::CanvasDisable && S::anyDisableEver &&
            !S::phaseBStarted && !S::CutoverFlag())
            S::phaseBStarted = true;
        s.ApplyCurrentLook();
        Log::Info("<color=green>[{} Enabled]</color> {} | {}", S::kClassName, s.name(),
                  S::CutoverFlag() ? S::kSecondLook : S::kFirstLook);
    }

    static void Unregister(S& s) { std::erase(S::instances, Ref<S>(&s)); }

    static void Cutover(std::string_view line) {
        S::CutoverFlag() = true;
        Log::Write(LogLevel::Info, line);
        const auto instances = S::instances;  // a look may enable or destroy objects
        for (const Ref<S>& s : instances)
            if (s) s->ApplyCurrentLook();
    }

    // The watched canvas closed: the first closing arms, a closing after phase B switches.
    static void CanvasTrigger() {
        if (!S::anyDisableEver) {
            S::anyDisableEver = true;
            return;
        }
        if (S::phaseBStarted && !S::CutoverFlag())
            Cutover("<color=magenta>[Cutover Triggered by Canvas Disable → All " +
                    std::string(S::kSecondLook) + "]</color>");
    }

    // The watched slider was hidden: the third hiding or a later one while full switches.
    static void SliderTrigger(Watcher& w) {
        w.sliderDisableCount += 1;
        Log::Write(LogLevel::Info, "<color=red>[Slider Disabled]</color>" +
                                       Counts(w.name(), w.sliderEnableCount, w.sliderDisableCount));
        bool full = S::instances.empty() || !S::instances.front()->requireSliderAtMax;
        if (!full) {
            const Ref<Slider> slider = w.template GetComponent<Slider>();
            full                     = slider && slider->value() >= slider->maxValue();
        }
        if (!S::CutoverFlag() && full && w.sliderDisableCount >= 3)
            Cutover(
                "<color=magenta>[Cutover Triggered by Slider (3rd Disable & Value >= Max) → "
                "All " +
                std::string(S::kSecondLook) + "]</color>");
    }

    static void WatcherEnabled(Watcher& w) {
        if (w.watchType != Type::Slider) return;
        w.sliderEnableCount += 1;
        Log::Write(LogLevel::Info, "<color=cyan>[Slider Enabled]</color>" +
                                       Counts(w.name(), w.sliderEnableCount, w.sliderDisableCount));
    }

    static void WatcherDisabled(Watcher& w) {
        if (w.watchType == Type::Canvas) CanvasTrigger();
        if (w.watchType == Type::Slider) SliderTrigger(w);
    }

    // The watcher of that type on the object, reused when the object has one already.
    static Ref<Watcher> WatchObject(GameObject& go, Type type) {
        Ref<Watcher> w = go.GetComponent<Watcher>();
        if (!w) w = go.AddComponent<Watcher>();
        w->watchType = type;
        return w;
    }

    // The root canvas above the switcher (itself included), or none.
    static Ref<Canvas> RootCanvas(const S& s) {
        const Ref<Canvas> nearest = s.template GetComponentInParent<Canvas>(true);
        return nearest ? nearest->rootCanvas() : Ref<Canvas>();
    }

    // The slider and canvas triggers.
    static void WatchCanvasOrSlider(S& s, const Ref<Canvas>& root) {
        if (s.triggerSource == S::TriggerSource::SliderDisable) {
            Ref<Slider> slider = s.sliderOverride;
            if (!slider) slider = root->template GetComponentInChildren<Slider>(true);
            if (slider) {
                WatchObject(slider->Owner(), Type::Slider);
                return;
            }
        }
        WatchObject(root->Owner(), Type::Canvas);
    }
};

}  // namespace hud::switchers
