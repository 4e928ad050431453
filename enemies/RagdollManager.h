#pragma once
// The body that becomes the soldier's ragdoll at death: its rigid bodies stop following the
// animation and fall, it moves under the scene's "DeadBodies" object while the soldier's root
// goes, and after a wait its meshes fade out and it is removed.
// The bones' colliders are triggers while the soldier lives, so they never stop its own
// controller; the ragdoll makes them solid.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Animator;
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;

class RagdollManager : public Behaviour {
    COMPONENT(RagdollManager, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    RagdollManager();
    RagdollManager(const RagdollManager&);
    ~RagdollManager() override;

    std::vector<Ref<Rigidbody>> ragdollComps;  // every rigid body below, captured at start
    Ref<Animator>               anim;          // own animator unless set
    Ref<GameObject>             deadBodies;    // the object tagged "DeadBodies", found at start
    Ref<Collider>               mainParent;    // the soldier's main collider; its object goes
    Ref<Collider>               head;          // the head collider
    Ref<GameObject>             muzzle;        // muzzle flash, kept hidden after death
    Ref<SkinnedMeshRenderer>    enemyMesh;     // the first one below unless set
    Ref<SkinnedMeshRenderer>    gunMesh, headMesh;
    std::string                 deadShader     = "Mobile/Diffuse";  // of the fading meshes
    float                       waitDeathTimer = 5;                 // s before the fade
    float                       bodyFadeTime   = 10;                // s of the fade
    float                       fadeFactor     = 0;                 // 1 / bodyFadeTime, at start
    bool                        isDead = false, isFading = false;

    bool makeRagDoll();  // always true

  protected:
    void Start() override;
    void Update() override;

  private:
    void IgnoreOwnParts();
    void StartFade();
    void Tint();
};
