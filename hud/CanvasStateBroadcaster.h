#pragma once
// Publishes, once per run until reset, that some canvas was closed after having been shown: a
// class-level flag and an event. Nothing in the game listens yet.

#include "engine/base/Event.h"
#include "engine/core/Component.h"

class CanvasStateBroadcaster : public Behaviour {
    COMPONENT(CanvasStateBroadcaster, Behaviour)
  public:
    static inline bool    AnyCanvasDisabledAfterEnabled = false;
    static inline Event<> OnAnyCanvasDisabledAfterEnabled;

    bool _wasEnabledOnce = false;

    // Clears the flag and every subscriber; runs at application start.
    static void ResetStatics();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
