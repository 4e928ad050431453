#pragma once
// A prop that starts to fall when shot or knocked: its rigid body starts without gravity, and the
// first hit or contact turns gravity on, with its sound when the sound setting is on.

#include "engine/core/Component.h"

class AppleFall : public Behaviour {
    COMPONENT(AppleFall, Behaviour)
  public:
    Ref<Transform> myTransform;

    void ApplyDamage(float damage);  // any amount: it falls

  protected:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Fall();
};
