#pragma once
// An on-screen thumb stick: a finger that goes down within `radius` of `center` holds it, and the
// finger's offset from the centre over `radius` is the stick's value, inside the unit circle.
// Tests and the console hold it with Drive. Sticks read the touches before other Updates run.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class OnScreenStick : public Behaviour {
    COMPONENT(OnScreenStick, Behaviour)
  public:
    Vector2 center{160, 160};  // pixels, origin bottom-left
    float   radius   = 100;    // pixels of full deflection; a finger down this close is caught
    float   deadZone = 0.05f;  // fraction of full deflection that reads as 0

    Vector2 value() const { return value_; }  // this frame's deflection, each axis -1..1
    bool    held() const { return held_; }
    int     fingerId() const { return finger_; }  // -1 unless a finger holds it

    // Holds the stick at `deflection` (clamped to the unit circle) from the next Update on, as a
    // finger would, until Release.
    void Drive(Vector2 deflection);
    void Release();

  protected:
    void Update() override;
    void OnDisable() override;  // lets go: a hidden stick ends its move
    // After each Update: `began` on the frame it was caught, `ended` on the frame it was let go.
    virtual void StickChanged(bool began, bool ended) {
        (void)began;
        (void)ended;
    }

  private:
    void    Track();
    Vector2 Deflection(Vector2 offset) const;

    int     finger_ = -1;
    bool    driven_ = false;
    bool    held_   = false;
    Vector2 drive_;
    Vector2 value_;
};
