/*
 * Moves a character capsule through the physics world by sweeps instead of forces. Move frees the
 * capsule from overlaps, lets Mover::Run try the motion with a step up, and runs it again from the
 * same place without the step if the landing is unsuitable. Only then is the character placed, its
 * velocity and collision flags stored, and each recorded hit sent to the components of its object.
 * SimpleMove adds gravity on top of Move and relies on the flags the last Move left.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using engine::physics::PhysicsWorld;
using engine::physics::Proxy;
using engine::physics::ToBt;

namespace {

// Bounds the work in corners; motion still left after the last pass is dropped.
constexpr int kSlideIterations = 4;

struct Hit {
    Ref<Collider> collider;
    Vector3       point;
    Vector3       normal;
};

// One Move: sweeps of the controller's capsule through the world, in the order up (step and
// rise), sideways (slide), down (step back and fall).
struct Mover {
    PhysicsWorld&        world;
    CharacterController& cc;
    Proxy&               proxy;
    Vector3              offset;  // capsule centre from the transform position
    int                  mask;
    float                gap;  // kept to surfaces, m
    float                walkableY;
    std::vector<Hit>&    hits;

    // The sweep uses no rotation, so the capsule stays upright however the object is turned; only
    // its offset follows the object's rotation. The cast requires the proxy's shape to be convex,
    // as the capsule from DescribeShape is.
    bool Sweep(Vector3 pos, Vector3 dir, float distance, RaycastHit& hit) {
        return world.Sweep(static_cast<const btConvexShape&>(*proxy.shape),
                           ToBt(pos + offset, Quat::identity()), dir, distance, mask, false, &hit,
                           proxy.object.get(), false, proxy.body);
    }
    void Record(const RaycastHit& h) { hits.push_back({h.collider, h.point, h.normal}); }

    // Is the surface straight below the capsule's axis too steep to stand on? (An edge touched by
    // the rounded bottom is not.)
    bool SteepBelow(Vector3 pos) {
        RaycastHit hit;
        if (!world.RaycastFirst(pos + offset, Vec3::down, cc.height, mask, false, &hit, proxy.body))
            return false;
        return hit.normal.y < walkableY;
    }

    // Pushes out of overlaps at most four times, as leaving one body can lead into another. Each
    // push goes half a gap further than needed, and one shorter than 0.00001 m (1e-10 squared)
    // ends the loop.
    Vector3 Depenetrate(Vector3 pos) {
        for (int i = 0; i < 4; ++i) {
            const Vector3 push = world.Penetration(proxy, ToBt(pos + offset, Quat::identity()));
            if (Vec3::SqrMagnitude(push) < 1e-10f) break;
            pos += push + Vec3::Normalize(push) * (gap * 0.5f);
        }
        return pos;
    }

    // Advances pos in place. The ground outputs are written only when the last sweep finds ground,
    // so the caller must preset them.
    CollisionFlags Run(Vector3& pos, Vector3 motion, bool wasGrounded, bool allowStep,
                       Vector3& groundNormal, Vector3& groundPoint, bool& usedStep) {
        CollisionFlags flags = CollisionFlags::None;
        const Vector3  horizontal(motion.x, 0, motion.z);
        const float    rise = std::max(0.0f, motion.y), fall = std::max(0.0f, -motion.y);
        const bool     moving = Vec3::SqrMagnitude(horizontal) > 1e-10f;
        // A step needs ground before the move and some sideways motion. With stepOffset 0.3 and
        // motion (0.1, -0.05, 0) the capsule lifts 0.3, goes sideways, then drops 0.35.
        const float step = allowStep && wasGrounded && moving ? std::max(0.0f, cc.stepOffset) : 0;
        RaycastHit  hit;

        // Up: the step height first, then the rise of the motion.
        float up = 0;
        if (step + rise > 0) {
            if (Sweep(pos, Vec3::up, step + rise + gap, hit)) {
                up = std::max(0.0f, hit.distance - gap);
                // A ceiling that only shortens the step lift is not reported; the motion itself
                // must rise.
                if (up < step + rise && rise > 0) {
                    flags |= CollisionFlags::Above;
                    Record(hit);
                }
                up = std::min(up, step + rise);
            } else {
                up = step + rise;
            }
            pos.y += up;
        }
        // The lift counts as step first, and only that share is taken back later: with step 0.3,
        // rise 0.1 and up 0.35, 0.3 is undone and 0.05 of rise stays.
        const float stepped = std::min(step, up);
        usedStep            = stepped > 0;

        // Sideways: slide along what is hit; walls (too steep) keep the motion level.
        Vector3 rest = horizontal;
        for (int i = 0; i < kSlideIterations && Vec3::SqrMagnitude(rest) > 1e-10f; ++i) {
            const float   len = Vec3::Magnitude(rest);
            const Vector3 dir = rest / len;
            if (!Sweep(pos, dir, len + gap, hit)) {
                pos += rest;
                break;
            }
            // A surface already nearer than the gap gives 0 here, not a move backwards.
            const float advance = std::clamp(hit.distance - gap, 0.0f, len);
            pos += dir * advance;
            Record(hit);
            Vector3 n = hit.normal;
            // Flattening the normal keeps a steep face from turning sideways motion into a climb.
            // A walkable slope keeps its tilt: motion (1, 0, 0) against normal (-0.5, 0.866, 0)
            // leaves about (0.75, 0.433, 0), which goes uphill.
            if (n.y < walkableY) {
                flags |= CollisionFlags::Sides;
                n.y = 0;
                n   = Vec3::Normalize(n);
                if (Vec3::SqrMagnitude(n) == 0) break;
            }
            rest = dir * (len - advance);
            rest -= n * Vec3::Dot(rest, n);
            // Stops once the slide no longer makes headway in the wanted direction, which prevents
            // jitter in a corner.
            if (Vec3::Dot(rest, horizontal) <= 0) break;
        }

        // Down: back by the step, then the fall; ground within the gap counts as touched.
        const float drop = stepped + fall;
        // Looks two gaps beyond the drop and may move one gap beyond it, so the capsule settles at
        // the gap: with gap 0.01, no drop and ground at 0.018 it sinks 0.008.
        if (Sweep(pos, Vec3::down, drop + 2 * gap, hit)) {
            pos.y -= std::clamp(hit.distance - gap, 0.0f, drop + gap);
            // Any surface facing even slightly up counts as Below, however steep; walkableY is not
            // consulted here.
            if (hit.normal.y > 1e-3f) {
                flags |= CollisionFlags::Below;
                groundNormal = hit.normal;
                groundPoint  = hit.point;
            } else {
                flags |= CollisionFlags::Sides;
            }
            Record(hit);
        } else {
            pos.y -= drop;
        }
        return flags;
    }
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    Proxy* proxy = this->proxy();
    if (!proxy || !proxy->shape) {
        // Logged once per controller, as a script may call Move every frame.
        if (!warnedInactive_)
            Log::Warning(
                "CharacterController.Move on '{}': the controller is not enabled on an "
                "active object; not moved",
                IsDestroyed() ? std::string("(destroyed)") : Owner().name);
        warnedInactive_ = true;
        return CollisionFlags::None;
    }
    // A NaN or infinity would otherwise spread into the position; the flags of the last move are
    // kept.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Warning("CharacterController.Move on '{}': motion is not finite; not moved",
                     Owner().name);
        return collisionFlags_;
    }
    const float dt = Time::deltaTime();
    // Too short a move clears the velocity but keeps the old flags, so contact with the ground is
    // not forgotten. With minMoveDistance 0 even a zero motion runs the sweeps.
    if (Vec3::Magnitude(motion) < minMoveDistance) {
        velocity_ = Vector3(0);
        return collisionFlags_;
    }
    PhysicsWorld&    world = PhysicsWorld::Get();
    Transform&       t     = Owner().GetTransform();
    const Vector3    start = t.position();
    std::vector<Hit> hits;
    // The mask index is held to 0..31, and the gap to 1..10 mm whatever skinWidth says. A
    // slopeLimit of 45 gives walkableY of about 0.707, less a small margin for slopes right at the
    // limit.
    Mover            mover{world,
                *this,
                *proxy,
                Quat::Rotate(t.rotation(), center),
                static_cast<int>(world.collideMask[Owner().layer & 31]),
                std::clamp(skinWidth, 0.001f, 0.01f),
                std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f,
                hits};

    // Read before collisionFlags_ is replaced below, since it decides whether this move may step.
    const bool     wasGrounded = isGrounded();
    Vector3        from        = mover.Depenetrate(start);
    Vector3        pos         = from;
    Vector3        ground(0, 1, 0), groundPoint(0);
    bool           stepped = false;
    CollisionFlags flags = mover.Run(pos, motion, wasGrounded, true, ground, groundPoint, stepped);
    // A step is not taken when it lands on something higher than stepOffset above the feet, or
    // on ground too steep to stand on.
    const float bottom = from.y + mover.offset.y - 0.5f * std::max(height, 2 * radius);
    if (stepped && (flags & CollisionFlags::Below) &&
        (groundPoint.y > bottom + stepOffset + mover.gap ||
         (ground.y < mover.walkableY && pos.y > from.y + 1e-4f && mover.SteepBelow(pos)))) {
        // The hits of the rejected attempt must go, or components would hear of surfaces the final
        // path never met.
        hits.clear();
        pos    = from;
        ground = Vector3(0, 1, 0);
        flags  = mover.Run(pos, motion, wasGrounded, false, ground, groundPoint, stepped);
    }
    world.PlaceCharacter(*this, pos);
    // Measured from the position before Depenetrate, so being pushed out of an overlap counts as
    // velocity too: 0.1 m in 0.02 s is 5 m/s.
    velocity_       = dt > 0 ? (t.position() - start) / dt : Vector3(0);
    collisionFlags_ = flags;

    // Hits go to the controller's object once the move is done.
    if (!hits.empty()) {
        ControllerColliderHit info;
        info.controller                = Ref<CharacterController>(this);
        info.moveDirection             = Vec3::Normalize(motion);
        info.moveLength                = Vec3::Magnitude(motion);
        GameObject&                 go = Owner();
        // A copy, because a callback may add or remove components while the loop runs.
        std::vector<Ref<Component>> comps(go.Components().begin(), go.Components().end());
        for (const Hit& h : hits) {
            if (!h.collider) continue;
            info.collider   = h.collider;
            info.rigidbody  = h.collider->attachedRigidbody();
            info.gameObject = h.collider->gameObject();
            info.transform  = h.collider->transform();
            info.point      = h.point;
            info.normal     = h.normal;
            for (const Ref<Component>& c : comps) {
                // Tested again before each call, as an earlier callback may have destroyed or
                // deactivated the object.
                if (!c || go.IsDestroyed() || !go.activeInHierarchy()) continue;
                engine::detail::Guarded(*c, "OnControllerColliderHit",
                                        [&] { c->OnControllerColliderHit(info); });
            }
        }
    }
    return flags;
}

// Takes metres per second and ignores speed.y, since the fall is tracked in fallSpeed_. On the
// ground that restarts at one frame of gravity, which still presses the capsule down: at -9.81 and
// 0.02 s it is -0.196 m/s, about 4 mm.
bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if ((collisionFlags_ & CollisionFlags::Above) && fallSpeed_ > 0) fallSpeed_ = 0;
    return isGrounded();
}

Collider::Shape CharacterController::DescribeShape() const {
    Shape s;
    s.kind      = Shape::Capsule;
    s.center    = center;
    s.radius    = radius;
    // Height cannot go below both caps: height 0.5 with radius 0.4 becomes 0.8, a sphere.
    s.height    = std::max(height, 2 * radius);
    s.direction = 1;
    return s;
}

// Registers the settings only; velocity, fall speed and collision flags are state that moves
// rebuild.
REGISTER_COMPONENT(CharacterController) {
    type.Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("detectCollisions", &CharacterController::detectCollisions);
}
