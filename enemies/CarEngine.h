#pragma once
// The older car driver: it follows the nodes of a CarPath with sensor steering around what its
// front rays meet. Nothing in the game creates or calls it; it runs only where a level object
// carries it (the enemy cars drive with CarAI). Every physics step reads as its steps: Sensors,
// ApplySteer, Drive, CheckWaypointDistance, Braking, LerpToSteerAngle.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class Renderer;
class Rigidbody;
class WheelCollider;
struct RaycastHit;

class CarEngine : public Behaviour {
    COMPONENT(CarEngine, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CarEngine();
    CarEngine(const CarEngine&);
    ~CarEngine() override;

    // --- Path and wheels
    Ref<Transform>     path;                // the CarPath object
    float              maxSteerAngle = 45;  // degrees
    float              turnSpeed     = 5;   // steering ease factor
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    float              maxMotorTorque = 80;   // N·m on the front wheels
    float              maxBrakeTorque = 150;  // N·m on the rear wheels while braking
    float              currentSpeed   = 0;    // km/h, from the front-left wheel
    float              maxSpeed       = 100;  // km/h
    Vector3            centerOfMass{0, 0, 0};
    bool               isBraking = false;              // nothing sets it
    std::string        textureNormal, textureBraking;  // not read
    Ref<Renderer>      carRenderer;                    // not read

    // --- Sensors
    float   sensorLength = 3;  // m
    Vector3 frontSensorPosition{0, 0.2f, 0.5f};
    float   frontSideSensorPosition = 0.2f;  // m sideways
    float   frontSensorAngle        = 30;    // degrees of the angled rays

    // --- Route
    std::vector<Ref<Transform>> nodes;  // every transform below path
    int                         currectNode      = 0;
    bool                        avoiding         = false;
    float                       targetSteerAngle = 0;  // degrees
    Ref<Transform>              Sensor;                // placed at the front sensor point

    void Sensors();
    void ApplySteer();
    void Drive();
    void CheckWaypointDistance();
    void Braking();
    void LerpToSteerAngle();

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    // The ray meets something not tagged "Terrain"; its hit into `hit`.
    bool Obstacle(Vector3 origin, Vector3 direction, RaycastHit& hit) const;
};
