#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other collider of a touching pair, seen from the
// receiving object's side, with the contact points of this fixed step.

#include <vector>

#include "engine/physics/Collider.h"

struct ContactPoint {
    Vector3       point{0, 0, 0};   // world position
    Vector3       normal{0, 1, 0};  // unit, from the other collider toward this one
    float         separation = 0;   // m, negative when penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider>   collider;    // the other collider
    Ref<Rigidbody>  rigidbody;   // the other collider's body, if any
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Transform>  transform;
    // m/s, velocity of the other side minus this side's at the contact, taken before the step
    // resolved it (so an impact reads the closing speed).
    Vector3                   relativeVelocity{0, 0, 0};
    Vector3                   impulse{0, 0, 0};  // N·s, total impulse of this step on this side
    std::vector<ContactPoint> contacts;          // empty for OnCollisionExit

    int          contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const;  // out of range: logged, a default point
};
