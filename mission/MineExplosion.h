#pragma once
// A proximity mine. The mine object and its trigger child each carry one. Something walking into
// the trigger (the player, a soldier, a prop) makes the mine beep and, damageDelay later, explode
// and deal its damage at once; a shot or a blast on the mine shows the explosion at once and
// deals the damage damageDelay later. Every collider within 1.5 x radius that the blast reaches
// unblocked takes the full damage by its layer and is pushed. The mine goes when its sound ends.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

class WorldRecenter;

class MineExplosion : public Behaviour {
    COMPONENT(MineExplosion, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    MineExplosion();
    MineExplosion(const MineExplosion&);
    ~MineExplosion() override;

    float              explosionDamage = 200;     // to each target, at any distance
    float              damageDelay     = 0.2f;    // s
    float              blastForce      = 15;      // impulse per kg of each body
    Ref<Transform>     explosionEffect;           // its children carry the particle systems
    std::string        explosionFX, beepFx;       // clip names
    float              radius           = 0;      // m; first frame: the trigger sphere's
    bool               isRadiusCollider = false;  // this one sits on the trigger child
    LayerMask          blastMask, initPosMask;    // the blast; the ground it sits on
    bool               triggered   = false;       // set off by proximity
    bool               detonated   = false;
    bool               inPosition  = false;  // nothing reads it
    bool               audioPlayed = false;
    RaycastHit         hit, hitInit;
    Vector3            explodePos{0, 0, 0};  // where the last effect child was placed
    Ref<Transform>     myTransform;
    Ref<WorldRecenter> WorldRecenterComponent;  // the player's, through the main camera

    void    ApplyDamage(float damage);  // the amount is ignored; nothing on the trigger child
    Routine Detonate();
    void    AlignToGround();

  protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;

  private:
    void FindWorldRecenter();
    bool RecentredJustNow() const;
    void PlayEffects();
    void Explode();
    void DisableTrigger();  // the sphere of the mine or of its trigger child

    bool blastDone_ = false;
};
