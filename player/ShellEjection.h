#pragma once
// An ejected cartridge shell: the physical shell carries this component and flies, the visible
// one (lerpShell) follows it smoothly. Both stay with the gun until released into the world
// (after 0.35 s, or at once while sprinting or switching), and go after shellDuration seconds
// or on touching a moving platform.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class Rigidbody;
class WeaponBehavior;
class WorldRecenter;

class ShellEjection : public Behaviour {
    COMPONENT(ShellEjection, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    ShellEjection();
    ShellEjection(const ShellEjection&);
    ~ShellEjection() override;

    // --- References (first frame, from the player)
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;
    Ref<WorldRecenter>      WorldRecenterComponent;
    Ref<WeaponBehavior>     WeaponBehaviorComponent;  // the weapon in hand
    Ref<GameObject>         playerObj, gunObj;        // set by the shell sequence
    Ref<GameObject>         lerpShell;                // the visible shell

    Vector3                  tempPos{0, 0, 0};            // smoothed visible position
    Quaternion               tempRot = Quat::identity();  // not written
    bool                     rotated = false;             // not read
    Ref<Transform>           myTransform, playerObjTransform, FPSMainTransform;
    std::vector<std::string> shellSounds;           // clip names of the first contact
    bool                     parentState   = true;  // still attached to the gun
    bool                     soundState    = true;  // the first-contact sound is due
    float                    rotateAmt     = 0.1f;
    float                    shellRotateUp = 0, shellRotateSide = 0;  // spin factors
    float                    shellRemovalTime = 0;                    // game time of removal
    int                      shellDuration    = 5;                    // s
    float                    startTime        = 0;                    // game time of creation

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    bool ReleaseDue() const;
    void Release();
    void RemoveBoth();

    Ref<Rigidbody> body_;
};
