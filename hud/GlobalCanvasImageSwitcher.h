#pragma once
// A hint image that switches, together with every other of its class, from its first look to
// its second one when a trigger fires: its canvas closed a second time after being shown again,
// or a slider hidden for the third time while full. The switch is shared by the class and
// starts afresh with every scene. The watcher is added at run time to the observed object.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

class GlobalCanvasImageSwitcher : public Behaviour {
    COMPONENT(GlobalCanvasImageSwitcher, Behaviour)
  public:
    enum class TriggerSource : std::int32_t { CanvasDisable = 0, SliderDisable = 1 };
    class TriggerWatcher;

    // --- Set on the scene object
    TriggerSource triggerSource = TriggerSource::CanvasDisable;
    Ref<Slider>   sliderOverride;             // none: the first slider under the root canvas
    bool          requireSliderAtMax = true;  // the slider trigger counts only when full
    Sprite        image1, image2;             // first and second look
    Vector3       position1{0, 0, 0};         // local positions; zero: the creation position
    Vector2       size1{0, 0};                // sizes; zero: the creation size
    Vector3       position2{0, 0, 0};
    Vector2       size2{0, 0};

    // --- Taken when created
    Ref<Image>         _img;
    Ref<RectTransform> _rect;
    Vector3            _defaultPos{0, 0, 0};
    Vector2            _defaultSize{0, 0};

    // --- Shared by the class until the next scene
    static inline bool                                        anyDisableEver  = false;
    static inline bool                                        phaseBStarted   = false;
    static inline bool                                        cutoverToImage2 = false;
    static inline std::vector<Ref<GlobalCanvasImageSwitcher>> instances;  // by first enabling

    static void ResetStatics();

    // The shared steps (hud/CanvasSwitcherCore.h) read these.
    static constexpr std::string_view kClassName  = "GlobalCanvasImageSwitcher";
    static constexpr std::string_view kFirstLook  = "Image1";
    static constexpr std::string_view kSecondLook = "Image2";
    static bool&                      CutoverFlag() { return cutoverToImage2; }
    void                              ApplyCurrentLook();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// Observes the enabling and disabling of a canvas or slider object for the image switchers.
class GlobalCanvasImageSwitcher::TriggerWatcher : public Behaviour {
    COMPONENT(GlobalCanvasImageSwitcher::TriggerWatcher, Behaviour)
  public:
    enum class WatchType : std::int32_t { Canvas = 0, Slider = 1 };

    WatchType    watchType          = WatchType::Canvas;
    std::int32_t sliderEnableCount  = 0;
    std::int32_t sliderDisableCount = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
