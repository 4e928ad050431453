#pragma once
// Leftover test scripts of the mission scenes: a prop pushed by a click, a screenshot stub, a
// ball thrower, a test bullet and two empty scripts.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class Rigidbody;

// A click on it pushes it away from where it faces and lets it fall.
class Force : public Behaviour {
    COMPONENT(Force, Behaviour)
  public:
    Ref<Rigidbody> rigidbody;  // its own, at start

  protected:
    void Start() override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
};

// Reads the last image number at start; its capture does nothing here.
class ScreenShotScript : public Behaviour {
    COMPONENT(ScreenShotScript, Behaviour)
  public:
    std::string ImagePrefix       = "Image ";
    int         imageName         = 0;  // preference "ImageName"
    int         resolutionX       = 2;
    float       CurrentTime       = 0;
    bool        TakingScreenShots = false;
    int         VideoRecordingFPS = 12;
    bool        StartRecording = false, inScreenShot = false, paused = false;

    void TakeScreenShot() {}

  protected:
    void Start() override;
};

// "Fire1" throws a ball from where it stands, throwPower m/s along its forward direction.
class Throw : public Behaviour {
    COMPONENT(Throw, Behaviour)
  public:
    Ref<Rigidbody> ball;  // template
    float          throwPower = 10;

    void Main() {}

  protected:
    void Update() override;
};

// For 2 s of real time it moves forward 0.8 m per s of game time; then it goes.
class Bullet : public Behaviour {
    COMPONENT(Bullet, Behaviour)
  public:
    float startTime = 0;  // real time at start

  protected:
    void Start() override;
    void Update() override;
};

class call : public Behaviour {
    COMPONENT(call, Behaviour)
};

class autoAim : public Behaviour {
    COMPONENT(autoAim, Behaviour)
  public:
    Ref<Transform> target;
    float          speed       = 5;
    float          timeCounter = 2;
    Vector3        movTarget{0, 0, 0};
};
