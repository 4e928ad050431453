#pragma once
// The driver of the physics cars of the vehicle missions: it steers the front wheel colliders
// toward the next waypoint of its route, drives and brakes the wheels by its drive type, reverses
// away from what its front sensors meet, and at the end of the route loops, holds or stops for
// good. Enemy cars carry a mounted gunner in their seat and come from a CarSpawner; the friendly
// car halts at marked waypoints until the mission controller clears `stop`. Driving runs in the
// physics step, with at most six short rays per step and nothing allocated.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

class CarSpawner;
class Rigidbody;
class WheelCollider;

class CarAI : public Behaviour {
    COMPONENT(CarAI, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CarAI();
    CarAI(const CarAI&);
    ~CarAI() override;

    enum class CarType : int { AWD = 0, BWD = 1, FWD = 2 };  // driven: all, rear 2-3, front 0-1
    enum class CarBehaviour : int {
        Loop     = 0,  // after the last waypoint, waypoint 0 again
        PingPong = 1,  // the last waypoint stays the target
        OneWay   = 2,  // stops for good at the last waypoint
    };

    // --- Route
    CarType                         _carType      = CarType::AWD;
    CarBehaviour                    _carBehaviour = CarBehaviour::Loop;
    bool                            doesMakeStops = false;  // honours stop markers on waypoints
    Ref<CarSpawner>                 carSpawner;             // set by the spawner
    std::vector<Ref<Transform>>     WheelMeshes;            // not read
    std::vector<Ref<Transform>>     waypoints;              // the route, set by the spawner
    std::vector<Ref<WheelCollider>> WheelColliders;         // 0, 1 front (steered); 2, 3 rear
    int                             wayPointIndex = 0;      // of the current target
    Ref<Transform>                  target;                 // the current target waypoint

    // --- Drive
    Ref<Rigidbody> rb;
    LayerMask      DetectLayer  = 0;       // layers the obstacle rays meet
    float          acceleration = 5;       // torque factor
    float          deceleration = 10;      // N·m of brake above the top speed
    float          brakeTorque  = 100000;  // N·m of a full stop
    float          maxTorque    = 50;      // motor torque factor
    float          MaxSpeed     = 100;     // top `speed`: squared, so 100 is 10 m/s
    float          maxSteer     = 20;      // degrees
    float          speed        = 0;       // m²/s², squared speed of the body, every step
    float          startDelay   = 0;       // s before a reversing car may drive forward again
    bool           goForward    = true;    // false: reversing
    bool           canGoForward = false;   // set startDelay s after the start
    bool           _applyBrake  = false;   // brake until slow
    bool           stop         = false;   // halted until someone clears it

    // --- Sensors
    std::vector<Ref<Transform>> frontSensors;  // 3: origins and directions of the front rays
    std::vector<Ref<Transform>> rearSensors;   // 3: the rear rays
    RaycastHit                  hit1, hit2, hit3, B_hit1, B_hit2, B_hit3;  // the last casts
    Vector3                     centerOfMass{0, 0, 0};  // local, given to the body at start

    // --- Gunner
    Ref<GameObject> gunner;                   // the gunner rig's root
    Ref<GameObject> gunnerGun, gunnerTripod;  // the mounted gun, destroyed with the car
    Ref<GameObject> Player, PlayerUpper;      // not read
    bool            hasGunner = true;         // place the gunner at its seat at start
    bool            hasPlayer = false;        // not read
    Ref<Transform>  gunnerPosition;           // the seat

    void    makeChild(const Ref<GameObject>& gunnerObj);  // to the seat, not re-parented
    Routine StartDelay(float delay);
    void    ApplyBrake();
    void    MoveCar();
    void    GetSteer(bool forward);

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    void DriveForward();
    void Reverse();
    void ReachWaypoint();
    // The first front or rear ray (of `length` m) that meets something on DetectLayer.
    bool               FrontBlocked(float length);
    bool               RearBlocked();
    void               SetBrakes(float torque);
    void               SetMotor(float torque);  // on the driven wheels
    Ref<WheelCollider> Wheel(size_t index) const;
};
