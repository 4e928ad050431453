#pragma once
// The explosive barrel. Shots and blasts wear it down through ApplyDamage; at or below its flame
// threshold it burns down by itself, and at 0 it goes off: its explosion effect appears, the
// colliders in its radius are caught once, and for forceTimer seconds every frame it hurts the
// player (once, by distance), breaks props and shipments and hurts and pushes the ragdoll bodies
// of soldiers, hostages, gunners and snipers. Then the barrel, its effect and the cover it gave
// go.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

class AudioSource;
class Collider;
class Rigidbody;

class BreakableObject : public Behaviour {
    COMPONENT(BreakableObject, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    BreakableObject();
    BreakableObject(const BreakableObject&);
    ~BreakableObject() override;

    float                      hitPoints   = 150;  // remaining health
    float                      flameThresh = 100;  // at or below this (and above 0) it burns
    float                      rateOfDecay = 40;   // health per s lost while burning
    Ref<GameObject>            explosion;          // effect template, made where it goes off
    Ref<GameObject>            explosionInstance;  // the effect; the blast lasts while it exists
    Ref<GameObject>            flame;              // hidden until it burns
    bool                       broken = false;     // it has gone off
    std::vector<Ref<Collider>> objectsInRange;     // caught when it went off
    float                      power      = 50;    // explosion impulse
    float                      radius     = 15;    // m
    float                      forceTimer = 3;     // s of blast left
    LayerMask                  mask       = ~((1 << 10) | (1 << 12));  // every layer but 10 and 12
    float                      distance   = 10;       // m to the player, last measured
    bool                       oncePlayerDam = true;  // the player can still be hurt by it
    std::string                explosionSound;        // clip name
    Ref<AudioSource>           audioSource;           // first frame: its own
    Ref<Transform>             myTransform;
    Ref<Rigidbody>             rb;  // the body the blast handled last

    void ApplyDamage(float damage);
    void DetectBodies();  // fills objectsInRange

  protected:
    void Start() override;
    void Update() override;

  private:
    // Frame steps
    void Burn();
    void Blast();
    void EndBlast();

    // Going off
    void GoOff();
    void PlayOwnSource();
    void HideBody();

    // Receivers of the blast
    void HurtPlayer(const Ref<Collider>& collider);
    void HitBody(const Ref<Rigidbody>& body);
    void Push(const Ref<Rigidbody>& body) const;
    void RemoveCover();
};
