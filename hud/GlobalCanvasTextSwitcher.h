#pragma once
// The text form of the hint switcher: a hint text that switches with every other of its class
// from its first to its second text, on the canvas and slider triggers of the image switcher or
// when another text on its canvas reads `matchText` ("Diffused" once a bomb is defused).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GlobalCanvasTextSwitcher : public Behaviour {
    COMPONENT(GlobalCanvasTextSwitcher, Behaviour)
  public:
    enum class TriggerSource : std::int32_t {
        CanvasDisable  = 0,
        SliderDisable  = 1,
        ChildTextMatch = 2
    };
    class TriggerWatcher;

    // --- Set on the scene object
    TriggerSource triggerSource = TriggerSource::CanvasDisable;
    Ref<Slider>   sliderOverride;
    bool          requireSliderAtMax = true;
    std::string   matchText          = "Diffused";  // what the child-text trigger waits for
    std::string   text1, text2;                     // first and second look; empty: keep
    Vector3       position1{0, 0, 0};
    Vector2       size1{0, 0};
    Vector3       position2{0, 0, 0};
    Vector2       size2{0, 0};

    // --- Taken when created
    Ref<Text>          _txt;
    std::string        _defaultOriginalText;
    Ref<RectTransform> _rect;
    Vector3            _defaultPos{0, 0, 0};
    Vector2            _defaultSize{0, 0};

    // --- Shared by the class until the next scene
    static inline bool                                       anyDisableEver = false;
    static inline bool                                       phaseBStarted  = false;
    static inline bool                                       cutoverToText2 = false;
    static inline std::vector<Ref<GlobalCanvasTextSwitcher>> instances;

    static void ResetStatics();

    static constexpr std::string_view kClassName  = "GlobalCanvasTextSwitcher";
    static constexpr std::string_view kFirstLook  = "Text1";
    static constexpr std::string_view kSecondLook = "Text2";
    static bool&                      CutoverFlag() { return cutoverToText2; }
    void                              ApplyCurrentLook();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class GlobalCanvasTextSwitcher::TriggerWatcher : public Behaviour {
    COMPONENT(GlobalCanvasTextSwitcher::TriggerWatcher, Behaviour)
  public:
    enum class WatchType : std::int32_t { Canvas = 0, Slider = 1, ChildText = 2 };

    WatchType    watchType          = WatchType::Canvas;
    std::int32_t sliderEnableCount  = 0;
    std::int32_t sliderDisableCount = 0;
    Ref<Text>    watchedText;  // ChildText: the text compared every frame
    bool         cutoverAlreadyTriggered = false;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
