/*
 * Forwards the static physics calls to the single PhysicsWorld and applies the physics settings of
 * each loaded scene. Queries reduce their trigger option to a bool, build a temporary Bullet shape
 * when they need volume, and hand both to the world's ray, sweep or overlap routine. Collision
 * rules live in the world as per-layer masks and a set of ignored pairs, and a real change to
 * either makes the world filter its pairs again. Scene settings go through the same public setters
 * that code uses.
 */
#include "engine/physics/Physics.h"

#include <nlohmann/json.hpp>

#include "engine/base/JsonChecks.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

using engine::physics::PhysicsWorld;
using engine::physics::ToBt;

namespace {

PhysicsWorld& W() {
    return PhysicsWorld::Get();
}

// Ignore falls through to false. The global switch is read at query time, so changing it affects
// the next UseGlobal query.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && W().queriesHitTriggers);
}

// Callers stop when this returns false, which keeps the layer fit for use as a shift count and as
// an index into collideMask.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Warning("Physics.{}: layer {} is out of range (0..31); ignored", what, layer);
    return false;
}

// The capsule between two sphere centres: its shape and pose (Bullet capsules lie along Y).
struct CapsuleProbe {
    btCapsuleShape shape;
    btTransform    pose;
    // Bullet's capsule height is the distance between the sphere centres, without the caps.
    // Centres (0,0,0) and (0,2,0) with radius 0.5 give height 2, full length 3 and a pose centred
    // on (0,1,0). A zero or negative radius is raised to 0.0001.
    CapsuleProbe(Vector3 p0, Vector3 p1, float radius)
        : shape(std::max(radius, 1e-4f), Vec3::Distance(p0, p1)) {
        const Vector3    axis = p1 - p0;
        // Centres closer than about 1e-6 m give no usable axis, so the rotation stays identity and
        // the capsule is in effect a sphere.
        const Quaternion rot  = Vec3::SqrMagnitude(axis) > 1e-12f
                                    ? Quat::FromToRotation(Vec3::up, axis)
                                    : Quat::identity();
        pose                  = ToBt((p0 + p1) * 0.5f, rot);
    }
};

// A number written as 8.0 is a float in JSON and is refused. The range is tested on long long,
// before the value is narrowed to int.
bool IsLayer(const nlohmann::json& v) {
    return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31;
}

// Per-scene settings: {"physics": {"gravity": [x, y, z], "layers": {"8": "Ground"},
// "ignoreLayerCollisions": [[a, b], ...], "queriesHitTriggers": bool}}.
void ApplySceneSettings(const Scene& scene) {
    // Keys that are absent are left alone, so those settings keep the values they had before this
    // scene. A bad entry is logged and skipped without stopping the rest.
    if (scene.settingsJson().empty()) return;
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(scene.settingsJson(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("physics")) return;
    const nlohmann::json& ph = doc["physics"];
    if (!ph.is_object()) {
        Log::Warning("Scene '{}': settings \"physics\" is not an object; ignored", scene.name());
        return;
    }
    if (auto g = ph.find("gravity"); g != ph.end()) {
        float v[3];
        // Gravity is set whole or not at all: v is used only after all three numbers have been
        // read.
        if (g->is_array() && g->size() == 3 && engine::FloatFromJson((*g)[0], v[0]) &&
            engine::FloatFromJson((*g)[1], v[1]) && engine::FloatFromJson((*g)[2], v[2]))
            Physics::SetGravity({v[0], v[1], v[2]});
        else
            Log::Warning("Scene '{}': physics gravity is not [x, y, z]; ignored", scene.name());
    }
    const auto wrongType = [&](const char* key, const char* expected) {
        Log::Warning("Scene '{}': physics \"{}\" must be {}; ignored", scene.name(), key, expected);
    };
    if (auto l = ph.find("layers"); l != ph.end() && !l->is_object()) {
        wrongType("layers", "an object");
    } else if (l != ph.end()) {
        for (auto& [key, value] : l->items()) {
            char* end   = nullptr;
            // JSON keys are strings, so the number is parsed here. An end equal to the start means
            // no digits, and a character left at end rejects keys such as "8x". Overflow gives
            // LONG_MAX or LONG_MIN, which the range test catches.
            long  layer = std::strtol(key.c_str(), &end, 10);
            if (!end || end == key.c_str() || *end || layer < 0 || layer > 31 ||
                !value.is_string()) {
                Log::Warning(
                    "Scene '{}': physics layer entry '{}' is not \"n\": \"name\" with n "
                    "from 0 to 31; ignored",
                    scene.name(), key);
                continue;
            }
            LayerMask::SetLayerName(static_cast<int>(layer), value.get<std::string>());
        }
    }
    if (auto m = ph.find("ignoreLayerCollisions"); m != ph.end() && !m->is_array()) {
        wrongType("ignoreLayerCollisions", "an array");
    } else if (m != ph.end()) {
        // Entries only add ignored pairs; one already ignored by an earlier scene or by code stays
        // ignored.
        for (auto& pair : *m) {
            if (pair.is_array() && pair.size() == 2 && IsLayer(pair[0]) && IsLayer(pair[1]))
                Physics::IgnoreLayerCollision(pair[0].get<int>(), pair[1].get<int>(), true);
            else
                Log::Warning(
                    "Scene '{}': ignoreLayerCollisions entry is not [a, b] of layers 0 to "
                    "31; ignored",
                    scene.name());
        }
    }
    if (auto q = ph.find("queriesHitTriggers"); q != ph.end() && !q->is_boolean())
        wrongType("queriesHitTriggers", "true or false");
    else if (q != ph.end())
        Physics::SetQueriesHitTriggers(q->get<bool>());
}

// The constant exists so that its initialiser runs at start-up and subscribes to scene loading.
const bool g_hooked = [] {
    SceneManager::sceneLoaded().Add(&ApplySceneSettings);
    return true;
}();

}  // namespace

// --- Settings ------------------------------------------------------------------------------

Vector3 Physics::gravity() {
    return W().gravity;
}
void Physics::SetGravity(Vector3 g) {
    // Goes through the world's setter because Bullet holds its own copy of gravity, which writing
    // the field alone would not change.
    W().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return W().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    W().queriesHitTriggers = on;
}
bool Physics::queriesHitBackfaces() {
    return W().queriesHitBackfaces;
}
void Physics::SetQueriesHitBackfaces(bool on) {
    W().queriesHitBackfaces = on;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision"))
        return;
    PhysicsWorld& w   = W();
    const auto    bit = [](int l) { return 1u << l; };
    const bool    was = !w.Collides(layer1, layer2);
    // RefilterAll takes the world's bodies and colliders out and puts them back, so a call that
    // changes nothing returns before that cost.
    if (was == ignore) return;
    // Both rows must change together because PhysicsWorld::PairWanted tests only one side's mask.
    // Ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in row 9; with equal layers both lines
    // touch the same bit.
    if (ignore) {
        w.collideMask[layer1] &= ~bit(layer2);
        w.collideMask[layer2] &= ~bit(layer1);
    } else {
        w.collideMask[layer1] |= bit(layer2);
        w.collideMask[layer2] |= bit(layer1);
    }
    w.RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A bad layer is logged and reported as not ignored.
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") ||
        !ValidLayer(layer2, "GetIgnoreLayerCollision"))
        return false;
    return !W().Collides(layer1, layer2);
}

void Physics::IgnoreCollision(const Ref<Collider>& a, const Ref<Collider>& b, bool ignore) {
    if (!a || !b) {
        Log::Warning("Physics.IgnoreCollision: a collider is missing or destroyed; ignored");
        return;
    }
    // The smaller id goes in the high half, so argument order does not matter: ids 12 and 7 give
    // (7 << 32) | 12 either way. PhysicsWorld::Ignored builds the same key, and the two must stay
    // in step.
    const auto    lo = static_cast<std::uint32_t>(std::min(a->GetInstanceID(), b->GetInstanceID()));
    const auto    hi = static_cast<std::uint32_t>(std::max(a->GetInstanceID(), b->GetInstanceID()));
    const auto    key  = (std::uint64_t(lo) << 32) | hi;
    PhysicsWorld& w    = W();
    // insert and erase report whether the set really changed, so repeating a call does not
    // refilter.
    const bool changed = ignore ? w.ignoredPairs.insert(key).second : w.ignoredPairs.erase(key) > 0;
    if (changed) w.RefilterAll();
}

// --- Rays ----------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // A null hit asks only whether something was hit, with no record filled in.
    return W().RaycastFirst(origin, direction, maxDistance, layerMask, HitTriggers(q), nullptr);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return W().RaycastFirst(origin, direction, maxDistance, layerMask, HitTriggers(q), &hit);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    W().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q), hits);
    return hits;
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}
int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                        float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return W().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q), hits);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction q) {
    // The direction goes in unnormalised and the length separately: from (0,0,0) to (3,0,4) the
    // direction is (3,0,4) and the limit is 5. Equal ends give a zero direction, which finds
    // nothing.
    return Raycast(start, end - start, Vec3::Distance(start, end), layerMask, q);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
    return Raycast(start, end - start, hit, Vec3::Distance(start, end), layerMask, q);
}

// --- Sweeps --------------------------------------------------------------------------------

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The shape is a local that lasts for this one call. A zero or negative radius becomes 0.0001,
    // and the rotation is identity because a sphere looks the same from all sides.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return W().Sweep(sphere, ToBt(origin, Quat::identity()), direction, maxDistance, layerMask,
                     HitTriggers(q), &hit);
}
bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return W().Sweep(sphere, ToBt(ray.origin, Quat::identity()), ray.direction, maxDistance,
                     layerMask, HitTriggers(q), nullptr);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}
bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Swapping point1 and point2 gives the same volume, since the pose is centred on their
    // midpoint.
    CapsuleProbe probe(point1, point2, radius);
    return W().Sweep(probe.shape, probe.pose, direction, maxDistance, layerMask, HitTriggers(q),
                     nullptr);
}
bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction q) {
    CapsuleProbe probe(point1, point2, radius);
    return W().Sweep(probe.shape, probe.pose, direction, maxDistance, layerMask, HitTriggers(q),
                     &hit);
}

// --- Overlaps ------------------------------------------------------------------------------

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    btSphereShape              sphere(std::max(radius, 1e-4f));
    // Passing &out collects the colliders; the Check functions pass null and use only the returned
    // count.
    W().Overlap(sphere, ToBt(position, Quat::identity()), layerMask, HitTriggers(q), &out);
    return out;
}
std::vector<Ref<Collider>> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                   int layerMask, QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    CapsuleProbe               probe(point0, point1, radius);
    W().Overlap(probe.shape, probe.pose, layerMask, HitTriggers(q), &out);
    return out;
}
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask,
                          QueryTriggerInteraction q) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return W().Overlap(sphere, ToBt(position, Quat::identity()), layerMask, HitTriggers(q),
                       nullptr) > 0;
}
bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
    CapsuleProbe probe(start, end, radius);
    return W().Overlap(probe.shape, probe.pose, layerMask, HitTriggers(q), nullptr) > 0;
}

// --- World ---------------------------------------------------------------------------------

void Physics::SyncTransforms() {
    // Runs the same Sync as the input and fixed-step hooks, without stepping the simulation.
    W().Sync();
}
int Physics::ColliderCount() {
    // Asking Exists first avoids creating a world just to report that it is empty.
    return PhysicsWorld::Exists() ? W().colliderCount() : 0;
}
