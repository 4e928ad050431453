#include "mission/HostageScript.h"

#include "engine/core/TypeRegistry.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageManager.h"

namespace {
using M = GameState::AllMissions;
}  // namespace

void HostageScript::ApplyDamage(float damage, Vector3, Vector3, bool, bool shotByPlayer) {
    if (hitPoints > 0) {
        hitPoints -= damage;
        return;
    }
    friendlyFire = shotByPlayer;
    Invoke("Die", 0.25f);
}

bool HostageScript::CanBeHitByEnemies() const {
    const auto controller = GameController::instance;
    return timerValue < 1 || (controller && controller->alarmRaised) ||
           mission::IsMission({M::k_PathwayRescue_Hostage});
}

// Standing up and running to the goal come with the hostage code.
void HostageScript::ReleaseHostage() {
    if (hostageState != HostageState::TiedUp || dead) return;
    hostageState = HostageState::StandTransition;
    if (auto manager = HostageManager::instance) manager->HostagesSaved(id);
}

void HostageScript::Die() {
    dead = true;
}

REGISTER_COMPONENT(HostageScript) {
    type.Field("timerValue", &HostageScript::timerValue)
        .Field("dead", &HostageScript::dead)
        .Field("hitPoints", &HostageScript::hitPoints)
        .Method("ReleaseHostage", &HostageScript::ReleaseHostage)
        .Method("Die", &HostageScript::Die);
}
