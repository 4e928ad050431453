#pragma once
// Small scripts of the mission scenes that place their object after another: followers of a
// target, a rotation lock to the grenade camera, a parent release and a marker at a screen corner.

#include "engine/core/Component.h"

class Camera;

// Keeps above its target (yOffset up); with allowYRotation it takes the target's yaw.
class XYZFollow : public Behaviour {
    COMPONENT(XYZFollow, Behaviour)
  public:
    Ref<Transform> target;
    bool           allowYRotation = false;
    bool           detachParent   = false;                     // leaves its parent at start
    float          xOffset = 0, yOffset = 0.75f, zOffset = 0;  // m; only yOffset is used

  protected:
    void Start() override;
    void Update() override;
};

// Follows its target's x and z at its own height; it removes itself once the target is gone.
class XZFollow : public Behaviour {
    COMPONENT(XZFollow, Behaviour)
  public:
    Ref<Transform> target;
    bool           allowRotation = false;  // takes the target's yaw

  protected:
    void Update() override;
};

// Leaves its parent on waking and keeps facing opposite the grenade camera's heading.
class ChildRotationLock : public Behaviour {
    COMPONENT(ChildRotationLock, Behaviour)
  public:
    Ref<Transform> target;  // on waking: the object tagged "grenadeCam"

  protected:
    void Awake() override;
    void Update() override;
};

// Leaves its parent on waking.
class nullParent : public Behaviour {
    COMPONENT(nullParent, Behaviour)

  protected:
    void Awake() override;
};

// At start sits 8 m in front of the main camera at the screen's bottom-left (type 1) or
// bottom-right (type 2) corner.
class bord : public Behaviour {
    COMPONENT(bord, Behaviour)
  public:
    int         type = 0;
    Ref<Camera> cam;

    void Main() {}

  protected:
    void Start() override;
};
