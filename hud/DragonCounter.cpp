/*
 * Turns shared hit and kill counts into a won mission. Update compares the static counters with
 * the total each frame; when a test holds, it stops the countdown through GUI_Controllerr and
 * starts a coroutine that sets the result flags there.
 */
#include "hud/DragonCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "hud/GUI_Controller.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] {
    DragonCounter::killedanimals = 0;
    DragonCounter::totalanimals  = 0;
    DragonCounter::headshoots    = 0;
    DragonCounter::bodyshoots    = 0;
});
}  // namespace

REGISTER_COMPONENT(DragonCounter) {
    type.Field("totalkilled", &DragonCounter::totalkilled)
        .Method("MissionCompleteAfterWait", &DragonCounter::MissionCompleteAfterWait);
}

void DragonCounter::Start() {
    totalkilled   = 10;
    headshoots    = 0;
    bodyshoots    = 0;
    killedanimals = 0;
}

void DragonCounter::Update() {
    totalkilled = headshoots + bodyshoots;
    // Hits may pass the total, but kills must equal it: with a total of 5, 4 head and 2 body hits
    // pass.
    if (totalkilled >= totalanimals) {
        GUI_Controllerr::timerstop = true;
        StartCoroutine(MissionCompleteAfterWait());
    }
    if (totalanimals == killedanimals) {
        GUI_Controllerr::timerstop = true;
        StartCoroutine(MissionCompleteAfterWait());
    }
}

Routine DragonCounter::MissionCompleteAfterWait() {
    co_await WaitForSeconds{2};
    GUI_Controllerr::missionfailed  = false;
    GUI_Controllerr::missionsuccess = true;
}
