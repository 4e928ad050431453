#pragma once
// The one explosive component of every blast: the player's and the enemies' hand grenades, a
// suicide bomber's charge, C4, land mines, an exploding car and bazooka rockets, told apart by
// their kind flags. A fuse burns after a contact or an explode call; the detonation finds every
// collider in the radius once, and for forceTimer seconds each physics step hurts the receivers by
// kind and pushes ragdoll bodies away. A live hand grenade near the player lights the HUD's
// incoming-grenade indicator. Split: GrenadeScript.cpp (first frame, throw, indicator, fuse,
// contacts, the explode calls), GrenadeScript_Blast.cpp (the search and the receivers).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class AudioSource;
class Collider;
class Rigidbody;

class GrenadeScript : public Behaviour {
    COMPONENT(GrenadeScript, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    GrenadeScript();
    GrenadeScript(const GrenadeScript&);
    ~GrenadeScript() override;

    Ref<GameObject>            player;             // set by the thrower: its forward is the throw
    Ref<GameObject>            explosion;          // effect template, made at detonation
    Ref<GameObject>            explosionInstance;  // the effect; the blast lasts while it exists
    bool                       grenade      = false;   // the throw impulse is due on the next step
    float                      force        = 200;     // throw strength
    float                      explodeTimer = 3;       // s of fuse left
    bool                       isTrigger    = false;   // the fuse is burning
    bool                       broken       = false;   // detonated
    float                      forceTimer   = 3;       // s of blast after detonation
    std::vector<Ref<Collider>> objectsInRange;         // found once at detonation
    float                      power            = 50;  // explosion impulse
    float                      radius           = 15;  // m; the indicator reaches twice as far
    float                      damageMultiplier = 1;   // scale of health-proportional damage
    Ref<Rigidbody>             rb;
    Ref<Transform>             myTransform;           // first frame
    LayerMask                  mask;                  // first frame: every layer but 10
    float                      distance      = 0;     // m to the current receiver, at least 1
    bool                       oncePlayerDam = true;  // the player can still be hurt by it

    // --- Kind: none set is the player's hand grenade
    bool isSuicideBomber = false, isC4 = false, isLandmine = false, isCar = false;
    bool isBazooka = false, isEnemyGrenade = false;

    std::string      explosionSound, collideThudSound;  // clip names
    Ref<AudioSource> audioSource;                       // first frame
    Vector3          forceDirection{0, 0, 0};           // throw direction
    Ref<Transform>   target;           // first frame: the player, whom the indicator warns
    Ref<GameObject>  indicatorCanvas;  // on-object marker, destroyed at detonation
    bool             thudPlayed = false;

    // --- Explode calls: each lights the fuse to go off on the next physics step
    void ExplodeBomber();  // suicide bombers only: the bomber stops and dies
    void ExplodeC4();
    void ExplodeLandMine();
    void ExplodeCar();  // the car stays; its body falls
    void ExplodeBazooka();

    void addForce();           // the throw impulse
    void DetectBodies();       // the detonation search
    bool HandGrenade() const;  // the player's or an enemy's

  protected:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    // Physics steps (GrenadeScript.cpp)
    void WarnPlayer();
    void BurnFuse();
    void Detonate();
    void LightFuse();  // to go off on the next step

    // The blast (GrenadeScript_Blast.cpp)
    void  Blast();
    void  EndBlast();
    bool  Receive(const Ref<Collider>& collider);  // true: the stored colliders are dropped
    void  HurtPlayer(const Ref<Collider>& collider);
    void  HitBody(const Ref<Rigidbody>& body);
    float BodyDamage(float hitPoints, const Ref<Rigidbody>& body);
    void  Push(const Ref<Rigidbody>& body) const;

    Vector3 blastPosition_{0, 0, 0};  // where it went off
    bool    madeEffect_ = false;      // an effect was made; its loss ends the blast
    bool    blastOver_  = false;      // a car keeps its object after the blast
};
