#pragma once
// The look-sensitivity slider of the settings screens; the look controller reads `sensitivity`
// every frame, and resuming play stores it.

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class SensitivityManager : public Behaviour {
    COMPONENT(SensitivityManager, Behaviour)
  public:
    static inline Ref<SensitivityManager> instance;
    static Ref<SensitivityManager>        Instance() { return instance; }

    float       sensitivity = 3.21f;
    Ref<Slider> senSlider;  // its range is set in the scene
    Ref<Text>   sensLabel;  // not used by the behaviour

    void saveSensitivity();
    void UpdateSensitivity();

  protected:
    void Awake() override;
    void Start() override;
};
