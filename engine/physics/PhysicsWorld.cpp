/*
 * Runs the Bullet world behind the physics facade: creation and teardown, the way back from Bullet
 * objects to colliders, pair filtering and the sync of transforms. A collider's Proxy can have its
 * own Bullet object or be a member of a Body, and the user index and pointer on a Bullet object
 * lead back to either. Filtering has two stages: PairWanted judges whole objects, then
 * ChildPairWanted judges child shapes of compounds. Engine hooks drive the sync, the fixed step
 * and contact handling, and destroy the world on reset.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics {

namespace {

// Bullet asks this when a new overlapping pair is about to be cached, not on later steps, so a
// change of rules needs RefilterAll to reach existing pairs.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return world->PairWanted(static_cast<const btCollisionObject*>(a->m_clientObject),
                                 static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Bullet's child-pair callback is a plain function pointer with no user data, so it finds the
// world here.
PhysicsWorld* g_world = nullptr;

// Child shapes of compounds meet only when their colliders' layers collide.
bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    if (!g_world) return true;
    auto* pa = static_cast<const Proxy*>(a->getUserPointer());
    auto* pb = static_cast<const Proxy*>(b->getUserPointer());
    if (!pa || !pb) return true;
    return g_world->ChildPairWanted(pa, pb);
}

// Materials of the two colliders combine by their average.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    const Proxy* a = PhysicsWorld::ResolveWrap(w0);
    const Proxy* b = PhysicsWorld::ResolveWrap(w1);
    if (!a || !b) return true;
    // Replaces the values Bullet combined: friction 0.6 against 0.2 gives 0.4.
    cp.m_combinedFriction    = 0.5f * (a->collider->friction + b->collider->friction);
    cp.m_combinedRestitution = 0.5f * (a->collider->bounciness + b->collider->bounciness);
    return true;
}

// Bullet's world finds a body to remove by searching its list of moving bodies, which makes
// tearing down a scene of many bodies quadratic. This one keeps each body's place in that list
// (in the body's third user index) and removes it in constant time; a body whose place is not
// known (or has moved) falls back to the search.
class IndexedDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        NotePlace(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        NotePlace(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        auto&     moving = m_nonStaticRigidBodies;
        const int i      = body->getUserIndex3();
        if (i < 0 || i >= moving.size() || moving[i] != body) {
            btDiscreteDynamicsWorld::removeRigidBody(body);
            return;
        }
        // The last body fills the gap: removing B from [A, B, C, D] leaves [A, D, C], with D's
        // place now 1. If the body is itself last, the line below writes i back into it, so its
        // own reset to -1 must come after.
        moving[i] = moving[moving.size() - 1];
        moving[i]->setUserIndex3(i);
        moving.pop_back();
        body->setUserIndex3(-1);
        // The qualified call matters: btDiscreteDynamicsWorld's override would send a rigid body
        // back to removeRigidBody.
        btCollisionWorld::removeCollisionObject(body);
    }

  private:
    // Must run right after the add. Bullet appends a non-static body to the end of the list; a
    // static one is not listed and gets -1, which sends its removal to the base class.
    void NotePlace(btRigidBody* body) {
        const int n = m_nonStaticRigidBodies.size();
        body->setUserIndex3(n > 0 && m_nonStaticRigidBodies[n - 1] == body ? n - 1 : -1);
    }
};

}  // namespace

// --- Lifetime ------------------------------------------------------------------------------

struct WorldHolder {
    // A function-local slot is ready for start-up code in other files, and lets Exists look
    // without creating a world.
    static std::unique_ptr<PhysicsWorld>& Slot() {
        static std::unique_ptr<PhysicsWorld> w;
        return w;
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    auto& slot = WorldHolder::Slot();
    if (!slot) slot.reset(new PhysicsWorld());
    return *slot;
}

bool PhysicsWorld::Exists() {
    return WorldHolder::Slot() != nullptr;
}

PhysicsWorld::PhysicsWorld() {
    // With all bits set, every pair of layers collides at first.
    for (auto& m : collideMask) m = ~0u;
    // Bullet keeps raw pointers to these parts, so they must outlive world_.
    config_       = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_   = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_   = std::make_unique<btDbvtBroadphase>();
    solver_       = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_        = std::make_unique<IndexedDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                    solver_.get(), config_.get());
    auto filter   = std::make_unique<PairFilter>();
    filter->world = this;
    filter_       = std::move(filter);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity));
    // Bullet then skips inactive objects when it refreshes bounds, so moving one needs an explicit
    // bounds update.
    world_->setForceUpdateAllAabbs(false);
    g_world                         = this;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gContactAddedCallback           = &ContactAdded;
}

PhysicsWorld::~PhysicsWorld() {
    CompactBodies();
    // The components can outlive the world, so their slots are cleared to leave no dangling
    // pointers.
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->slot_.body = nullptr;
    }
    for (auto& p : proxies_) {
        if (p->inWorld) world_->removeCollisionObject(p->object.get());
        p->collider->slot_.proxy = nullptr;
    }
    if (g_world == this) {
        g_world                         = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gContactAddedCallback           = nullptr;
    }
}

// --- Resolving Bullet objects to colliders -------------------------------------------------

Proxy* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kProxyObject) return static_cast<Proxy*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<Body*>(obj->getUserPointer());
    if (obj->getCollisionShape() != b->compound.get())  // a lone shape of its own
        return b->members.size() == 1 ? b->members[0] : nullptr;
    // Without a valid child index, a compound can be resolved only when it has a single member.
    if (childIndex < 0 || childIndex >= b->compound->getNumChildShapes()) {
        return b->members.size() == 1 ? b->members[0] : nullptr;
    }
    return static_cast<Proxy*>(b->compound->getChildShape(childIndex)->getUserPointer());
}

Proxy* PhysicsWorld::ResolveWrap(const btCollisionObjectWrapper* wrap) {
    if (!wrap) return nullptr;
    // The wrapper may hold a child shape, whose own pointer names the exact collider, so it is
    // tried before the object.
    if (auto* p = static_cast<Proxy*>(wrap->getCollisionShape()->getUserPointer())) return p;
    const btCollisionObject* obj = wrap->getCollisionObject();
    if (obj->getUserIndex() == kProxyObject) return static_cast<Proxy*>(obj->getUserPointer());
    return nullptr;
}

// --- Filtering -----------------------------------------------------------------------------

namespace {
// One side of a pair, reduced to what the filter needs: its layer bits, the layers it accepts, and
// whether it is simulated, can move or is a trigger.
struct Side {
    std::uint32_t layers  = 0;
    std::uint32_t collide = 0;
    bool          dynamic = false;
    bool          mover   = false;
    bool          trigger = false;
    const Body*   body    = nullptr;
    const Proxy*  proxy   = nullptr;
};
}  // namespace

bool PhysicsWorld::PairWanted(const btCollisionObject* a, const btCollisionObject* b) const {
    auto side = [this](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kProxyObject) {
            auto* p   = static_cast<const Proxy*>(o->getUserPointer());
            int   l   = p->go->layer & 31;
            s.layers  = 1u << l;
            s.collide = collideMask[l];
            s.mover   = p->body != nullptr || p->character;
            s.trigger = p->trigger;
            s.body    = p->body;
            s.proxy   = p;
        } else if (o->getUserIndex() == kBodyObject) {
            auto* bd  = static_cast<const Body*>(o->getUserPointer());
            s.layers  = bd->layerUnion;
            s.collide = bd->collideUnion;
            s.dynamic = !bd->kinematic;
            s.mover   = true;
            s.body    = bd;
            if (bd->members.size() == 1) s.proxy = bd->members[0];  // else per child shape
        }
        return s;
    };
    const Side sa = side(a), sb = side(b);
    // A collider with its own object does not meet the body it belongs to.
    if (sa.body && sa.body == sb.body) return false;
    if (!(sa.collide & sb.layers)) return false;
    // When neither side is dynamic, the pair needs a trigger and something that moves: a trigger
    // and a character pass, two kinematic bodies do not.
    if (!(sa.dynamic || sb.dynamic || ((sa.trigger || sb.trigger) && (sa.mover || sb.mover))))
        return false;
    if (sa.proxy && sb.proxy && Ignored(sa.proxy->id, sb.proxy->id)) return false;
    return true;
}

bool PhysicsWorld::ChildPairWanted(const Proxy* a, const Proxy* b) const {
    if (!Collides(a->go->layer, b->go->layer)) return false;
    return !Ignored(a->id, b->id);
}

bool PhysicsWorld::Ignored(int idA, int idB) const {
    if (ignoredPairs.empty()) return false;
    const auto lo = static_cast<std::uint32_t>(std::min(idA, idB));
    const auto hi = static_cast<std::uint32_t>(std::max(idA, idB));
    return ignoredPairs.count((std::uint64_t(lo) << 32) | hi) != 0;
}

void PhysicsWorld::RefilterAll() {
    FlushDirty();
    CompactBodies();
    for (auto& b : bodies_) {
        // A body with members on layers 3 and 8 accepts collideMask[3] | collideMask[8]. This is
        // rebuilt before the body goes back in, because PairWanted reads it for the new pairs.
        b->collideUnion = 0;
        for (int l = 0; l < 32; ++l)
            if (b->layerUnion >> l & 1u) b->collideUnion |= collideMask[l];
        if (b->inWorld) {
            // Taking the body out and putting it back makes Bullet drop its cached pairs and ask
            // the filter again.
            RemoveBodyFromWorld(*b);
            AddBodyToWorld(*b);
        }
    }
    for (auto& p : proxies_) {
        if (!p->inWorld) continue;
        RemoveOwnObject(*p);
        AddOwnObject(*p);
    }
}

// --- Sync ---------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    // A count rather than a flag lets deferrals nest; FlushExits comes last, after the count has
    // gone back down.
    ++deferExits_;
    recheck_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) SyncProxyShape(*proxies_[i]);
    // Members of a body are skipped here; SyncBody runs for the bodies below, once the changes
    // from these passes are flushed.
    for (size_t i = 0; i < proxies_.size(); ++i) {
        if (!proxies_[i]->member) SyncProxyPose(*proxies_[i]);
    }
    FlushDirty();
    CompactBodies();
    for (auto& b : bodies_) SyncBody(*b);
    FlushDirty();
    --deferExits_;
    FlushExits();
}

// --- Hooks ---------------------------------------------------------------------------------

namespace {

const bool g_hooked = [] {
    // Testing Exists first keeps the hook from creating a world that nothing has asked for.
    EngineHooks::input().Add([] {
        if (PhysicsWorld::Exists()) PhysicsWorld::Get().Sync();
    });
    EngineHooks::physicsStep().Add([] {
        if (!PhysicsWorld::Exists()) return;
        PhysicsWorld& w = PhysicsWorld::Get();
        // Sync comes before Step so that the simulation starts from the current transforms.
        w.Sync();
        w.Step(Time::fixedDeltaTime());
    });
    EngineHooks::contacts().Add([] {
        if (!PhysicsWorld::Exists()) return;
        PhysicsWorld& w = PhysicsWorld::Get();
        w.ProcessContacts();
        w.DeliverContacts();
    });
    // The next Get builds a new world, so gravity, the layer matrix and the ignored pairs start
    // over.
    EngineHooks::reset().Add([] { WorldHolder::Slot().reset(); });
    return true;
}();

}  // namespace

}  // namespace engine::physics
