#pragma once
// On the player's lean collider: hits on it hurt the player. The collider is on only while the
// player leans.

#include "engine/core/Component.h"

class FPSPlayer;

class LeanColliderDamage : public Behaviour {
    COMPONENT(LeanColliderDamage, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    LeanColliderDamage();
    LeanColliderDamage(const LeanColliderDamage&);
    ~LeanColliderDamage() override;

    Ref<FPSPlayer> FPSPlayerComponent;  // through the main camera's CameraKick.playerObj

    void ApplyDamage(float damage);

  protected:
    void Start() override;
};
