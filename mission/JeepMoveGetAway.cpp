#include "mission/JeepMoveGetAway.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "mission/LandMineManager.h"
#include "mission/LevelObjects_Shared.h"

namespace {

using M = GameState::AllMissions;

constexpr float kStoppingDistance = 1;  // m
constexpr float kArrival          = 2;  // m from a waypoint counts as there
constexpr float kStartDelay       = 2;  // s after the jeep's start
constexpr int   kFinishObjective  = 2;
constexpr int   kMinefieldHint    = 1;  // the objective whose text the minefield banner shows

bool InMission() {
    return GameState::GetInstance().currentMission == M::k_JungleNight_Getaway;
}

}  // namespace

void JeepMoveGetAway::Awake() {
    if (InMission()) return;
    transform()->root()->gameObject()->SetActive(false);
    SetEnabled(false);
}

void JeepMoveGetAway::Start() {
    if (auto found = GetComponent<NavMeshAgent>()) agent = found;
    Invoke("StartJeep", kStartDelay);
}

void JeepMoveGetAway::Update() {
    if (InMission() && !carstopped && agent) Drive();
}

void JeepMoveGetAway::Drive() {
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
    agent->speed            = speed;
    agent->SetDestination(target);
    if (Vec3::Distance(transform()->position(), target) >= kArrival) return;
    if (waypointIndex == count - 1) return Finish();
    if (waypointIndex == kMinefieldWaypoint) WaitAtMinefield();
    waypointIndex += 1;
}

void JeepMoveGetAway::Finish() {
    carstopped = true;
    agent->SetEnabled(false);
    GameState::GetInstance().shouldFinishLevel = true;
    levelobjects::CompleteObjective(*this, kFinishObjective);
}

// The jeep waits only while a mine remains: the last mine's blast is what sends it on, so a field
// already cleared lets it drive through instead of holding it for good.
void JeepMoveGetAway::WaitAtMinefield() {
    auto mines = LandMineManager::instance;
    if (mines && mines->totalMines <= 0) return;
    StopJeep();
    levelobjects::Banner(*this, levelobjects::ObjectiveText(*this, kMinefieldHint), 1);
}

void JeepMoveGetAway::StartJeep() {
    carstopped = false;
    if (agent) agent->SetEnabled(true);
}

void JeepMoveGetAway::StopJeep() {
    carstopped = true;
    if (agent) agent->SetEnabled(false);
}

REGISTER_COMPONENT(JeepMoveGetAway) {
    using J = JeepMoveGetAway;
    type.Field("agent", &J::agent)
        .Field("animator", &J::animator)
        .Field("speed", &J::speed)
        .Field("waypoints", &J::waypoints)
        .Field("waypointIndex", &J::waypointIndex)
        .Field("carstopped", &J::carstopped)
        .Field("jeepBody", &J::jeepBody)
        .Method("StartJeep", &J::StartJeep)
        .Method("StopJeep", &J::StopJeep);
}
