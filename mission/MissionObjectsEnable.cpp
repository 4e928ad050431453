/*
 * Turns the sea-port objects on or off once, in Awake, from two tables that pair member pointers
 * with missions. The day table is a plain on or off for each single object. The night table works
 * on lists and has three outcomes for a row: its own mission, a mission that leaves it alone, and
 * the rest. Both tables are walked in full whatever the mission, so a new group needs a field, a
 * table row and a registered name.
 */
#include "mission/MissionObjectsEnable.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController_Shared.h"

using M = GameState::AllMissions;

namespace {

// Empty entries in a list are skipped. With logOn, a line is logged for each object turned on,
// none for those turned off.
void SetAll(const MissionObjectsEnable::Objects& objects, bool on, bool logOn = false) {
    for (const Ref<GameObject>& obj : objects) {
        if (!obj) continue;
        obj->SetActive(on);
        if (on && logOn) Log::Info("here");
    }
}

}  // namespace

void MissionObjectsEnable::Awake() {
    using E     = MissionObjectsEnable;
    const M now = mission::CurrentMission();

    const struct {
        Ref<GameObject> E::*object;
        M                   mission;
    } days[] = {
        {&E::seaportFirstObjects, M::k_SeaPortFirst},
        {&E::seaportSecondObjects, M::k_SeaPortSecond},
        {&E::seaportCollectionObjects, M::k_SeaPortCollection},
        {&E::seaportSniperObjects, M::k_SeaPortSniper},
        {&E::seaportEnemySnipersObjects, M::k_SeaPortEnemySnipers},
        {&E::seaportSniper2Objects, M::k_SeaPortSniper2},
        {&E::seaportEnemyBazookasObjects, M::k_SeaPortEnemyBazookas},
    };
    // One pass does both jobs: in k_SeaPortSecond, seaportSecondObjects goes on and the other six
    // go off. An unset field is passed over.
    for (const auto& day : days)
        if (const Ref<GameObject>& obj = this->*day.object) obj->SetActive(now == day.mission);

    // Each night group in its own mission; elsewhere off, but for the two left alone.
    const struct {
        // on is the group itself and off its companions. leftAloneIn names a mission in which the
        // group keeps the state it has; k_None stands in the rows without such an exception.
        Objects E::*on;
        Objects E::*off;
        M           mission;
        M           leftAloneIn;
    } nights[] = {
        {&E::seaportNight_CarGunnersObjects, &E::seaportNight_CarGunnersObjectsDisable,
         M::k_SeaPortNight_CarGunners, M::k_None},
        {&E::seaportNight_CarProtectObjects, &E::seaportNight_CarProtectObjectsDisable,
         M::k_SeaPortNight_CarProtect, M::k_SeaPortNight_Thunder},
        {&E::seaportNight_FlaresObjects, &E::seaportNight_FlaresObjectsDisable,
         M::k_SeaPortNight_Flares, M::k_None},
        {&E::seaportNight_ThunderObjects, &E::seaportNight_ThunderObjectsDisable,
         M::k_SeaPortNight_Thunder, M::k_SeaPortNight_CarProtect},
        {&E::seaportNight_EscapeObjects, &E::seaportNight_EscapeObjectsDisable,
         M::k_SeaPortNight_Escape, M::k_None},
    };
    // Rows run in table order and the last call on an object wins, so an object listed in two
    // night groups can be turned off again by a later row.
    for (const auto& night : nights) {
        if (now == night.mission) {
            SetAll(this->*night.on, true, now == M::k_SeaPortNight_CarProtect);
            // Comes after the on list, so an object in both lists ends up off. Companions are
            // touched only here; in other missions they keep their state.
            SetAll(this->*night.off, false);
        } else if (now != night.leftAloneIn) {
            // In k_SeaPortNight_CarProtect this turns off the CarGunners, Flares and Escape groups
            // but skips Thunder; in k_SeaPortNight_Thunder it skips CarProtect instead.
            SetAll(this->*night.on, false);
        }
    }
}

REGISTER_COMPONENT(MissionObjectsEnable) {
    using E = MissionObjectsEnable;
    type.Field("seaportFirstObjects", &E::seaportFirstObjects)
        .Field("seaportSecondObjects", &E::seaportSecondObjects)
        .Field("seaportCollectionObjects", &E::seaportCollectionObjects)
        .Field("seaportSniperObjects", &E::seaportSniperObjects)
        .Field("seaportEnemySnipersObjects", &E::seaportEnemySnipersObjects)
        .Field("seaportSniper2Objects", &E::seaportSniper2Objects)
        .Field("seaportEnemyBazookasObjects", &E::seaportEnemyBazookasObjects)
        .Field("seaportNight_CarGunnersObjects", &E::seaportNight_CarGunnersObjects)
        .Field("seaportNight_CarGunnersObjectsDisable", &E::seaportNight_CarGunnersObjectsDisable)
        .Field("seaportNight_CarProtectObjects", &E::seaportNight_CarProtectObjects)
        .Field("seaportNight_CarProtectObjectsDisable", &E::seaportNight_CarProtectObjectsDisable)
        .Field("seaportNight_FlaresObjects", &E::seaportNight_FlaresObjects)
        .Field("seaportNight_FlaresObjectsDisable", &E::seaportNight_FlaresObjectsDisable)
        .Field("seaportNight_ThunderObjects", &E::seaportNight_ThunderObjects)
        .Field("seaportNight_ThunderObjectsDisable", &E::seaportNight_ThunderObjectsDisable)
        .Field("seaportNight_EscapeObjects", &E::seaportNight_EscapeObjects)
        .Field("seaportNight_EscapeObjectsDisable", &E::seaportNight_EscapeObjectsDisable);
}
