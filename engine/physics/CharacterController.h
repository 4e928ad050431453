#pragma once
// CharacterController: an upright capsule moved by Move (sweep and slide against the world,
// climbing steps up to stepOffset and slopes up to slopeLimit) instead of by forces. It reports
// what it touches through OnControllerColliderHit on its object, during Move.

#include "engine/physics/Physics.h"

// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// The common bits as an int, for tests such as (flags & CollisionFlags::Below) != 0.
constexpr int operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<int>(a) & static_cast<int>(b);
}

class CharacterController;

class CharacterController : public Collider {
    COMPONENT(CharacterController, Collider)
  public:
    float   slopeLimit       = 45;      // degrees; steeper ground is a wall
    float   stepOffset       = 0.3f;    // m, highest step climbed
    float   skinWidth        = 0.08f;   // m, gap kept to surfaces
    float   minMoveDistance  = 0.001f;  // m, shorter moves are skipped
    Vector3 center           = {0, 0, 0};
    float   radius           = 0.5f;  // m
    float   height           = 2;     // m, end to end, caps included
    bool    detectCollisions = true;  // others collide with it and queries find it

    // Moves by `motion` (m, world space), sliding along what it hits. Gravity is not applied.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (m/s, world space, y ignored) for this frame with gravity; true if grounded.
    bool SimpleMove(Vector3 speed);

    bool           isGrounded() const { return (collisionFlags_ & CollisionFlags::Below) != 0; }
    Vector3        velocity() const { return velocity_; }  // m/s of the last Move
    CollisionFlags collisionFlags() const { return collisionFlags_; }

    Shape DescribeShape() const override;

  private:
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3        velocity_{0, 0, 0};
    float          fallSpeed_      = 0;  // m/s, SimpleMove's gravity
    bool           warnedInactive_ = false;
};

// What a Move touched, handed to OnControllerColliderHit of the controller's object.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider>            collider;
    Ref<Rigidbody>           rigidbody;  // the collider's attached body, if any
    Ref<GameObject>          gameObject;
    Ref<Transform>           transform;
    Vector3                  point{0, 0, 0};          // world contact point
    Vector3                  normal{0, 1, 0};         // surface normal at the point
    Vector3                  moveDirection{0, 0, 0};  // unit direction of the Move
    float                    moveLength = 0;          // m, length of the Move's motion
};
