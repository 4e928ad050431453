#pragma once
// Components that show, hide or animate the object they sit on: kept in one named mission only
// (the object, or just its text), hidden a fixed time after being shown, hidden on request, a
// bouncing hint arrow and a blinking selection frame; and four named placeholders without
// behaviour that scene objects still carry.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

// Deactivates its object whenever it is enabled outside the mission `missionName`.
class EnableForSpecificMissions : public Behaviour {
    COMPONENT(EnableForSpecificMissions, Behaviour)
  public:
    std::string missionName;  // an AllMissions name, e.g. "k_JungleDay_Easy"

  protected:
    void OnEnable() override;
};

// Shows its text, `checkAfter` seconds after each enabling, only in the mission `missionName`.
class EnableForSpecificMissionsTextOnly : public Behaviour {
    COMPONENT(EnableForSpecificMissionsTextOnly, Behaviour)
  public:
    std::string missionName;
    float       checkAfter = 2;  // s

    void TextEnableDisable();

  protected:
    void OnEnable() override;
};

// Hides (does not destroy) its object `destroyTime` seconds after its first frame.
class DestroyAfter : public Behaviour {
    COMPONENT(DestroyAfter, Behaviour)
  public:
    float destroyTime = 5;  // s

    void DestroyThis();

  protected:
    void Start() override;
};

// Hides its object `time` seconds after each enabling; disabling disarms it.
class DeActivate : public Behaviour {
    COMPONENT(DeActivate, Behaviour)
  public:
    float time = 7;  // s

    void Deactivate();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A dialogue box that a control or an animation event hides.
class DialogueScript : public Behaviour {
    COMPONENT(DialogueScript, Behaviour)
  public:
    void HideMe();
};

// Slides along its local x from its first position to `moveDistance` and back, on game time.
class ArrowAnimator : public Behaviour {
    COMPONENT(ArrowAnimator, Behaviour)
  public:
    float   moveDistance = 20;  // units along x
    float   moveSpeed    = 2;   // units per s
    Vector3 startPos{0, 0, 0};  // the local position at the first frame

  protected:
    void Start() override;
    void Update() override;
};

// Plays the animator state "SelectionImageBlink" of its object whenever it is enabled.
class SelectionImageBlink : public Behaviour {
    COMPONENT(SelectionImageBlink, Behaviour)
  protected:
    void OnEnable() override;
};

// Placeholders: scene objects carry them; they do nothing.
class BombDiffuseText : public Behaviour {
    COMPONENT(BombDiffuseText, Behaviour)
  public:
    std::int32_t x = 0;
};

class KeyCode_I : public Behaviour {
    COMPONENT(KeyCode_I, Behaviour)
};

class UnlockMissionWithAd : public Behaviour {
    COMPONENT(UnlockMissionWithAd, Behaviour)
  public:
    void UnlockMission() {}
};

class WatchAdKeyboardControl : public Behaviour {
    COMPONENT(WatchAdKeyboardControl, Behaviour)
};
