/*
 * Keeps each agent as a position and polygon path in a Detour corridor and couples that corridor
 * to the game object. A step first places the agent or lets it follow its object, then steers the
 * corridor, writes the result to the object, and derives velocity from the distance really
 * covered. Destination and path calls plan from the corridor's first polygon, so they need an
 * agent placed on the current mesh. AgentState is shared by all of this: its mesh version decides
 * whether stored polygons still mean anything, and its corner cache must be invalidated whenever
 * the corridor changes.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CharacterController.h"

namespace engine::nav {

namespace {
// Size of the corridor's polygon buffer; a path given to setCorridor has to fit in it.
constexpr int   kCorridorPolys = 1024;
// Corners looked up in a normal step. Steer measures the whole path, with up to kAllCorners, only
// when these few end too near to decide on braking or stopping.
constexpr int   kSteerCorners  = 4;
constexpr int   kAllCorners    = 256;
constexpr float kArrived       = 0.01f;  // m from the end at which the path is done
constexpr float kOffCorridor   = 1.0f;   // m between object and agent that means a teleport
}  // namespace

struct AgentState {
    dtPathCorridor    corridor;
    // Polygon references belong to one mesh, so a difference from NavWorld::version() makes the
    // corridor unusable and forces a new placement.
    std::uint64_t     version = 0;  // of the mesh the agent was placed on
    bool              placed  = false;
    bool              hasPath = false;
    bool              warned  = false;  // one log line per failure until the agent recovers
    // Not cleared together with hasPath: after arrival or ResetPath it still holds the last
    // planning result.
    NavMeshPathStatus status  = NavMeshPathStatus::PathInvalid;
    // Step compares the object with this to notice moves made by others; every place that moves or
    // accepts the object's position must update it.
    Vector3           written{0, 0, 0};  // the object position the agent last wrote or saw

    // Corners from the position to the end, rebuilt on demand after each change.
    mutable std::vector<Vector3> corners;
    mutable float                remaining    = 0;
    mutable bool                 cornersValid = false;

    // The corridor has no polygon buffer until init, and reset and setCorridor write into that
    // buffer.
    AgentState() { corridor.init(kCorridorPolys); }
};

namespace {

Vector3 Horizontal(Vector3 v) {
    return Vector3(v.x, 0, v.z);
}

}  // namespace

}  // namespace engine::nav

using engine::nav::AgentState;
using engine::nav::FromDt;
using engine::nav::NavWorld;
using engine::nav::PathAccess;
using engine::nav::ToDt;

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<AgentState>()) {}

// Velocity, destination and desired velocity are left out of the list and so start at zero. The
// new state is unplaced, with no path.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Behaviour(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      isStopped(o.isStopped),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      areaMask(o.areaMask),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      state_(std::make_unique<AgentState>()) {}

NavMeshAgent::~NavMeshAgent() = default;

// --- Lifecycle -----------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    state_   = std::make_unique<AgentState>();
    velocity = desiredVelocity_ = Vector3(0, 0, 0);
    NavWorld::Get().Register(*this);
    Place(transform()->position(), NavWorld::Get().Ready());
}

void NavMeshAgent::OnDisable() {
    NavWorld::Get().Unregister(*this);
    // With placed cleared, EnsurePlaced can no longer return early and reaches its check for an
    // enabled agent.
    state_->placed = state_->hasPath = false;
    velocity = desiredVelocity_ = Vector3(0, 0, 0);
}

// Height of the object's pivot above the mesh surface: subtracted to get from pivot to feet, added
// to get back. An enabled controller overrides baseOffset. With height 2, center.y 0 and scale 1
// the result is 1 m; with center.y 1 it is 0.
float NavMeshAgent::PivotOffset() const {
    Ref<CharacterController> cc = GetComponent<CharacterController>();
    if (!cc || !cc->IsActiveAndEnabled()) return baseOffset;
    const float sy = std::fabs(transform()->lossyScale().y);
    // A capsule is never shorter than its two end caps: height 0.5 with radius 0.5 counts as 1.
    const float h  = std::max(cc->height, 2.0f * cc->radius);
    return (0.5f * h - cc->center.y) * sy;  // the capsule's bottom stands on the mesh
}

// Puts the agent on the mesh polygon nearest the object's feet without moving the object. Any
// existing path is lost, and because the flags are cleared first, a failure leaves the agent
// unplaced.
bool NavMeshAgent::Place(Vector3 pivot, bool log) {
    NavWorld&   w = NavWorld::Get();
    AgentState& s = *state_;
    s.placed = s.hasPath = false;
    s.cornersValid       = false;
    if (!w.Ready()) return false;
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    float               p[3];
    const dtPolyRef     ref = w.NearestOnMesh(pivot - Vec3::up * PivotOffset(), filter, p);
    if (!ref) {
        if (log && !s.warned)
            Log::Warning(
                "NavMeshAgent on '{}': not close enough to the navigation mesh at ({:.2f}, {:.2f}, "
                "{:.2f})",
                name(), pivot.x, pivot.y, pivot.z);
        s.warned = log || s.warned;
        return false;
    }
    // The corridor shrinks to this one polygon, with position and target both at p.
    s.corridor.reset(ref, p);
    s.version = w.version();
    s.placed  = true;
    s.warned  = false;
    // The pivot is stored, not the snapped mesh point, so the next step does not mistake the
    // difference for a move of the object.
    s.written = pivot;
    return true;
}

// Guard for the calls that plan paths. It costs two comparisons when the agent is already on the
// current mesh; otherwise it tries to place the agent again, which drops the old path. The warned
// flag is shared with Place, so repeated failures log once until a placement succeeds.
bool NavMeshAgent::EnsurePlaced(const char* verb) {
    AgentState& s = *state_;
    if (s.placed && s.version == NavWorld::Get().version()) return true;
    if (!IsActiveAndEnabled()) {
        if (!s.warned)
            Log::Warning("NavMeshAgent on '{}': {} needs an active and enabled agent", name(),
                         verb);
        s.warned = true;
        return false;
    }
    if (!NavWorld::Get().Ready()) {
        if (!s.warned)
            Log::Warning("NavMeshAgent on '{}': {} without a navigation mesh", name(), verb);
        s.warned = true;
        return false;
    }
    return Place(transform()->position(), true);
}

// --- Per-frame step ------------------------------------------------------------------------

void NavMeshAgent::Step(float dt) {
    NavWorld&     w     = NavWorld::Get();
    AgentState&   s     = *state_;
    const Vector3 pivot = transform()->position();
    if (!w.Ready()) {
        s.placed = s.hasPath = false;
        return;
    }
    // A new mesh version drops the path here; it is not planned again toward the old destination.
    if (!s.placed || s.version != w.version()) {
        if (!Place(pivot, true)) return;
    } else if (!updatePosition || Vec3::SqrMagnitude(pivot - s.written) > 1e-8f) {
        // Reached every step without updatePosition, because steering moves the corridor but not
        // the object. Otherwise it takes a shift of more than 0.1 mm from the last known position.
        FollowObject(pivot);
    }
    // Written as a negation so that NaN is rejected along with zero and negative values; dt is a
    // divisor below. Placing and following have already happened, so they work in a paused frame
    // too.
    if (!(dt > 0)) return;
    // Taken after FollowObject, so a move made by other code does not count as the agent's own
    // velocity.
    const Vector3 before = FromDt(s.corridor.getPos());
    Steer(dt);
    // An agent that did not move leaves its object where the game has put it.
    if (updatePosition && FromDt(s.corridor.getPos()) != before) WriteObject();
    // Uses the distance covered after walls and a blocked controller have had their effect: 0.05 m
    // in 0.02 s gives 2.5 m/s. The next Steer accelerates from this value.
    velocity = engine::nav::Horizontal(FromDt(s.corridor.getPos()) - before) / dt;
    if (updateRotation) Turn(dt);
    // Steer may have filled the cache through remainingDistance before the corridor moved, so it
    // is dropped last.
    s.cornersValid = false;
}

// Slides the corridor along the mesh toward the object's feet, which keeps the path for ordinary
// moves. If it ends a metre or more away horizontally, the corridor is restarted near the object
// and the path planned again.
void NavMeshAgent::FollowObject(Vector3 pivot) {
    NavWorld&           w      = NavWorld::Get();
    AgentState&         s      = *state_;
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    const Vector3       feet   = pivot - Vec3::up * PivotOffset();
    float               p[3];
    ToDt(feet, p);
    // Recorded before the outcome is known, so an object resting off the mesh does not trigger the
    // same search each step while updatePosition is on.
    s.written      = pivot;
    s.cornersValid = false;
    if (s.corridor.movePosition(p, w.query(), &filter) &&
        Vec3::SqrMagnitude(engine::nav::Horizontal(FromDt(s.corridor.getPos()) - feet)) <
            engine::nav::kOffCorridor * engine::nav::kOffCorridor)
        return;
    // Moved through a wall or far away: start again from the mesh nearest the object.
    float           q[3];
    const dtPolyRef ref = w.NearestOnMesh(feet, filter, q);
    if (!ref) return;  // off the mesh: stay where the agent was on it
    // Read before reset, which overwrites the corridor's target with the new position.
    const Vector3 target  = FromDt(s.corridor.getTarget());
    const bool    hadPath = s.hasPath;
    s.corridor.reset(ref, q);
    if (hadPath) Replan(target);
}

// Picks a desired velocity toward the next corner, moves the current velocity toward it within the
// acceleration limit, and advances the corridor. Without a path, or when stopped, the desired
// velocity is zero and the same code brakes the agent.
void NavMeshAgent::Steer(float dt) {
    NavWorld&           w      = NavWorld::Get();
    AgentState&         s      = *state_;
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    const Vector3       pos    = FromDt(s.corridor.getPos());
    const float         accel  = std::max(0.0f, acceleration);
    Vector3             desired(0, 0, 0);
    Vector3             endStep(0, 0, 0);  // set when this step can reach the end
    bool                canReachEnd = false;

    if (s.hasPath) {
        float         verts[engine::nav::kSteerCorners * 3];
        unsigned char flags[engine::nav::kSteerCorners];
        dtPolyRef     refs[engine::nav::kSteerCorners];
        const int     n     = s.corridor.findCorners(verts, flags, refs, engine::nav::kSteerCorners,
                                                     w.query(), &filter);
        float         along = 0;
        Vector3       from  = pos;
        for (int i = 0; i < n; ++i) {
            // Sums the path length over the corners found, starting at the agent.
            along += Vec3::Distance(from, FromDt(&verts[i * 3]));
            from = FromDt(&verts[i * 3]);
        }
        const bool endKnown = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
        if (n > 0 && !endKnown) {
            // The end is beyond the corners found: the whole path only matters when braking.
            const float horizon = stoppingDistance + engine::nav::kArrived +
                                  (autoBraking && accel > 0 ? speed * speed / (2 * accel) : 0);
            if (along <= horizon) along = remainingDistance();
        }
        // No corners left means the agent stands on the end. Arrival is measured to the end
        // itself, so an agent with stoppingDistance 2 halts 2 m short and keeps its path.
        if (n == 0 || (endKnown && along <= engine::nav::kArrived)) {
            s.hasPath = false;  // arrived; the destination stays
        } else if (!isStopped && along > stoppingDistance + engine::nav::kArrived) {
            Vector3     dir = engine::nav::Horizontal(FromDt(&verts[0]) - pos);
            const float len = Vec3::Magnitude(dir);
            // A corner straight above or below has no horizontal direction; the test avoids
            // dividing by zero.
            if (len > 1e-5f) dir /= len;
            float top = std::max(0.0f, speed);
            // Highest speed from which the agent can still stop in the distance left: at 8 m/s²,
            // 0.25 m allows 2 m/s, while 1 m allows 4 m/s and so does not limit a speed of 3.5.
            // The branch condition keeps the root's argument from going negative.
            if (autoBraking)
                top = std::min(top, std::sqrt(2.0f * accel * (along - stoppingDistance)));
            desired = dir * top;
            // Landing exactly on the end is allowed only when it is the sole corner left and no
            // stopping distance holds the agent back.
            if (n == 1 && stoppingDistance <= 0) {
                canReachEnd = true;
                endStep     = FromDt(&verts[0]);
            }
        }
    }
    desiredVelocity_ = desired;

    Vector3     v     = engine::nav::Horizontal(velocity);
    Vector3     dv    = desired - v;
    const float dvLen = Vec3::Magnitude(dv);
    // Limits the change per step: 8 m/s² over 0.02 s allows 0.16 m/s. The division is reached only
    // with dvLen above zero.
    if (dvLen > accel * dt) dv *= accel * dt / dvLen;
    v += dv;
    if (Vec3::SqrMagnitude(v) < 1e-8f) v = Vector3(0, 0, 0);

    Vector3 next = pos + v * dt;
    // A step long enough to reach the end lands on it; otherwise the agent would overshoot and
    // swing back and forth around it.
    if (canReachEnd &&
        Vec3::Magnitude(v * dt) >= Vec3::Magnitude(engine::nav::Horizontal(endStep - pos)))
        next = endStep;
    if (next == pos) return;
    float p[3];
    ToDt(next, p);
    // Slides along the mesh, stopping at its borders, and takes the height from the surface, so
    // next needs no correct y on slopes.
    s.corridor.movePosition(p, w.query(), &filter);
}

// Brings the object to the corridor's position. A controller may stop short, in which case the
// corridor is pulled back to the object.
void NavMeshAgent::WriteObject() {
    AgentState&   s      = *state_;
    Transform&    t      = *transform();
    const Vector3 target = FromDt(s.corridor.getPos()) + Vec3::up * PivotOffset();
    const Vector3 now    = t.position();
    if (Vec3::SqrMagnitude(target - now) < 1e-10f) {
        s.written = now;
        return;
    }
    Ref<CharacterController> cc = GetComponent<CharacterController>();
    if (cc && cc->IsActiveAndEnabled()) {
        cc->Move(target - now);
        // Read back after the move, since the controller may have stopped early or slid aside.
        s.written = t.position();
        // Blocked by something solid: the agent stays with its object.
        if (Vec3::SqrMagnitude(engine::nav::Horizontal(s.written - target)) > 1e-6f) {
            // Only a horizontal miss of more than 1 mm gets here; a height difference alone does
            // not move the corridor. Step measures velocity afterwards, so a blocked agent reports
            // its reduced speed.
            const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
            float               p[3];
            ToDt(s.written - Vec3::up * PivotOffset(), p);
            s.corridor.movePosition(p, NavWorld::Get().query(), &filter);
        }
        return;
    }
    t.SetPosition(target);
    s.written = target;
}

// Faces the desired velocity first, so the object turns while still speeding up, and falls back to
// the real velocity while braking. Below 1 cm/s in both, the rotation stays as it is, as there is
// no usable direction.
void NavMeshAgent::Turn(float dt) {
    Vector3 dir = engine::nav::Horizontal(desiredVelocity_);
    if (Vec3::SqrMagnitude(dir) < 1e-4f) dir = engine::nav::Horizontal(velocity);
    if (Vec3::SqrMagnitude(dir) < 1e-4f) return;
    Transform&       t    = *transform();
    const Quaternion goal = Quat::LookRotation(dir);
    // At 120 deg/s a step of 0.02 s turns at most 2.4 degrees.
    t.SetRotation(Quat::RotateTowards(t.rotation(), goal, std::max(0.0f, angularSpeed) * dt));
}

// --- Paths ---------------------------------------------------------------------------------

void NavMeshAgent::Replan(Vector3 target) {
    NavWorld&                   w      = NavWorld::Get();
    AgentState&                 s      = *state_;
    const dtQueryFilter         filter = engine::nav::FilterFor(areaMask);
    // Searches from the corridor's own start, so the agent must be placed. destination_ is left to
    // the callers.
    const engine::nav::PolyPath found =
        w.FindPath(s.corridor.getFirstPoly(), s.corridor.getPos(), target, filter);
    s.cornersValid = false;
    if (found.status == NavMeshPathStatus::PathInvalid) {
        s.hasPath = false;
        s.status  = NavMeshPathStatus::PathInvalid;
        return;
    }
    // Uses the end of the path found, not the requested target, which a partial path does not
    // reach. The corridor copies the polygons, so the local result may go out of scope.
    s.corridor.setCorridor(found.end, found.polys.data(), static_cast<int>(found.polys.size()));
    s.hasPath = true;
    s.status  = found.status;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    AgentState& s = *state_;
    if (!(std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z))) {
        Log::Warning("NavMeshAgent on '{}': SetDestination to a non-finite point; ignored", name());
        return false;
    }
    if (!EnsurePlaced("SetDestination")) return false;
    // Repeating the same target each frame costs no new search while a path exists, even if
    // areaMask has changed since. After arrival hasPath is false, so the same target is planned
    // again.
    if (s.hasPath && Vec3::SqrMagnitude(target - destination_) < 1e-8f) return true;
    // Stored before planning, so destination() returns the new target even when no path is found.
    destination_ = target;
    Replan(target);
    // True for a partial path as well; pathStatus() tells the two apart.
    return s.hasPath;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    AgentState& s = *state_;
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        ResetPath();
        // Set after ResetPath, which leaves the status alone.
        s.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    if (!EnsurePlaced("SetPath")) return false;
    destination_                              = path.corners.back();
    const std::vector<std::uint64_t>& polys   = PathAccess::Polygons(path);
    const dtPolyRef                   current = s.corridor.getFirstPoly();
    // Polygon references can be compared and reused only within one mesh version.
    if (PathAccess::Version(path) == NavWorld::Get().version()) {
        for (size_t i = 0; i < polys.size(); ++i) {
            // The corridor must begin at the polygon the agent stands on, so those before it are
            // dropped: for A, B, C, D with the agent on C, the rest is C, D. If the agent is on
            // none of them, a new path is planned below.
            if (polys[i] != current) continue;
            std::vector<dtPolyRef> rest(polys.begin() + static_cast<std::ptrdiff_t>(i),
                                        polys.end());
            float                  end[3];
            ToDt(path.corners.back(), end);
            s.corridor.setCorridor(end, rest.data(), static_cast<int>(rest.size()));
            s.hasPath      = true;
            s.status       = path.status;
            s.cornersValid = false;
            return true;
        }
    }
    // Computed elsewhere or for an older mesh: the same end, from here.
    Replan(path.corners.back());
    // Reaching the end of a partial path completely still does not reach the original target, so
    // the given path's status is kept.
    if (s.hasPath && s.status == NavMeshPathStatus::PathComplete) s.status = path.status;
    return s.hasPath;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    // Cleared first, so a failed call leaves no corners of an earlier result.
    path.ClearCorners();
    if (!EnsurePlaced("CalculatePath")) return false;
    NavWorld&                   w      = NavWorld::Get();
    AgentState&                 s      = *state_;
    const dtQueryFilter         filter = engine::nav::FilterFor(areaMask);
    const engine::nav::PolyPath found =
        w.FindPath(s.corridor.getFirstPoly(), s.corridor.getPos(), target, filter);
    if (found.status == NavMeshPathStatus::PathInvalid) return false;
    w.StraightPath(s.corridor.getPos(), found, path.corners);
    path.status = found.status;
    // SetPath needs these polygons and the version to adopt the path without another search.
    PathAccess::Polygons(path).assign(found.polys.begin(), found.polys.end());
    PathAccess::Version(path) = w.version();
    return true;
}

NavMeshPathStatus NavMeshAgent::CalculatePathStatus(Vector3 target) {
    // Not a pure query: after a mesh change this places the agent again and drops its path.
    if (!EnsurePlaced("CalculatePath")) return NavMeshPathStatus::PathInvalid;
    const AgentState& s = *state_;
    return NavWorld::Get().PathStatus(s.corridor.getFirstPoly(), s.corridor.getPos(), target,
                                      engine::nav::FilterFor(areaMask));
}

void NavMeshAgent::ResetPath() {
    AgentState& s  = *state_;
    s.hasPath      = false;
    s.cornersValid = false;
    // Shrinks the corridor to the current polygon with its target at the agent. An unplaced agent
    // has no polygon to keep. Velocity is untouched, so a moving agent brakes over the next steps.
    if (s.placed) s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
}

// Takes a point on the mesh, not a pivot position; the pivot offset is added afterwards. It does
// its own placement instead of calling EnsurePlaced, and a failure leaves the agent and its path
// as they were.
bool NavMeshAgent::Warp(Vector3 position) {
    NavWorld&       w = NavWorld::Get();
    AgentState&     s = *state_;
    float           q[3];
    const dtPolyRef ref =
        w.Ready() ? w.NearestOnMesh(position, engine::nav::FilterFor(areaMask), q) : 0;
    if (!ref) {
        Log::Warning(
            "NavMeshAgent on '{}': Warp to ({:.2f}, {:.2f}, {:.2f}) finds no navigation "
            "mesh near it",
            name(), position.x, position.y, position.z);
        return false;
    }
    s.corridor.reset(ref, q);
    s.version      = w.version();
    s.placed       = true;
    s.hasPath      = false;
    s.warned       = false;
    s.cornersValid = false;
    velocity = desiredVelocity_ = Vector3(0, 0, 0);
    const Vector3 pivot         = FromDt(q) + Vec3::up * PivotOffset();
    if (updatePosition) transform()->SetPosition(pivot);
    // Read from the transform because without updatePosition the object has not moved.
    s.written = transform()->position();
    return true;
}

// --- Readings ------------------------------------------------------------------------------

void NavMeshAgent::RefreshCorners() const {
    AgentState& s = *state_;
    if (s.cornersValid) return;
    // Marked valid before the path check, so having no path is cached too, as no corners and
    // distance 0.
    s.cornersValid = true;
    s.corners.clear();
    s.remaining = 0;
    if (!hasPath()) return;
    NavWorld&           w      = NavWorld::Get();
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    float               verts[engine::nav::kAllCorners * 3];
    unsigned char       flags[engine::nav::kAllCorners];
    dtPolyRef           refs[engine::nav::kAllCorners];
    const int           n =
        s.corridor.findCorners(verts, flags, refs, engine::nav::kAllCorners, w.query(), &filter);
    Vector3 from = FromDt(s.corridor.getPos());
    // The agent's own position is corner 0, which is why steeringTarget reads corner 1.
    s.corners.push_back(from);
    for (int i = 0; i < n; ++i) {
        const Vector3 c = FromDt(&verts[i * 3]);
        s.remaining += Vec3::Distance(from, c);
        s.corners.push_back(c);
        from = c;
    }
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!hasPath()) return p;
    RefreshCorners();
    p.corners              = state_->corners;
    p.status               = state_->status;
    const dtPolyRef* polys = state_->corridor.getPath();
    // Taken from the corridor, whose first polygon is the agent's current one, so SetPath can
    // adopt the result while the mesh stays the same.
    PathAccess::Polygons(p).assign(polys, polys + state_->corridor.getPathCount());
    PathAccess::Version(p) = state_->version;
    return p;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return state_->status;
}

bool NavMeshAgent::hasPath() const {
    // The stored flag can outlast a mesh change until the next step; the mesh check hides such a
    // path.
    return state_->hasPath && isOnNavMesh();
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavWorld& w = NavWorld::Get();
    return state_->placed && w.Ready() && state_->version == w.version();
}

float NavMeshAgent::remainingDistance() const {
    RefreshCorners();
    return state_->remaining;
}

Vector3 NavMeshAgent::nextPosition() const {
    // Off the mesh this returns the object's pivot, without subtracting the pivot offset.
    return isOnNavMesh() ? FromDt(state_->corridor.getPos()) : transform()->position();
}

Vector3 NavMeshAgent::steeringTarget() const {
    RefreshCorners();
    const auto& c = state_->corners;
    return c.size() > 1 ? c[1] : nextPosition();
}

// Lists the same settings the copy constructor copies; a new setting has to be added in both
// places.
REGISTER_COMPONENT(NavMeshAgent) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}
