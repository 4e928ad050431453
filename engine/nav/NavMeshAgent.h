#pragma once
// NavMeshAgent: walks its object over the navigation mesh to a destination, steering along the
// path's corners with speed and acceleration limits, turning at angularSpeed, braking to stop
// within stoppingDistance. Paths are computed at once (pathPending is always false).
//
// Agents are stepped by the navigation service once per frame at the start of the frame, before
// Start, the fixed steps and Update: what Update and the routines read (position, velocity,
// remaining distance) is this frame's, physics sees this frame's positions, and a destination set
// during a frame is followed from the next one.
//
// Moving the object: with updatePosition, the agent moves it, through its enabled
// CharacterController's Move when it has one (so the capsule collides and stands on the mesh with
// its bottom), by setting the position otherwise. When something else moves the object (game code,
// the controller's own moves, a blocked Move), the agent follows the object's position, snapped to
// the mesh. Without updatePosition the agent never moves the object and only follows it; its
// desiredVelocity is then the move the game may make. No avoidance between agents.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/Navigation.h"

namespace engine::nav {
struct AgentState;
class NavWorld;
}  // namespace engine::nav

class NavMeshAgent : public Behaviour {
    COMPONENT(NavMeshAgent, Behaviour)
  public:
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& o);  // copies the settings, not the runtime state
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;
    ~NavMeshAgent() override;

    // --- Steering
    float speed            = 3.5f;    // m/s, top speed
    float angularSpeed     = 120.0f;  // deg/s, turn rate of the object
    float acceleration     = 8.0f;    // m/s^2, speed change and braking
    float stoppingDistance = 0.0f;    // m, stops this far (along the path) from the end
    bool  autoBraking      = true;    // slows down ahead of the end instead of overshooting
    bool  isStopped        = false;   // brakes to a halt and holds; the path is kept

    // --- Body
    float radius     = 0.5f;  // m, informational (the mesh is baked for one agent size)
    float height     = 2.0f;  // m, informational
    float baseOffset = 0.0f;  // m, object pivot above the mesh surface (without a controller)
    int   areaMask   = NavMesh::AllAreas;

    // --- Coupling to the object
    bool updatePosition = true;  // the agent moves its object (see above)
    bool updateRotation = true;  // the agent turns its object toward its motion

    Vector3 velocity{0, 0, 0};  // m/s, horizontal, the agent's current velocity

    // --- Destination and path
    // Computes a path from the agent's position to `target` and follows it. False (and no path)
    // when the agent is not on the mesh or no path toward the target exists.
    bool    SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Follows a path from NavMesh::CalculatePath or CalculatePath; false (and no path) for an
    // invalid one.
    bool SetPath(const NavMeshPath& path);
    // A path from the agent's position, as NavMesh::CalculatePath with this agent's area mask.
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    // The status CalculatePath would give (PathInvalid where it returns false), without building
    // the path: cheap where only reachability is asked.
    NavMeshPathStatus CalculatePathStatus(Vector3 target);
    void              ResetPath();
    // Moves the agent (and its object) to the mesh point nearest to `position`, dropping the path.
    bool Warp(Vector3 position);

    NavMeshPath       path() const;  // the rest of the path, from the agent's position
    NavMeshPathStatus pathStatus() const;
    bool              hasPath() const;
    bool              pathPending() const { return false; }
    bool              isOnNavMesh() const;
    float             remainingDistance() const;  // m along the path; 0 without one
    Vector3           nextPosition() const;       // m, the agent's position on the mesh
    Vector3           steeringTarget() const;     // m, the corner steered for
    Vector3           desiredVelocity() const { return desiredVelocity_; }  // m/s

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class engine::nav::NavWorld;

    bool  Place(Vector3 pivot, bool log);
    bool  EnsurePlaced(const char* verb);
    void  Step(float dt);
    void  FollowObject(Vector3 pivot);
    void  Steer(float dt);
    void  WriteObject();
    void  Turn(float dt);
    void  Replan(Vector3 target);
    void  RefreshCorners() const;
    float PivotOffset() const;

    Vector3                                  destination_{0, 0, 0};
    Vector3                                  desiredVelocity_{0, 0, 0};
    std::unique_ptr<engine::nav::AgentState> state_;
};
