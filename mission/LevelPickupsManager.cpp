/*
 * Looks up the current mission in a fixed table at start and activates the scene object that its
 * row points to. The table holds pointers to members, so each row names a field of the manager and
 * Start applies it to its own instance. Missions can share a group by naming the same field. A
 * mission without a row passes silently, while a row whose field is unset is logged.
 */
#include "mission/LevelPickupsManager.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;

namespace {

using L = LevelPickupsManager;

// Pairs a mission with a field, not with an object: the scene objects are not known at compile
// time, but the field's place in the class is, which lets the table be constexpr.
struct PickupRow {
    M               mission;
    Ref<GameObject> L::*group;
};
// Each mission stands in one row at most. A new mission needs a row here to get pickups, and a new
// group also needs its field in the class and its registration below.
constexpr PickupRow kPickups[] = {
    {M::k_JungleDay_Easy, &L::pickupJungleDay_Easy},
    {M::k_JungleDay_Hostages, &L::pickupJungleDay_Hostages},
    {M::k_PathwayToTunnel_Part1, &L::pickupPathwayToTunnel_Part1},
    {M::k_PathwayToTunnel_Part2, &L::pickupPathwayToTunnel_Part2},
    {M::k_TunnelBombs, &L::pickupTunnelBombs},
    {M::k_TunnelDark, &L::pickupTunnelDark},
    {M::k_JungleNight_First, &L::pickupJungleNight_First},
    {M::k_JungleNight_Sniper, &L::pickupJungleNight_Sniper},
    {M::k_JungleNight_Getaway, &L::pickupJungleNight_Getaway},
    {M::k_CompoundNight_Boss, &L::pickupCompoundNight_Boss},
    {M::k_CompoundDay_Gunners, &L::pickupCompoundDay_Gunners},
    {M::k_CompoundDay_Bombers, &L::pickupCompoundDay_Bombers},
    {M::k_PathwayBackwards_Part1, &L::pickupPathwayBackwards_Part1},
    {M::k_PathwayBackwards_Part2, &L::pickupPathwayBackwards_Part2},
    {M::k_JungleDaySniper_Legendary, &L::pickupJungleDaySniper_Legendary},
    {M::k_CompoundNight_StealthHostage, &L::pickupCompoundNight_Boss},
    {M::k_CompoundNight_Documents, &L::pickupCompoundNight_Boss},
    {M::k_TunnelCollection, &L::pickupTunnelBombs},
    {M::k_TunnelDestruction, &L::pickupTunnelBombs},
};

}  // namespace

void LevelPickupsManager::Start() {
    const M now = mission::CurrentMission();
    // For k_TunnelCollection the loop skips ahead to its row, reads pickupTunnelBombs through the
    // member pointer and activates that object. Groups of other missions are not switched off
    // here, so they must already be inactive in the scene.
    for (const PickupRow& row : kPickups) {
        if (row.mission != now) continue;
        if (const Ref<GameObject>& group = this->*row.group)
            group->SetActive(true);
        else
            levelobjects::LogMissing(*this, "the mission's pickup group", "no pickups");
    }
}

// Each group the table refers to is registered under its field name; an unregistered one could not
// be filled through the type registry.
REGISTER_COMPONENT(LevelPickupsManager) {
    type.Field("pickupJungleDay_Easy", &L::pickupJungleDay_Easy)
        .Field("pickupJungleDay_Hostages", &L::pickupJungleDay_Hostages)
        .Field("pickupPathwayToTunnel_Part1", &L::pickupPathwayToTunnel_Part1)
        .Field("pickupPathwayToTunnel_Part2", &L::pickupPathwayToTunnel_Part2)
        .Field("pickupTunnelBombs", &L::pickupTunnelBombs)
        .Field("pickupTunnelDark", &L::pickupTunnelDark)
        .Field("pickupJungleNight_First", &L::pickupJungleNight_First)
        .Field("pickupJungleNight_Sniper", &L::pickupJungleNight_Sniper)
        .Field("pickupJungleNight_Getaway", &L::pickupJungleNight_Getaway)
        .Field("pickupCompoundNight_Boss", &L::pickupCompoundNight_Boss)
        .Field("pickupCompoundDay_Gunners", &L::pickupCompoundDay_Gunners)
        .Field("pickupCompoundDay_Bombers", &L::pickupCompoundDay_Bombers)
        .Field("pickupPathwayBackwards_Part1", &L::pickupPathwayBackwards_Part1)
        .Field("pickupPathwayBackwards_Part2", &L::pickupPathwayBackwards_Part2)
        .Field("pickupJungleDaySniper_Legendary", &L::pickupJungleDaySniper_Legendary);
}
