#pragma once
// A prop that blows up when shot. Shots and blasts wear it down through ApplyDamage; at 0 it
// detonates: damageDelay later its effect plays, its mesh hides and its sound plays, and every
// collider in its radius that it reaches unblocked is hurt by layer, less with distance, and
// pushed. The prop goes when its sound has ended.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

class ExplosiveObject : public Behaviour {
    COMPONENT(ExplosiveObject, Behaviour)
  public:
    float          hitPoints          = 100;
    float          explosionDamage    = 200;   // at the centre
    float          damageDelay        = 0.2f;  // s from detonation to the blast
    float          explosionDamageAmt = 0;     // the last computed damage
    float          blastForce         = 15;    // impulse per kg of each body
    Ref<Transform> explosionEffect;            // its children carry the particle systems
    float          explosionHeight = 0.4f;     // m above the prop for the effects
    float          shockwaveHeight = 0.45f;    // m above the prop for "Shockwave"
    float          radius          = 7;        // m
    LayerMask      blastMask;                  // searched, and blocking the blast
    bool           detonated   = false;
    bool           audioPlayed = false;
    RaycastHit     hit;
    Ref<Transform> myTransform;

    void    ApplyDamage(float damage);
    Routine Detonate();

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    void PlayEffects();
    void Explode();
    void DisableOwnCollider();
};
