#pragma once
// Refreshes a reflection probe every refreshTime seconds while drawReflection, and lets the test
// buttons change the probe's time slicing and refresh mode.

#include <cstdint>

#include "engine/core/Component.h"

class ReflectionProbe;
class Text;

class ReflectionUpdate : public Behaviour {
    COMPONENT(ReflectionUpdate, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    ReflectionUpdate();
    ReflectionUpdate(const ReflectionUpdate&);
    ~ReflectionUpdate() override;

    enum class TimeSlicingMode : std::int32_t { AllFaces = 1, IndivFaces = 2, NoSlicing = 3 };

    Ref<ReflectionProbe> reflection;  // the probe on this object unless set
    bool                 drawReflection = true;
    float                refreshTime    = 1;  // s
    Ref<Text>            buttonText;
    TimeSlicingMode      _timeSlicingMode = TimeSlicingMode::AllFaces;

    void    ChangeTimeSlicingButton();  // 1 -> 2 -> 3 -> 1
    void    ChangeTimeSlicing();
    void    ChangeRefreshMode(int index);  // 1 every frame, 2 on awake, 3 by script
    Routine Refresh();

  protected:
    void Start() override;
};
