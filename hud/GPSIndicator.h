#pragma once
// The HUD objective arrow: while a target is set it turns to show where the target lies
// relative to the player's facing. The mission code points it and switches it off.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class GPSIndicator : public Behaviour {
    COMPONENT(GPSIndicator, Behaviour)
  public:
    static inline Ref<GPSIndicator> instance;
    static Ref<GPSIndicator>        Instance() { return instance; }

    Ref<GameObject> arrow;   // the arrow graphic
    Ref<Transform>  player;  // the player rig, from GameController.player1
    Ref<Transform>  target;
    bool            isActive = false;  // an arrow is wanted

    void EnableGPSIndicator(const Ref<Transform>& targetTransform);
    void DisableGPSIndicator();

  protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

  private:
    // The angle in degrees from the facing f to the offset d, measured in 3D; negative when the
    // target lies to the left (a zero cross product counts as the right).
    static float SignedAngleTo(Vector3 f, Vector3 d);
};
