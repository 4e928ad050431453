#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Its statics are global:
// while paused no source advances (sources keep their state), and volume is the master gain.

#include "engine/core/Component.h"

class AudioListener final : public Behaviour {
    COMPONENT(AudioListener, Behaviour)
  public:
    static inline bool  pause  = false;  // every source holds where it is
    static inline float volume = 1;      // master gain, 0..1
};
