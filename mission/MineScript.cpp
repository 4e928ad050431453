/*
 * Sets a mine off once, either when a collider enters its trigger or by a direct call; both ways
 * end in ForceExplode. The activated flag guards it: Start arms it and the first call clears it.
 * The blast then goes to the GrenadeScript on the same object and the count to the
 * LandMineManager, each with a log line if it is absent.
 */
#include "mission/MineScript.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "mission/GameController_Shared.h"
#include "mission/LandMineManager.h"
#include "mission/LevelObjects_Shared.h"
#include "player/GrenadeScript.h"

using M = GameState::AllMissions;
using namespace levelobjects;

namespace {

constexpr int kMissionObjectLayer = 10;  // the shootable parts of bombs, mines and targets

}  // namespace

void MineScript::Start() {
    if (auto blink = GetComponentInChildren<Animator>()) blink->Play("RedLightAnimation");
    activated = true;
}

// Its own parts, on the mission-object layer, never set it off; in mission 9 nothing walking does.
void MineScript::OnTriggerEnter(const Ref<Collider>& other) {
    if (other->gameObject()->layer == kMissionObjectLayer) return;
    if (!mission::IsMission({M::k_JungleNight_Getaway})) ForceExplode();
}

void MineScript::ForceExplode() {
    if (!activated) return;
    // Cleared before the blast, so a call that comes back here while it runs returns at once and
    // the mine is counted once.
    activated = false;
    if (auto explosive = GetComponent<GrenadeScript>())
        explosive->ExplodeLandMine();
    else
        LogMissing(*this, "explosive (GrenadeScript)", "no blast");
    if (auto counter = LandMineManager::instance)
        counter->DecrementMine();
    else
        LogMissing(*this, "land mine manager", "the mine is not counted");
}

REGISTER_COMPONENT(MineScript) {
    type.Field("activated", &MineScript::activated)
        .Field("redLight", &MineScript::redLight)
        .Method("ForceExplode", &MineScript::ForceExplode);
}
