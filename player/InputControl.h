#pragma once
// The player's input flags on the player object: the on-screen buttons and a few keys set them,
// and the walker, the vitals and the weapons read them. Only the flags of the first group are
// driven; the rest stay at rest (false or 0), so crouch, prone, lean, use, slow motion, pause,
// restart and quit have no input.

#include "engine/core/Component.h"

class FPSPlayer;

class InputControl : public Behaviour {
    COMPONENT(InputControl, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    InputControl();
    InputControl(const InputControl&);
    ~InputControl() override;

    // --- Driven flags
    bool  fireHold       = false;  // fire this frame: button, keys or autofire, in play only
    bool  zoomHold       = false;  // zoom button held
    bool  jumpPress      = false;  // jump button or Space held
    bool  reloadPress    = false;  // reload button or R held
    bool  grenadePress   = false;  // grenade button
    bool  nightPress     = false;  // night-vision buttons
    float mouseWheel     = 0;      // 0.1 while the switch button, Q or 1 is held
    bool  sprintHold     = false;  // written by the movement joystick
    bool  fireButtonDown = false;  // fire button held

    Ref<FPSPlayer> player;            // the vitals on this object, found at the first frame
    float          deadzone = 0.25f;  // not read

    // --- Flags at rest
    bool  jumpHold = false, fireModePress = false, crouchHold = false, proneHold = false;
    bool  leanLeftHold = false, leanRightHold = false, useHold = false, holsterPress = false;
    bool  dropPress = false, bulletTimePress = false, moveHold = false, movePress = false;
    bool  throwHold = false, helpPress = false, pausePress = false, restartHold = false;
    bool  exitHold = false, selectNextPress = false, selectPrevPress = false;
    float moveX = 0, moveY = 0, lookX = 0, lookY = 0;  // -1..1

    // --- On-screen button handlers
    void FireDown() { fireButtonDown = true; }
    void FireUp() { fireButtonDown = false; }  // also called by the screens at a mission's end
    void ZoomDown() { zoomHold = true; }
    void ZoomUp() { zoomHold = false; }
    void JumpDown() { jumpPress = true; }
    void JumpUp() { jumpPress = false; }
    void ReloadDown() { reloadPress = true; }
    void ReloadUp() { reloadPress = false; }
    void SwitchDown() { mouseWheel = 0.1f; }
    void SwitchUp() { mouseWheel = 0; }
    void GrenadeThrow() { grenadePress = true; }
    void GrenadeThrowDown() { grenadePress = false; }  // the release handler, despite its name
    void NightVisionYes() { nightPress = true; }
    void NightVisionNo() { nightPress = false; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void ReadFire();
    void ReadKeys();
    void ReleaseAll();
    bool released_ = false;  // the flags were let go when the mission failed
};
