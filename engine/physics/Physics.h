#pragma once
// Physics: the facade of the physics world. Queries (ray, line, sphere and capsule casts, sphere
// and capsule overlaps), the layer collision matrix and the world settings.
//
// Units: metres, seconds, kilograms; directions in world space need not be unit length (they are
// normalised; a zero direction finds nothing). Queries may be called at any time from the main
// thread. They see transforms as of the last sync (the start of the frame and each fixed step),
// plus colliders enabled since (with the fields set right after AddComponent), characters moved
// by CharacterController.Move, and every collider's current layer and trigger flag. Call
// SyncTransforms() to make transforms moved by code this frame visible at once.
// Disabled colliders and colliders of inactive objects are never found. A layer mask selects the
// layers of the colliders' objects; triggers are found unless the query or the global setting
// says otherwise. Casts do not find colliders they start inside.

#include <limits>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers() decides
    Ignore,     // triggers are never found
    Collide,    // triggers are found
};

struct RaycastHit {
    Vector3        point{0, 0, 0};   // world position of the hit
    Vector3        normal{0, 1, 0};  // unit surface normal, facing the query
    float          distance = 0;     // m from the origin along the direction
    Ref<Collider>  collider;
    Ref<Rigidbody> rigidbody;           // the collider's attached body, if any
    Ref<Transform> transform;           // the body's transform if any, else the collider's
    int            triangleIndex = -1;  // hit triangle of a mesh collider
};

class Physics {
  public:
    static constexpr float                   kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int                     IgnoreRaycastLayer   = 1 << 2;
    static constexpr int                     DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int                     AllLayers            = ~0;
    static constexpr QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobal;

    // --- Settings
    static Vector3 gravity();  // m/s², (0, -9.81, 0) unless set
    static void    SetGravity(Vector3 g);
    static bool    queriesHitTriggers();  // true unless set
    static void    SetQueriesHitTriggers(bool on);
    static bool    queriesHitBackfaces();  // false unless set: mesh back faces are not hit
    static void    SetQueriesHitBackfaces(bool on);

    // --- Layer collision matrix (32 x 32, symmetric; all pairs collide unless ignored)
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Two colliders never collide with each other (nor report contacts) while ignored.
    static void IgnoreCollision(const Ref<Collider>& a, const Ref<Collider>& b, bool ignore = true);

    // --- Rays: the first hit along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = kGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = kGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = kGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = kGlobal);
    // Every collider the ray crosses, one hit each (its nearest), sorted by distance, nearest
    // first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance         = kInfinity,
                                              int   layerMask           = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = kGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask             = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = kGlobal);
    // The same into a caller's vector (cleared first), for loops that reuse it; returns the count.
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = kGlobal);
    // The first hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = kGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = kGlobal);

    // --- Sweeps: the first collider a sphere or capsule (points are the centres of its end
    // spheres) touches when moved along direction; hit.distance is the distance moved.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = kGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                           int                     layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q         = kGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = kGlobal);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                            float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = kGlobal);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                            RaycastHit& hit, float maxDistance = kInfinity,
                            int                     layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q         = kGlobal);

    // --- Overlaps: colliders touching or inside the volume, each once, in no set order.
    static std::vector<Ref<Collider>> OverlapSphere(Vector3 position, float radius,
                                                    int                     layerMask = AllLayers,
                                                    QueryTriggerInteraction q         = kGlobal);
    static std::vector<Ref<Collider>> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                     int                     layerMask = AllLayers,
                                                     QueryTriggerInteraction q         = kGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = kGlobal);
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius,
                             int                     layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction q         = kGlobal);

    // --- World
    // Pushes every collider and body whose transform changed into the world now.
    static void SyncTransforms();
    // Number of colliders in the world (enabled, on active objects); for tests and the console.
    static int ColliderCount();
};
