#pragma once
// AnimationState: one clip as an Animation plays it: its own time, speed, weight and wrap mode.
// Game code reads and writes the fields directly; the Animation advances enabled states once per
// frame. A state lives as long as its clip stays on the animation.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

class Animation;

class AnimationState {
  public:
    float    speed    = 1;  // negative plays backward
    float    time     = 0;  // s; not wrapped, so a looping or clamped clip's time keeps growing
    float    weight   = 0;  // 0..1; cross-fades move it
    bool     enabled  = false;
    WrapMode wrapMode = WrapMode::Default;  // Default plays once
    int      layer    = 0;  // Play and CrossFade stop or fade the states of the same layer

    const std::string&   name() const { return name_; }
    float                length() const { return clip_ ? clip_->length : 0.0f; }  // s
    float                normalizedTime() const { return clip_ ? time / clip_->length : 0.0f; }
    void                 SetNormalizedTime(float t) { time = clip_ ? t * clip_->length : time; }
    const AnimationClip* clip() const { return clip_.get(); }

  private:
    friend class Animation;

    struct Binding {
        int                   target;  // index into the animation's targets
        const AnimationCurve* curve;   // owned by clip_
    };

    std::shared_ptr<const AnimationClip> clip_;
    std::string                          name_;
    int                                  nameHash_      = 0;
    float                                fadeTarget_    = 1;
    float                                fadeRate_      = 0;  // weight per s; 0 when not fading
    bool                                 stopWhenFaded_ = false;
    bool                                 fromStart_ = false;  // an event at the start time fires
    bool                                 ended_     = false;  // a once clip reached its end
    bool                                 bound_     = false;
    std::vector<Binding>                 bindings_;
};
