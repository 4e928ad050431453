#pragma once
// The jeep of mission 8: it drives its route by its navigation agent and, at its stop, brings the
// mission's enemies, who attack the target it carries; the start camera then follows it. Outside
// mission 8 it takes itself out of the scene.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

class JeepMove : public Behaviour {
    COMPONENT(JeepMove, Behaviour)
  public:
    float                       timeTillStop = 5;  // m/s, agent speed (half on the last leg)
    bool                        carstopped   = false;
    Ref<CharacterController>    controller;         // not used by the drive
    float                       gravity = 9.8f;     // not used by the drive
    float                       vSpeed  = 0;        // not used by the drive
    Ref<GameObject>             canvas;             // marker shown over the stopped jeep
    Ref<Collider>               cube;               // switched on at the stop
    std::vector<Ref<Transform>> waypoints;          // the route
    int                         waypointIndex = 0;  // waypoint being driven to
    Ref<NavMeshAgent>           agent;              // found at start
    Ref<Animator>               animator;           // integer "animState"

    void StartAnim();  // the start camera follows the jeep, unless it already widens to begin

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Drive();
    void Arrive();
    void HideMarkerWhenClear();

    bool warnedRoute_ = false;
};
