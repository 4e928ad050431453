// Contacts of the last fixed step: touching pairs of colliders from Bullet's manifolds, their
// enter/stay/exit phases, and the callbacks on the objects of both sides.

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {

// The values index the callback name tables in DeliverTo, so the order here and there must agree.
enum Phase { kEnter, kStay, kExit };

// The key does not depend on argument order: ids 7 and 3 give 3 in the high half and 7 in the low
// half either way round. Casting to 32 bits first stops a negative id from spreading its sign into
// the other half.
std::uint64_t PairKey(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t(lo) << 32) | hi;
}

bool Mover(const Proxy& p) {
    return p.body != nullptr || p.character;
}
// Characters do not count here, though they do for Mover: a character against a static collider
// can make a trigger pair but not a collision pair.
bool Dynamic(const Proxy& p) {
    return p.body != nullptr && !p.body->kinematic;
}

// Velocity of a collider's material at a world point; before the step when `pre`.
Vector3 PointVelocity(const Proxy* p, Vector3 at, bool pre) {
    if (!p) return Vector3(0);
    if (p->character) return static_cast<const CharacterController*>(p->collider)->velocity();
    const Body* b = p->body;
    if (!b || !b->body) return Vector3(0);
    const Vector3 com = FromBt(b->body->getCenterOfMassPosition());
    // The solver has already changed the velocities when contacts are read, so a new contact uses
    // the ones saved before the step to show the impact. Kinematic bodies use their current
    // velocity in both cases.
    const Vector3 v = pre && !b->kinematic ? b->preVelocity : FromBt(b->body->getLinearVelocity());
    const Vector3 w = pre && !b->kinematic ? b->preAngular : FromBt(b->body->getAngularVelocity());
    // Spin adds to the velocity away from the centre of mass: an angular velocity of (0, 0, 2) at
    // an offset of (1, 0, 0) adds (0, 2, 0).
    return v + Vec3::Cross(w, at - com);
}

}  // namespace

// Finds or creates the pair and marks it touched. Side a has the lower id, so the sides stay put
// whichever way Bullet orders the bodies. The returned reference points into pairs_ and lasts only
// until the next pair is added.
ContactPair& PhysicsWorld::Touch(Proxy& p0, Proxy& p1, bool trigger) {
    const std::uint64_t key = PairKey(p0.id, p1.id);
    auto                it  = pairIndex_.find(key);
    if (it != pairIndex_.end()) {
        ContactPair& pair = pairs_[it->second];
        pair.touched      = true;
        return pair;
    }
    Proxy&      a = p0.id < p1.id ? p0 : p1;
    Proxy&      b = p0.id < p1.id ? p1 : p0;
    ContactPair pair;
    pair.key     = key;
    pair.a       = a.hold;
    pair.b       = b.hold;
    // The bodies are captured at the first touch, so the exit can name them even after the
    // collider has left its body.
    pair.bodyA   = a.body ? a.body->hold : Ref<Rigidbody>();
    pair.bodyB   = b.body ? b.body->hold : Ref<Rigidbody>();
    pair.pa      = &a;
    pair.pb      = &b;
    pair.trigger = trigger;
    pair.touched = true;
    pair.entered = true;
    ++a.pairCount;
    ++b.pairCount;
    // The index is stored before the push, when size() is still the place the pair will get.
    pairIndex_.emplace(key, pairs_.size());
    pairs_.push_back(std::move(pair));
    return pairs_.back();
}

void PhysicsWorld::ProcessContacts() {
    for (auto& pr : pairs_) {
        // A pair still untouched after the manifolds are read has ended, which DeliverContacts
        // reports as an exit.
        pr.touched = false;
        pr.entered = false;
        pr.points.clear();
        pr.impulse = Vector3(0);
    }
    const int n = dispatcher_->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* mf    = dispatcher_->getManifoldByIndexInternal(m);
        const int                   count = mf->getNumContacts();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = mf->getContactPoint(k);
            // Resolved for each point, not for each manifold, because a body's compound can bring
            // several colliders into one manifold.
            Proxy*                 p0 = Resolve(mf->getBody0(), pt.m_index0);
            Proxy*                 p1 = Resolve(mf->getBody1(), pt.m_index1);
            if (!p0 || !p1 || p0 == p1) continue;
            const bool  trigger = p0->trigger || p1->trigger;
            const float d       = pt.getDistance();
            // Triggers need real overlap, while solid colliders count as touching across a gap of
            // up to kContactOffset.
            if (d > (trigger ? 0.0f : kContactOffset)) continue;
            if (trigger ? !(Mover(*p0) || Mover(*p1)) : !(Dynamic(*p0) || Dynamic(*p1))) continue;
            ContactPair& pair = Touch(*p0, *p1, trigger);
            if (trigger) continue;
            const Vector3 toward0 = FromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
            ContactPoint  cp;
            cp.point         = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // The stored normal points toward side a. When Bullet's body 0 is side b it has to be
            // turned round, and the impulse summed below takes its direction from it.
            cp.normal        = pair.pa == p0 ? toward0 : -toward0;
            cp.separation    = d;
            cp.thisCollider  = pair.a;
            cp.otherCollider = pair.b;
            pair.impulse += cp.normal * pt.getAppliedImpulse();
            pair.points.push_back(std::move(cp));
        }
    }
    for (auto& pr : pairs_) {
        if (!pr.touched || pr.trigger || pr.points.empty()) continue;
        const Vector3 at = pr.points[0].point;
        // This is the velocity of b as seen from a, taken at the first contact point. An untouched
        // pair skips this and keeps the value of its last touching step.
        pr.relativeVelocity =
            PointVelocity(pr.pb, at, pr.entered) - PointVelocity(pr.pa, at, pr.entered);
    }
}

void PhysicsWorld::DeliverContacts() {
    ++deferExits_;
    // Callbacks may end pairs while this runs. With exits deferred they are only marked dead, not
    // erased, so the index and the reference stay valid, and the dead check skips a pair whose
    // exit is already queued.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const ContactPair& pr = pairs_[i];
        if (pr.dead) continue;
        Deliver(pr, !pr.touched ? kExit : pr.entered ? kEnter : kStay);
    }
    CompactPairs(true);
    --deferExits_;
    FlushExits();
}

void PhysicsWorld::EndPairsOf(Proxy& p) {
    // Most colliders that leave touch nothing: no walk over the pairs for them.
    for (size_t i = 0; i < pairs_.size() && p.pairCount > 0; ++i) {
        ContactPair& pr = pairs_[i];
        if (pr.dead || (pr.pa != &p && pr.pb != &p)) continue;
        // Marked instead of erased, because a delivery loop may be standing on this pair. Both
        // sides' counts drop now, so CompactPairs must not lower them again for a dead pair.
        pr.dead = true;
        --pr.pa->pairCount;
        --pr.pb->pairCount;
        ContactPair exit = pr;
        // The proxy may be freed before the exit is delivered, so the copy lets go of the raw
        // pointers and relies on its references to the colliders and bodies.
        exit.pa = exit.pb = nullptr;
        exit.points.clear();
        pendingExits_.push_back(std::move(exit));
    }
}

// The index keeps its entries across steps (a pair that stays touching costs no allocation): only
// the keys of dropped pairs go, and the places of the rest are rewritten after a drop.
void PhysicsWorld::CompactPairs(bool dropUntouched) {
    bool dropped = false;
    std::erase_if(pairs_, [&](const ContactPair& pr) {
        if (!pr.dead) {
            // With dropUntouched false only dead pairs go. Otherwise pairs that were not touched
            // go too, and their counts are lowered here as nobody has done it yet.
            if (!dropUntouched || pr.touched) return false;
            --pr.pa->pairCount;
            --pr.pb->pairCount;
        }
        pairIndex_.erase(pr.key);
        dropped = true;
        return true;
    });
    if (!dropped) return;
    // Erasing shifts the later pairs down: if the second of three goes, the third moves from place
    // 2 to place 1.
    for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[pairs_[i].key] = i;
}

void PhysicsWorld::FlushExits() {
    if (deferExits_ > 0) return;
    if (pendingExits_.empty()) return;
    CompactPairs(false);
    // A callback may remove more colliders and queue further exits. Each round takes the queue as
    // a batch, so nothing is appended to the vector being walked, and the raised counter prevents
    // recursion. The round limit ends a chain that keeps feeding itself.
    for (int round = 0; round < 16 && !pendingExits_.empty(); ++round) {
        std::vector<ContactPair> batch;
        batch.swap(pendingExits_);
        ++deferExits_;
        for (const ContactPair& pr : batch) Deliver(pr, kExit);
        --deferExits_;
        CompactPairs(false);
    }
    if (!pendingExits_.empty()) {
        Log::Warning("Physics: contact exits kept causing more exits; {} dropped",
                     pendingExits_.size());
        pendingExits_.clear();
    }
}

void PhysicsWorld::Deliver(const ContactPair& pair, int phase) {
    DeliverSide(pair, true, phase);
    DeliverSide(pair, false, phase);
}

void PhysicsWorld::DeliverSide(const ContactPair& pair, bool sideA, int phase) {
    const Ref<Collider>&  self      = sideA ? pair.a : pair.b;
    const Ref<Collider>&  other     = sideA ? pair.b : pair.a;
    const Ref<Rigidbody>& selfBody  = sideA ? pair.bodyA : pair.bodyB;
    const Ref<Rigidbody>& otherBody = sideA ? pair.bodyB : pair.bodyA;
    if (!self) return;
    GameObject& go     = self->Owner();
    GameObject* bodyGo = selfBody ? &selfBody->Owner() : nullptr;
    // A collider on a child object reports to its own object and to the body's object. When both
    // are the same, it is told once.
    if (bodyGo == &go) bodyGo = nullptr;

    // Each nesting depth has its own buffers, so a delivery started inside a callback does not
    // overwrite the outer one. They are held by pointer, so growing scratch_ does not move them.
    if (static_cast<size_t>(depth_) >= scratch_.size())
        scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[static_cast<size_t>(depth_)];
    ++depth_;
    Collision* collision = nullptr;
    if (!pair.trigger) {
        Collision& c       = s.collision;
        c.collider         = other;
        c.rigidbody        = otherBody;
        c.gameObject       = other ? other->gameObject() : Ref<GameObject>();
        c.transform        = other ? other->transform() : Ref<Transform>();
        // Vectors are stored from side a's point of view, so side b gets them negated. The contact
        // copies below are turned the same way, normals and colliders alike.
        c.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
        c.impulse          = sideA ? pair.impulse : -pair.impulse;
        c.contacts.clear();
        if (phase != kExit) {
            for (const ContactPoint& p : pair.points) {
                c.contacts.push_back(p);
                if (sideA) continue;
                ContactPoint& q = c.contacts.back();
                q.normal        = -q.normal;
                std::swap(q.thisCollider, q.otherCollider);
            }
        }
        collision = &c;
    }
    DeliverTo(go, other, collision, phase);
    if (bodyGo) DeliverTo(*bodyGo, other, collision, phase);
    if (collision) {
        // The buffer outlives the call, so its references are released here; otherwise it would
        // keep destroyed objects in memory.
        collision->contacts.clear();
        collision->collider   = nullptr;
        collision->rigidbody  = nullptr;
        collision->gameObject = nullptr;
        collision->transform  = nullptr;
    }
    --depth_;
}

void PhysicsWorld::DeliverTo(GameObject& go, const Ref<Collider>& other, const Collision* collision,
                             int phase) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    // DeliverSide has already raised depth_, so its own buffer is one below.
    auto& comps = scratch_[static_cast<size_t>(depth_ - 1)]->components;
    // Iterates over a copy, because a callback may add or remove components. The object's state is
    // tested again before each one, since the previous callback may have destroyed or deactivated
    // it.
    comps.assign(go.Components().begin(), go.Components().end());
    static constexpr const char* kTrigger[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static constexpr const char* kCollision[] = {"OnCollisionEnter", "OnCollisionStay",
                                                 "OnCollisionExit"};
    for (const Ref<Component>& c : comps) {
        if (go.IsDestroyed() || !go.activeInHierarchy()) break;
        if (!c) continue;
        Component& comp = *c;
        if (collision) {
            detail::Guarded(comp, kCollision[phase], [&] {
                if (phase == kEnter)
                    comp.OnCollisionEnter(*collision);
                else if (phase == kStay)
                    comp.OnCollisionStay(*collision);
                else
                    comp.OnCollisionExit(*collision);
            });
        } else {
            detail::Guarded(comp, kTrigger[phase], [&] {
                if (phase == kEnter)
                    comp.OnTriggerEnter(other);
                else if (phase == kStay)
                    comp.OnTriggerStay(other);
                else
                    comp.OnTriggerExit(other);
            });
        }
    }
    comps.clear();
}

}  // namespace engine::physics

ContactPoint Collision::GetContact(int index) const {
    // An index out of range, which includes any index on an exit, logs an error and yields a
    // default contact.
    if (index < 0 || index >= contactCount()) {
        Log::Error("Collision.GetContact: index {} is out of range (0..{})", index,
                   contactCount() - 1);
        return {};
    }
    return contacts[static_cast<size_t>(index)];
}
