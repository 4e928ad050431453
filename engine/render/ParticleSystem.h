#pragma once
// ParticleSystem: the play state and switches of an effect. No particle is simulated: a playing
// system runs its cycle of `duration` seconds of game time, again and again when it loops; the
// game switches emission on and off and reads isPlaying.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class ParticleSystem final : public Behaviour {
    COMPONENT(ParticleSystem, Behaviour)
  public:
    // --- Settings (scene fields)
    float   duration                 = 5;     // s of one cycle
    bool    loop                     = true;  // cycles until stopped
    bool    playOnAwake              = true;  // plays each time it becomes enabled
    float   simulationSpeed          = 1;
    bool    enableEmission           = true;  // the emission module's switch
    float   emissionRate             = 10;    // particles per s while emitting
    bool    forceOverLifetimeEnabled = false;
    Vector3 forceOverLifetime{0, 0, 0};  // constant force on every particle

    // withChildren: also the particle systems of the children (active ones).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);  // counted only

    bool  isPlaying() const { return playing_ && !paused_; }
    bool  isPaused() const { return paused_; }
    bool  isStopped() const { return !playing_ && !paused_; }
    bool  isEmitting() const { return isPlaying() && enableEmission; }
    float time() const { return static_cast<float>(time_); }  // s into the cycle
    int   emitCount() const { return emitted_; }              // particles asked of Emit

    void Advance(double seconds, int frame);  // the render service's; once per frame

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    double time_       = 0;
    bool   playing_    = false;
    bool   paused_     = false;
    int    startFrame_ = 0;
    int    emitted_    = 0;
};
