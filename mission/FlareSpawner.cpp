/*
 * Start launches one endless coroutine that waits, then makes a flare, so the first flare comes a
 * full delay after the start. The delay is copied into the coroutine, and changing spawnDelay
 * later leaves the running loop as it was.
 */
#include "mission/FlareSpawner.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "mission/LevelObjects_Shared.h"

void FlareSpawner::Start() {
    StartCoroutine(Spawn(spawnDelay));
}

Routine FlareSpawner::Spawn(float delay) {
    if (!flarePrefab) {
        levelobjects::LogMissing(*this, "flare template", "no flares");
        co_return;
    }
    for (;;) {
        co_await WaitForSeconds{delay};
        if (!flarePrefab) co_return;
        Instantiate(flarePrefab, transform()->position(), Quat::identity());
    }
}

REGISTER_COMPONENT(FlareSpawner) {
    type.Field("flarePrefab", &FlareSpawner::flarePrefab)
        .Field("spawnDelay", &FlareSpawner::spawnDelay)
        .Method("Spawn", &FlareSpawner::Spawn);
}
