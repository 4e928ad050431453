#pragma once
// CharacterMotor: walks, jumps and falls a CharacterController from input set each frame by the
// player's controls (direction, jump, speed factor). Speeds depend on the direction of travel in
// the object's frame (forward, sideways, backwards); velocity eases toward the wanted one.

#include "engine/physics/CharacterController.h"

class CharacterMotor : public Behaviour {
    COMPONENT(CharacterMotor, Behaviour)
  public:
    // --- Input, set by the controlling script every frame
    bool    canControl         = true;       // false: input is ignored, gravity still acts
    Vector3 inputMoveDirection = {0, 0, 0};  // world space, length up to 1
    bool    inputJump          = false;      // held; one jump per press
    float   speedFactor        = 1;          // multiplies the speeds (a boost)

    // --- Movement settings
    float maxForwardSpeed       = 6;   // m/s
    float maxSidewaysSpeed      = 5;   // m/s
    float maxBackwardsSpeed     = 4;   // m/s
    float maxGroundAcceleration = 30;  // m/s²
    float maxAirAcceleration    = 20;  // m/s²
    float gravity               = 10;  // m/s², downward
    float maxFallSpeed          = 20;  // m/s
    bool  jumpEnabled           = true;
    float jumpHeight            = 1;  // m above the take-off

    // --- State
    bool                     grounded       = false;
    bool                     jumping        = false;
    Vector3                  velocity       = {0, 0, 0};  // m/s, world
    CollisionFlags           collisionFlags = CollisionFlags::None;
    Ref<CharacterController> controller;  // the object's controller, found at Awake

    bool IsGrounded() const { return grounded; }
    bool IsJumping() const { return jumping; }
    // Replaces the velocity (a push); the character leaves the ground if it points up.
    void SetVelocity(Vector3 v);

  protected:
    void Awake() override;
    void Update() override;

  private:
    Vector3 WantedHorizontalVelocity() const;
    void    Steer(float dt);
    void    ApplyGravityAndJump(float dt);
    void    MoveController(float dt);

    bool  jumpLatch_ = false;  // the jump input has not been released since the last jump
    float climb_     = 0;      // m/s, vertical speed of this frame's move
};
