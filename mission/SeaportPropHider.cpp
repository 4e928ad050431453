/*
 * Decides once, in Awake, whether this object stays in the scene for the current seaport mission.
 * The mission's distance from the first seaport one picks both a hide flag and a protected
 * position. The sniper mission adds a second test, in which CanSeeTarget checks the cover's line
 * to that position, so the position has to be chosen before it.
 */
#include "mission/SeaportPropHider.h"

#include "core/GameState.h"
#include "enemies/CoverParent.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;

void SeaportPropHider::Awake() {
    // Missions outside the seaport range, or without an entry in positions, keep this origin.
    targetPos       = {0, 0, 0};
    const M   now   = mission::CurrentMission();
    const int n     = static_cast<int>(now);
    const int first = static_cast<int>(M::k_SeaPortFirst);
    // The range check keeps slot from going negative, which as a size_t would become a huge index.
    if (n >= first && n <= static_cast<int>(M::k_SeaPortEnemyBazookas)) {
        // The order must follow the mission enum, as must that of positions: slot 0 is
        // k_SeaPortFirst, slot 1 the mission after it.
        const bool   hides[] = {k_SeaPortFirst,        k_SeaPortSecond,       k_SeaPortCollection,
                                k_SeaPortSniper,       k_SeaPortEnemySnipers, k_SeaPortSniper2,
                                k_SeaPortEnemyBazookas};
        const size_t slot    = static_cast<size_t>(n - first);
        // No return here: the position is still filled in for an object that has just been hidden.
        if (hides[slot]) gameObject()->SetActive(false);
        if (slot < positions.size() && positions[slot])
            targetPos = positions[slot]->position();
        else
            levelobjects::LogMissing(*this, fmt::format("positions[{}]", slot),
                                     "the protected position stays at the origin");
    }
    if (now != M::k_SeaPortSniper) return;
    cp = GetComponentInChildren<CoverParent>(true);
    // An object with no cover below it is left as it was, not hidden.
    if (cp && !CanSeeTarget(targetPos)) gameObject()->SetActive(false);
}

bool SeaportPropHider::CanSeeTarget(Vector3 targetPosition) {
    if (!cp) return false;
    const Vector3 position = cp->transform()->position();
    // A hit on searchMask means something stands between cover and target.
    if (Physics::Linecast(position, targetPosition, searchMask.value)) return false;
    const Vector3 toCover = position - targetPosition;
    // Points closer than this give no usable direction for an angle.
    if (Vec3::Magnitude(toCover) < 1e-5f) return false;
    return Vec3::Angle(cp->transform()->forward(), toCover) > 0;
}

REGISTER_COMPONENT(SeaportPropHider) {
    using S = SeaportPropHider;
    type.Field("k_SeaPortFirst", &S::k_SeaPortFirst)
        .Field("k_SeaPortSecond", &S::k_SeaPortSecond)
        .Field("k_SeaPortCollection", &S::k_SeaPortCollection)
        .Field("k_SeaPortSniper", &S::k_SeaPortSniper)
        .Field("k_SeaPortEnemySnipers", &S::k_SeaPortEnemySnipers)
        .Field("k_SeaPortSniper2", &S::k_SeaPortSniper2)
        .Field("k_SeaPortEnemyBazookas", &S::k_SeaPortEnemyBazookas)
        .Field("positions", &S::positions)
        .Field("searchMask", &S::searchMask)
        .Field("cp", &S::cp)
        .Field("targetPos", &S::targetPos)
        .Method("CanSeeTarget", &S::CanSeeTarget);
}
