#pragma once
// The tiny decoration scripts of the mission scenes, each acting on its own object: a rising
// torch flare, a texture scroller, an animation speed, random particle forces, a turning sign, a
// timed removal, an effect shown from a button and a mesh hidden at start.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class Light;
class Material;

// Rises along its up axis, slowing down, its halo flickering; gone once it stops (8 s with the
// defaults).
class TorchFlare : public Behaviour {
    COMPONENT(TorchFlare, Behaviour)
  public:
    Ref<GameObject> _flare;  // not read
    Ref<Light>      halo;
    float           frequency       = 1;     // flicker, rad/s
    float           startSpeed      = 4;     // m/s
    float           decelerateSpeed = 0.5f;  // m/s²

  protected:
    void Update() override;
};

// Scrolls its material's main texture each physics step.
class TextureOffsetIterate : public Behaviour {
    COMPONENT(TextureOffsetIterate, Behaviour)
  public:
    float         xOffset = 0.01f, yOffset = 0;  // per step
    Ref<Material> mat;                           // its renderer's, at start
    bool          iterate = true;

  protected:
    void Start() override;
    void FixedUpdate() override;
};

// Sets its animator's playback speed at start.
class StripAnimSpeed : public Behaviour {
    COMPONENT(StripAnimSpeed, Behaviour)
  public:
    float speed = 1;

  protected:
    void Start() override;
};

// Every `delay` seconds draws a new constant force over lifetime for its particle system.
class ParticleSystemRandomForce : public Behaviour {
    COMPONENT(ParticleSystemRandomForce, Behaviour)
  public:
    float xMin = -3, xMax = 3, yMin = 1, yMax = 1, zMin = 0, zMax = 0;
    float delay = 5;  // s

    void NewForce();

  protected:
    void Start() override;
};

// Turns about its up axis at 40 degrees per second from 20 degrees back; disabled, it is put back.
class rotateMe : public Behaviour {
    COMPONENT(rotateMe, Behaviour)
  public:
    float      speed = 0;
    int        count = 0;  // not read
    Quaternion orignalRot{1, 0, 0, 0};

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
};

// Removes its object DestroyTime seconds after its first frame.
class DestroyTimed : public Behaviour {
    COMPONENT(DestroyTimed, Behaviour)
  public:
    float DestroyTime = 10;  // s

  protected:
    void Update() override;
};

// Shows its effect with the in-mission pop sound (bound to a button in the scene).
class EnableEffect : public Behaviour {
    COMPONENT(EnableEffect, Behaviour)
  public:
    Ref<GameObject> effectObj;

    void EnableEffectObj();
};

// Hides its own object at start.
class TurnOffMesh : public Behaviour {
    COMPONENT(TurnOffMesh, Behaviour)

  protected:
    void Start() override;
};
