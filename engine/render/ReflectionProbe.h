#pragma once
// ReflectionProbe: a probe's modes and the renders the game asked for. Nothing is rendered;
// each RenderProbe call is counted with its frame.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };
enum class ReflectionProbeRefreshMode { OnAwake = 0, EveryFrame = 1, ViaScripting = 2 };
enum class ReflectionProbeTimeSlicingMode {
    AllFacesAtOnce  = 0,
    IndividualFaces = 1,
    NoTimeSlicing   = 2
};

class ReflectionProbe final : public Behaviour {
    COMPONENT(ReflectionProbe, Behaviour)
  public:
    ReflectionProbeMode            mode            = ReflectionProbeMode::Baked;
    ReflectionProbeRefreshMode     refreshMode     = ReflectionProbeRefreshMode::OnAwake;
    ReflectionProbeTimeSlicingMode timeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
    float                          intensity       = 1;
    int                            importance      = 1;
    Vector3                        size{10, 10, 10};  // m, the box it covers

    // Asks for one render; returns its id (1, 2, ...).
    int RenderProbe();
    int renderCount() const { return renders_; }
    int lastRenderFrame() const { return lastFrame_; }  // -1 before the first

  private:
    int renders_   = 0;
    int lastFrame_ = -1;
};
