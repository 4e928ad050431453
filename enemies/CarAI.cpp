/*
 * Drives a wheeled car along a list of waypoints with motor, brake and steering values on its
 * wheel colliders. Start picks the first target; each physics step then measures the speed and
 * runs either the forward or the reverse half, chosen by goForward. Front rays switch the car to
 * reversing, and clear front rays or a near obstacle behind switch it back. A set stop flag
 * overrides both halves and holds the brake.
 */
#include "enemies/CarAI.h"

#include <cmath>

#include "enemies/CarSpawner.h"
#include "enemies/WaypointScript.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

constexpr float kBlockedAhead  = 2;      // m: a front ray meeting something this near reverses
constexpr float kClearAhead    = 5;      // m the front rays must be clear to drive forward again
constexpr float kBlockedBehind = 1;      // m: a rear ray meeting something this near ends reversing
constexpr float kReached       = 2;      // m from a waypoint
constexpr float kSlow          = 2;      // squared speed under which a brake lets go
constexpr float kReverseShare  = 5;      // reversing torque is a fifth of the forward one
constexpr float kOnTheSpot     = 1e-3f;  // m: a target this near steers straight

}  // namespace

CarAI::CarAI()             = default;
CarAI::CarAI(const CarAI&) = default;
CarAI::~CarAI()            = default;

// --- Set-up

void CarAI::Start() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (wayPointIndex >= 0 && wayPointIndex < static_cast<int>(waypoints.size()))
        target = waypoints[static_cast<size_t>(wayPointIndex)];
    if (!target)
        Log::Warning("CarAI on '{}': no waypoint {} in its route; it stands", name(),
                     wayPointIndex);
    if (rb)
        rb->SetCenterOfMass(centerOfMass);
    else
        Log::Warning("CarAI on '{}': no Rigidbody; it cannot drive", name());
    if (hasGunner) makeChild(gunner);
    StartCoroutine(StartDelay(startDelay));
}

// Only moves the gunner to the seat's position, once; it sets no parent.
void CarAI::makeChild(const Ref<GameObject>& gunnerObj) {
    if (!gunnerObj || !gunnerPosition) return;
    gunnerObj->transform()->SetPosition(gunnerPosition->position());
}

// canGoForward is read only in Reverse, so the delay holds a car that begins with goForward false.
// One that begins with it true sets off at once.
Routine CarAI::StartDelay(float delay) {
    co_await WaitForSeconds{delay};
    canGoForward = true;
}

// --- Physics step

void CarAI::FixedUpdate() {
    if (!rb) return;
    // This is the squared speed, which saves a root, so all limits compared with it are squared
    // too: kSlow = 2 means about 1.4 m/s, and a MaxSpeed of 100 means 10 m/s.
    speed = Vec3::SqrMagnitude(rb->velocity());
    if (stop || !target) return ApplyBrake();  // a car without a route stands
    if (_applyBrake) ApplyBrake();
    if (goForward)
        DriveForward();
    else
        Reverse();
}

void CarAI::DriveForward() {
    GetSteer(true);
    // The two ray lengths keep the car from flickering between directions. An obstacle 3 m ahead
    // does not stop a car driving forward, but one already reversing backs off until 5 m are
    // clear.
    if (FrontBlocked(kBlockedAhead)) {
        goForward   = false;
        _applyBrake = true;
    } else {
        _applyBrake = false;
        SetBrakes(0);
        goForward = true;
    }
    ReachWaypoint();
    MoveCar();
}

void CarAI::ReachWaypoint() {
    if (!target || Vec3::Distance(transform()->position(), target->position()) > kReached) return;
    _applyBrake = true;
    // The stop does not end the method: the route still moves on below, so a car released at a
    // marker in mid-route heads for the next waypoint, not back to this one.
    if (doesMakeStops)
        if (auto marker = target->GetComponent<WaypointScript>(); marker && marker->doesMakeStop)
            stop = true;
    // With three waypoints last is 2: reaching index 1 moves on to 2, and reaching index 2 falls
    // through to the end-of-route behaviour.
    const int last = static_cast<int>(waypoints.size()) - 1;
    if (wayPointIndex < last) {
        ++wayPointIndex;
        target = waypoints[static_cast<size_t>(wayPointIndex)];
        return;
    }
    switch (_carBehaviour) {
        case CarBehaviour::OneWay:
            stop = true;
            break;
        case CarBehaviour::Loop:
            wayPointIndex = 0;
            target        = waypoints.empty() ? Ref<Transform>() : waypoints.front();
            break;
        case CarBehaviour::PingPong:
            break;
    }
}

// While the way ahead is blocked within 5 m it backs off at a fifth of its torque; clear ahead
// and after its start delay, or with something close behind, it drives forward again.
void CarAI::Reverse() {
    GetSteer(false);
    if (FrontBlocked(kClearAhead)) {
        _applyBrake         = false;
        const float reverse = -(acceleration * maxTorque / kReverseShare);
        SetMotor(reverse);
        // An AWD car keeps the brake torque that ApplyBrake put on until its squared speed is
        // under 2, so it loses its forward roll first. Other drives release the brake at once.
        if (_carType != CarType::AWD || speed < kSlow) SetBrakes(0);
    } else {
        goForward = canGoForward;
    }
    // Tested last so that it wins: something close behind ends reversing even if the front is
    // still blocked or the start delay is running. If the front is blocked within 2 m,
    // DriveForward turns the car back to reversing in the next step.
    if (RearBlocked()) {
        _applyBrake = false;
        SetBrakes(0);
        goForward = true;
    }
}

// Each of at most three sensors has its own hit field. The first hit ends the loop, so later
// sensors are not cast in that call. Missing sensors are skipped, and an empty list counts as
// clear.
bool CarAI::FrontBlocked(float length) {
    RaycastHit* hits[] = {&hit1, &hit2, &hit3};
    for (size_t i = 0; i < frontSensors.size() && i < 3; ++i) {
        const Ref<Transform>& sensor = frontSensors[i];
        if (sensor &&
            Physics::Raycast(sensor->position(), sensor->forward(), *hits[i], length, DetectLayer))
            return true;
    }
    return false;
}

bool CarAI::RearBlocked() {
    RaycastHit* hits[] = {&B_hit1, &B_hit2, &B_hit3};
    for (size_t i = 0; i < rearSensors.size() && i < 3; ++i) {
        const Ref<Transform>& sensor = rearSensors[i];
        if (sensor && Physics::Raycast(sensor->position(), sensor->forward(), *hits[i],
                                       kBlockedBehind, DetectLayer))
            return true;
    }
    return false;
}

// --- Wheels

// The target at the car's height, in the car's frame: its sideways share of the distance steers.
// A target at the car's own position steers straight.
void CarAI::GetSteer(bool forward) {
    if (!target) return;
    const Vector3 goal = target->position();
    const Vector3 relative =
        transform()->InverseTransformPoint(Vector3(goal.x, transform()->position().y, goal.z));
    const float length = Vec3::Magnitude(relative);
    // The sideways share is the sine of the bearing to the target. With maxSteer 40 and a target 3
    // m right and 4 m ahead, the length is 5 and the angle 40 * 3 / 5 = 24 degrees.
    float       angle  = length > kOnTheSpot ? maxSteer * relative.x / length : 0;
    // Backing up swings the nose the other way, so the mirrored angle still turns it towards the
    // target.
    if (!forward) angle = -angle;
    for (size_t i = 0; i < 2; ++i)
        if (auto wheel = Wheel(i)) wheel->steerAngle = angle;
}

void CarAI::MoveCar() {
    if (speed < MaxSpeed) {
        SetMotor(acceleration * maxTorque);
        SetBrakes(0);
        return;
    }
    // Cuts the motor on every wheel, driven or not, so none pushes against the brake.
    for (const Ref<WheelCollider>& wheel : WheelColliders)
        if (wheel) wheel->motorTorque = 0;
    SetBrakes(deceleration);
}

void CarAI::ApplyBrake() {
    SetBrakes(brakeTorque);
    // Only the request ends here. The torque stays on the wheels until SetBrakes writes another
    // value, which keeps a stopped car standing.
    if (speed < kSlow) _applyBrake = false;
}

void CarAI::SetBrakes(float torque) {
    for (const Ref<WheelCollider>& wheel : WheelColliders)
        if (wheel) wheel->brakeTorque = torque;
}

void CarAI::SetMotor(float torque) {
    // Wheels 0 and 1 are the steered pair. BWD drives 2 and 3, FWD drives 0 and 1, and any other
    // type drives all four. Wheels outside the range keep the torque they had.
    size_t first = 0, last = 4;
    if (_carType == CarType::BWD) first = 2;
    if (_carType == CarType::FWD) last = 2;
    for (size_t i = first; i < last; ++i)
        if (auto wheel = Wheel(i)) wheel->motorTorque = torque;
}

Ref<WheelCollider> CarAI::Wheel(size_t index) const {
    // An index past the list gives an empty reference, which callers skip, so a car with fewer
    // than four wheels needs no special case.
    return index < WheelColliders.size() ? WheelColliders[index] : Ref<WheelCollider>();
}

REGISTER_COMPONENT(CarAI) {
    using C = CarAI;
    // target, speed and canGoForward are not registered: Start, FixedUpdate and StartDelay set
    // them at run time.
    type.Field("_carType", &C::_carType)
        .Field("_carBehaviour", &C::_carBehaviour)
        .Field("doesMakeStops", &C::doesMakeStops)
        .Field("carSpawner", &C::carSpawner)
        .Field("WheelMeshes", &C::WheelMeshes)
        .Field("waypoints", &C::waypoints)
        .Field("WheelColliders", &C::WheelColliders)
        .Field("wayPointIndex", &C::wayPointIndex)
        .Field("rb", &C::rb)
        .Field("DetectLayer", &C::DetectLayer)
        .Field("acceleration", &C::acceleration)
        .Field("deceleration", &C::deceleration)
        .Field("brakeTorque", &C::brakeTorque)
        .Field("maxTorque", &C::maxTorque)
        .Field("MaxSpeed", &C::MaxSpeed)
        .Field("maxSteer", &C::maxSteer)
        .Field("startDelay", &C::startDelay)
        .Field("goForward", &C::goForward)
        .Field("stop", &C::stop)
        .Field("frontSensors", &C::frontSensors)
        .Field("rearSensors", &C::rearSensors)
        .Field("centerOfMass", &C::centerOfMass)
        .Field("gunner", &C::gunner)
        .Field("gunnerGun", &C::gunnerGun)
        .Field("gunnerTripod", &C::gunnerTripod)
        .Field("Player", &C::Player)
        .Field("PlayerUpper", &C::PlayerUpper)
        .Field("hasGunner", &C::hasGunner)
        .Field("hasPlayer", &C::hasPlayer)
        .Field("gunnerPosition", &C::gunnerPosition)
        .Method("ApplyBrake", &C::ApplyBrake)
        .Method("MoveCar", &C::MoveCar)
        .Method("StartDelay", &C::StartDelay);
}
