/*
 * Steers, drives and brakes a car around a ring of nodes, in a fixed order each physics step.
 * Sensors decides whether an obstacle takes over the steering, and ApplySteer aims at the current
 * node only when none does, so avoiding must be fresh before ApplySteer reads it. Both write
 * targetSteerAngle, which LerpToSteerAngle eases onto the front wheels at the end of the step.
 * Drive powers the front wheels and Braking acts on the rear ones, both by isBraking.
 */
#include "enemies/CarEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"

namespace {
constexpr float kNodeReached = 1;      // m
constexpr float kOnTheSpot   = 1e-3f;  // m: a node this near steers straight
}  // namespace

CarEngine::CarEngine()                 = default;
CarEngine::CarEngine(const CarEngine&) = default;
CarEngine::~CarEngine()                = default;

void CarEngine::Start() {
    if (auto body = GetComponent<Rigidbody>()) body->SetCenterOfMass(centerOfMass);
    nodes.clear();
    if (path)
        for (const Ref<Transform>& t : path->GetComponentsInChildren<Transform>(true))
            if (t != path) nodes.push_back(t);
    if (nodes.empty()) Log::Warning("CarEngine on '{}': no path nodes; it stands", name());
}

// A route without nodes leaves the car standing.
void CarEngine::FixedUpdate() {
    // Also guards the steps below, which take currectNode modulo nodes.size() and would divide by
    // zero on an empty list.
    if (nodes.empty()) return;
    Sensors();
    ApplySteer();
    Drive();
    CheckWaypointDistance();
    Braking();
    LerpToSteerAngle();
}

bool CarEngine::Obstacle(Vector3 origin, Vector3 direction, RaycastHit& hit) const {
    // hit.collider is read only after the ray has met something; ground tagged Terrain counts as a
    // clear way.
    return Physics::Raycast(origin, direction, hit, sensorLength) &&
           !hit.collider->gameObject()->CompareTag("Terrain");
}

// Right rays steer left, left rays steer right; straight rays weigh twice the angled ones.
void CarEngine::Sensors() {
    const Ref<Transform> self    = transform();
    const Vector3        forward = self->forward();
    const Vector3        up      = self->up();
    const Vector3        right   = self->right();
    const Vector3        start =
        self->position() + forward * frontSensorPosition.z + up * frontSensorPosition.y;
    if (Sensor) Sensor->SetPosition(start);
    avoiding     = false;
    float      m = 0;
    RaycastHit hit;

    const Vector3 rightSensor = start + right * frontSideSensorPosition;
    // The angled ray is cast only when the straight one on its side finds no obstacle. With
    // maxSteerAngle 45, a right straight hit alone gives -45 degrees, a right angled hit alone
    // -22.5.
    if (Obstacle(rightSensor, forward, hit)) {
        avoiding = true;
        m -= 1;
    } else if (Obstacle(rightSensor, Quat::Rotate(Quat::AngleAxis(frontSensorAngle, up), forward),
                        hit)) {
        avoiding = true;
        m -= 0.5f;
    }

    const Vector3 leftSensor = start - right * frontSideSensorPosition;
    if (Obstacle(leftSensor, forward, hit)) {
        avoiding = true;
        m += 1;
    } else if (Obstacle(leftSensor, Quat::Rotate(Quat::AngleAxis(-frontSensorAngle, up), forward),
                        hit)) {
        avoiding = true;
        m += 0.5f;
    }

    // A sum of 0 with this ray hitting means both straight rays hit, -1 + 1; the x of the surface
    // normal then picks a side at full lock. Two angled hits also cancel, but this ray misses
    // then, so the target angle is 0.
    if (m == 0 && Obstacle(leftSensor, forward, hit)) {
        avoiding = true;
        m        = hit.normal.x < 0 ? -1.0f : 1.0f;
    }
    if (avoiding) targetSteerAngle = m * maxSteerAngle;
}

// A node at the car's own position steers straight.
void CarEngine::ApplySteer() {
    if (avoiding) return;
    const Ref<Transform>& node = nodes[static_cast<size_t>(currectNode) % nodes.size()];
    if (!node) return;
    // In the car's own space x is the sideways offset, so x / length runs from -1 to 1: a node at
    // (3, 0, 4) gives 3 / 5, and 0.6 * 45 is 27 degrees to the right.
    const Vector3 relative = transform()->InverseTransformPoint(node->position());
    const float   length   = Vec3::Magnitude(relative);
    targetSteerAngle       = length > kOnTheSpot ? maxSteerAngle * relative.x / length : 0;
}

void CarEngine::Drive() {
    if (!wheelFL) return;
    // Wheel circumference in m times turns per minute, times 60 / 1000 for km/h: a radius of 0.4
    // at 500 rpm is about 75. At maxSpeed the motor torque drops to 0, but no brake is applied.
    currentSpeed         = 2 * Mathf::PI * wheelFL->radius * wheelFL->rpm() * 60 / 1000;
    const float torque   = currentSpeed < maxSpeed && !isBraking ? maxMotorTorque : 0;
    wheelFL->motorTorque = torque;
    if (wheelFR) wheelFR->motorTorque = torque;
}

void CarEngine::CheckWaypointDistance() {
    const size_t          current = static_cast<size_t>(currectNode) % nodes.size();
    const Ref<Transform>& node    = nodes[current];
    // The index wraps from the last node to the first: with 4 nodes, 3 goes to 0. Steering takes
    // up the new node in the next step.
    if (node && Vec3::Distance(transform()->position(), node->position()) < kNodeReached)
        currectNode = static_cast<int>((current + 1) % nodes.size());
}

void CarEngine::Braking() {
    const float torque = isBraking ? maxBrakeTorque : 0;
    if (wheelRL) wheelRL->brakeTorque = torque;
    if (wheelRR) wheelRR->brakeTorque = torque;
}

void CarEngine::LerpToSteerAngle() {
    // With a 0.02 s step and turnSpeed 5, t is 0.1: from 0 toward 45 the wheel goes to 4.5, then
    // 8.55. The clamp keeps a long step from overshooting.
    const float t = Mathf::Clamp01(Time::deltaTime() * turnSpeed);
    for (const Ref<WheelCollider>& wheel : {wheelFL, wheelFR})
        if (wheel) wheel->steerAngle = Mathf::Lerp(wheel->steerAngle, targetSteerAngle, t);
}

REGISTER_COMPONENT(CarEngine) {
    using C = CarEngine;
    type.Field("path", &C::path)
        .Field("maxSteerAngle", &C::maxSteerAngle)
        .Field("turnSpeed", &C::turnSpeed)
        .Field("wheelFL", &C::wheelFL)
        .Field("wheelFR", &C::wheelFR)
        .Field("wheelRL", &C::wheelRL)
        .Field("wheelRR", &C::wheelRR)
        .Field("maxMotorTorque", &C::maxMotorTorque)
        .Field("maxBrakeTorque", &C::maxBrakeTorque)
        .Field("maxSpeed", &C::maxSpeed)
        .Field("centerOfMass", &C::centerOfMass)
        .Field("isBraking", &C::isBraking)
        .Field("textureNormal", &C::textureNormal)
        .Field("textureBraking", &C::textureBraking)
        .Field("carRenderer", &C::carRenderer)
        .Field("sensorLength", &C::sensorLength)
        .Field("frontSensorPosition", &C::frontSensorPosition)
        .Field("frontSideSensorPosition", &C::frontSideSensorPosition)
        .Field("frontSensorAngle", &C::frontSensorAngle)
        .Field("Sensor", &C::Sensor);
}
