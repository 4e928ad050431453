/*
 * Drives the jeep along its waypoints, one target at a time, and stages the stop. Update calls
 * Drive until Arrive sets carstopped; from then on it only watches for the moment to hide the
 * marker. Arrive also schedules StartAnim, which turns the start camera to the jeep.
 */
#include "mission/JeepMove.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/StartCamScript.h"

namespace {

using M = GameState::AllMissions;

constexpr float kStoppingDistance = 1;     // m
// Wider than the stopping distance, so an agent that halts 1 m short still counts as arrived.
constexpr float kArrival          = 2;     // m from a waypoint counts as there
constexpr float kCameraDelay      = 0.9f;  // s from the stop until the camera follows

bool InMission() {
    return GameState::GetInstance().currentMission == M::k_JungleNight_Sniper;
}

}  // namespace

void JeepMove::Awake() {
    if (InMission()) return;
    // Switches off the whole hierarchy from the root down, not just the jeep's own object.
    transform()->root()->gameObject()->SetActive(false);
    SetEnabled(false);
    if (auto grenade = GameObject::Find("Grenade_Low")) Destroy(grenade);
}

void JeepMove::Start() {
    if (auto found = GetComponent<NavMeshAgent>()) agent = found;
}

void JeepMove::Update() {
    if (!InMission()) return;
    if (!carstopped) {
        if (agent) Drive();
    } else {
        HideMarkerWhenClear();
    }
}

void JeepMove::Drive() {
    const int count = static_cast<int>(waypoints.size());
    if (waypointIndex < 0 || waypointIndex >= count || !waypoints[waypointIndex]) {
        // A jeep without its route stands where it is.
        if (!warnedRoute_)
            levelobjects::LogMissing(*this, "waypoint " + std::to_string(waypointIndex),
                                     "the jeep stands");
        warnedRoute_ = true;
        return;
    }
    const Vector3 target    = waypoints[waypointIndex]->position();
    agent->stoppingDistance = kStoppingDistance;
    agent->SetDestination(target);
    // Only the last waypoint gets half speed: with 6 waypoints, index 5 is the only one above 4,
    // and 5 m/s becomes 2.5.
    agent->speed = waypointIndex > count - 2 ? timeTillStop / 2 : timeTillStop;
    if (Vec3::Distance(transform()->position(), target) >= kArrival) return;
    // Returning before the increment keeps waypointIndex on the last valid entry.
    if (waypointIndex == count - 1) return Arrive();
    // With 6 waypoints this fires on reaching index 2, three before the last. A route of fewer
    // than four has no such index, so the animator is left alone.
    if (waypointIndex == count - 4 && animator) animator->SetInteger("animState", 1);
    waypointIndex += 1;
}

void JeepMove::Arrive() {
    // Update stops calling Drive once this is set, so the enemies are spawned a single time.
    carstopped = true;
    agent->SetEnabled(false);
    if (canvas) canvas->SetActive(true);
    if (cube) cube->SetEnabled(true);
    if (auto controller = GameController::instance)
        controller->SpawnMissionEnemies();
    else
        levelobjects::LogMissing(*this, "mission controller", "no enemies spawned");
    Invoke("StartAnim", kCameraDelay);
}

void JeepMove::HideMarkerWhenClear() {
    // The activeSelf test skips the work once the marker is hidden. Reaching the required count
    // exactly is enough.
    if (canvas && canvas->activeSelf() &&
        GUIManagerInGame::KilledAnimals >= GameController::enemiesShouldDie)
        canvas->SetActive(false);
}

void JeepMove::StartAnim() {
    // Each lookup passes an empty reference on to the next, so one test at the end covers a
    // missing controller, camera or script.
    auto controller = GameController::instance;
    auto camera     = controller ? controller->startCam : Ref<Camera>();
    auto script     = camera ? camera->GetComponent<StartCamScript>() : Ref<StartCamScript>();
    if (!script) return levelobjects::LogMissing(*this, "start camera", "it does not follow");
    // A hit on the target before this already widens the camera toward the begin of play, and
    // that widening is asked only once: following now would stop it and play would never begin.
    if (script->zoomout && !script->zoomin) return;
    script->AssignStartCameraTarget(transform());
}

// "StartAnim" must keep this name because Arrive schedules it by string.
REGISTER_COMPONENT(JeepMove) {
    using J = JeepMove;
    type.Field("timeTillStop", &J::timeTillStop)
        .Field("carstopped", &J::carstopped)
        .Field("controller", &J::controller)
        .Field("gravity", &J::gravity)
        .Field("vSpeed", &J::vSpeed)
        .Field("canvas", &J::canvas)
        .Field("cube", &J::cube)
        .Field("waypoints", &J::waypoints)
        .Field("waypointIndex", &J::waypointIndex)
        .Field("agent", &J::agent)
        .Field("animator", &J::animator)
        .Method("StartAnim", &J::StartAnim);
}
