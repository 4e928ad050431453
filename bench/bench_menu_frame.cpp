// Cost of one frame of a menu-sized UI: 500 widgets on two canvases (panels under canvas groups,
// buttons with labels, a scrolled row of cells in a layout group, sliders and texts), 50 of them
// pulsing through animators, a menu controller rewriting its labels each frame. The whole frame
// runs (input, Updates, the animation phase, the UI pass), with allocations counted. A second case
// moves a finger on the screen, so the event system lays out and casts every frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using bench::allocations;
using bench::counting;

namespace {

// Build tops up each of its ten panels with cells until this total is met, so other widgets can be
// added to a panel without changing the count as long as the panel stays within its share of 50.
constexpr int   kWidgets   = 500;
// Build makes 80 buttons and gives animators to the first 50: all 40 on the first canvas and 10 on
// the second.
constexpr int   kAnimators = 50;
constexpr float kGoalUs    = 500;

// Both transitions start from Any State, so the value of animState alone picks the state: 1 leads
// to Glow and 0 to Idle, each over a 0.1 blend. MenuLabels::Update drives the parameter.
constexpr const char* kGlow = R"({
  "parameters": [{"name": "animState", "type": "Int"}],
  "layers": [{"states": [{"name": "Idle", "length": 1, "loop": true},
                         {"name": "Glow", "length": 0.6, "loop": true}],
    "transitions": [
      {"from": "Any State", "to": "Glow", "duration": 0.1,
       "conditions": [{"parameter": "animState", "mode": "Equals", "threshold": 1}]},
      {"from": "Any State", "to": "Idle", "duration": 0.1,
       "conditions": [{"parameter": "animState", "mode": "Equals", "threshold": 0}]}]}]})";

// Rewrites the currency and star labels every frame, as the main menu does.
class MenuLabels : public Behaviour {
    COMPONENT(MenuLabels, Behaviour)
  public:
    // Menu::Build fills both lists while it lays out the panels; Update only walks them.
    std::vector<Ref<Text>>     labels;
    std::vector<Ref<Animator>> glows;
    int                        frame = 0;

  protected:
    void Update() override {
        ++frame;
        // Adding the index to the frame number changes every label on every frame, so no text can
        // be reused from the frame before. On frame 1 the first label reads 1 and the fortieth
        // reads 40.
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = std::to_string(frame + i);
        // The integer division flips the phase every 20 frames, and the index puts neighbours in
        // opposite phases. At frame 19 glow 0 gets 0 and glow 1 gets 1; at frame 20 they swap.
        // About half the animators are thus headed for each state at any time.
        for (size_t i = 0; i < glows.size(); ++i)
            glows[i]->SetInteger("animState", ((frame / 20) + static_cast<int>(i)) % 2);
    }
};
REGISTER_COMPONENT(MenuLabels) {}

struct Menu {
    // Counts the elements made through Element. The canvases, the event system and the controller
    // object are not included.
    int             widgets = 0;
    Ref<MenuLabels> controller;

    // Anchors and pivot all sit at the parent's lower left corner, so r reads directly as an
    // offset from that corner and a size. Every widget has to be made here, because the cell loop
    // in Build relies on the count this keeps.
    Ref<RectTransform> Element(const Ref<GameObject>& parent, const char* name, Rect r) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        Ref<RectTransform> rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2(0, 0);
        rt->pivot                     = Vector2(0, 0);
        rt->anchoredPosition          = r.position();
        rt->sizeDelta                 = r.size();
        ++widgets;
        return rt;
    }

    // Adds two to the widget count, one for the button and one for its text child, which covers
    // the whole button.
    Ref<Button> LabelledButton(const Ref<GameObject>& parent, Rect r) {
        Ref<RectTransform> rt = Element(parent, "Button", r);
        rt->gameObject()->AddComponent<Image>();
        Ref<Button> b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([] {});
        Element(rt->gameObject(), "Text", Rect(0, 0, r.width, r.height))
            ->gameObject()
            ->AddComponent<Text>()
            ->text = "Play";
        return b;
    }

    // The order matters: the animator controller is registered before any animator names it, and
    // the MenuLabels component exists before the panels add their labels and animators to its
    // lists.
    void Build() {
        AnimatorController::Add("MenuGlow", kGlow);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        controller = GameObject::Create("GUIManager")->AddComponent<MenuLabels>();
        for (int c = 0; c < 2; ++c) {
            Ref<GameObject> canvas                       = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>()->sortingOrder = c;
            Ref<CanvasScaler> scaler                     = canvas->AddComponent<CanvasScaler>();
            scaler->uiScaleMode         = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            // This equals the resolution RunMenu sets, so the canvas scale is 1 and the sizes
            // below are also screen pixels.
            scaler->referenceResolution = {1920, 1080};
            scaler->matchWidthOrHeight  = 0.5f;
            for (int p = 0; p < 5; ++p) {
                // The five panels of a canvas all cover the full screen and lie on top of each
                // other, so a cast at one point meets widgets from every panel.
                Ref<RectTransform> panel = Element(canvas, "Panel", Rect(0, 0, 1920, 1080));
                panel->gameObject()->AddComponent<Image>();
                panel->gameObject()->AddComponent<CanvasGroup>();
                for (int i = 0; i < 8; ++i) {
                    Ref<Button> b =
                        LabelledButton(panel->gameObject(), Rect(50 + 200 * i, 50, 180, 60));
                    if (controller->glows.size() < kAnimators) {
                        Ref<Animator> a              = b->gameObject()->AddComponent<Animator>();
                        a->runtimeAnimatorController = "MenuGlow";
                        controller->glows.push_back(a);
                    }
                }
                for (int i = 0; i < 4; ++i) {
                    Ref<Text> t =
                        Element(panel->gameObject(), "Label", Rect(50 + 300 * i, 900, 280, 50))
                            ->gameObject()
                            ->AddComponent<Text>();
                    controller->labels.push_back(t);
                }
                Ref<RectTransform> slider =
                    Element(panel->gameObject(), "Slider", Rect(50, 800, 600, 40));
                slider->gameObject()->AddComponent<Slider>();
                Element(slider->gameObject(), "Fill", Rect(0, 0, 600, 40))
                    ->gameObject()
                    ->AddComponent<Image>();
                // A scrolled row of mission cells in a horizontal layout group.
                Ref<RectTransform> view =
                    Element(panel->gameObject(), "Scroll", Rect(50, 200, 1600, 500));
                view->gameObject()->AddComponent<Image>();
                Ref<ScrollRect>    scroll = view->gameObject()->AddComponent<ScrollRect>();
                // The content is 4000 wide in a view of 1600, which leaves the row something to
                // scroll.
                Ref<RectTransform> content =
                    Element(view->gameObject(), "Content", Rect(0, 0, 4000, 500));
                content->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
                scroll->content                                                       = content;
                // The target is cumulative, 50 more for each panel. A panel has 25 widgets before
                // this loop (itself, 16 for the buttons, 4 labels, 2 for the slider, 2 for the
                // scroll view), so 25 cells follow: the first panel stops at 50 and the last at
                // 500.
                while (widgets < (c * 5 + p + 1) * kWidgets / 10) {
                    Element(content->gameObject(), "Cell", Rect(0, 0, 180, 400))
                        ->gameObject()
                        ->AddComponent<Image>();
                }
            }
        }
    }
};

// Google Benchmark may call this several times while it looks for an iteration count, so each call
// resets the engine and builds the menu anew, and resets again at the end.
void RunMenu(benchmark::State& state, bool fingerDown) {
    Log::SetStandardSink(false);
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    Screen::SetResolution(1920, 1080);
    Menu menu;
    menu.Build();
    // The middle of the screen lies inside the scroll views, which span 50 to 1650 across and 200
    // to 700 up.
    if (fingerDown) InputInjector::TouchBegin(0, {960, 540});
    Engine::RunFrames(3);  // every animator in its state, every buffer at size

    long frames = 0;
    // Zeroed only after the warm-up frames, so what building the menu and first filling the
    // buffers allocate stays out of the result.
    allocations = 0;
    counting    = true;
    for (auto _ : state) {
        if (fingerDown) {  // a few pixels to and fro: a cast every frame
            // Allocations made by injecting the touch are not charged to the frame. The clock
            // keeps running, though, so its time is part of the measurement.
            counting = false;
            // The finger alternates between x = 960 on even frames and 964 on odd ones.
            InputInjector::TouchMove(0, {960.0f + static_cast<float>(frames % 2) * 4, 540});
            counting = true;
        }
        Engine::Step();
        ++frames;
    }
    // Stops before the counters and the label are written, since those allocate as well.
    counting = false;

    state.counters["widgets"]      = menu.widgets;
    state.counters["animators"]    = static_cast<double>(menu.controller->glows.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel(fmt::format("goal: Time < {} us per frame, 0 allocs/frame", kGoalUs));
    Log::SetEnabled(true);
    // Comes after the counters, which still read the menu's controller.
    Engine::Reset();
}

void BM_MenuFrame(benchmark::State& state) {
    RunMenu(state, false);
}
void BM_MenuFrameWithFingerDown(benchmark::State& state) {
    RunMenu(state, true);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameWithFingerDown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
