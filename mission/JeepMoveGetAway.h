#pragma once
// The escape jeep of mission 9, which the player rides: it drives its route by its navigation
// agent, waits at the minefield (waypoint 9) while a mine remains, and at its last waypoint lets
// the mission finish. The mine counter sends it on. Outside mission 9 it takes itself out.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

class JeepMoveGetAway : public Behaviour {
    COMPONENT(JeepMoveGetAway, Behaviour)
  public:
    Ref<NavMeshAgent>           agent;              // found at start
    Ref<Animator>               animator;           // not used by the drive
    float                       speed = 5;          // m/s, agent speed
    std::vector<Ref<Transform>> waypoints;          // the route
    int                         waypointIndex = 0;  // waypoint being driven to
    bool                        carstopped    = true;
    Ref<Transform>              jeepBody;  // not used by the drive

    static constexpr int kMinefieldWaypoint = 9;

    void StartJeep();  // drives on: agent on
    void StopJeep();   // stands: agent off

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Drive();
    void Finish();
    void WaitAtMinefield();

    bool warnedRoute_ = false;
};
