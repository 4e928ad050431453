/*
 * Makes one car per call from a template and gives its driver the route and a link back to this
 * spawner. Through that link the car's explosion asks for the next one, and Cars counts down until
 * the chain ends at 0.
 */
#include "enemies/CarSpawner.h"

#include "enemies/CarAI.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

// A negative count is a broken table: it spawns nothing.
Ref<GameObject> CarSpawner::SpawnCar() {
    if (Cars <= 0) {
        if (Cars < 0)
            Log::Warning("CarSpawner on '{}': a count of {} cars spawns none", name(), Cars);
        return {};
    }
    if (!car) {
        Log::Warning("CarSpawner on '{}': no car template; {} cars are not spawned", name(), Cars);
        return {};
    }
    Ref<GameObject> made = Instantiate(car, transform()->position(), transform()->rotation());
    if (auto driver = made->GetComponent<CarAI>()) {
        driver->carSpawner = this;
        driver->waypoints  = waypoints;
    } else {
        Log::Warning("CarSpawner on '{}': the car template has no CarAI; it gets no route", name());
    }
    // Lowered only once a car is made, so a call that fails for want of a template uses up none.
    Cars -= 1;
    return made;
}

REGISTER_COMPONENT(CarSpawner) {
    type.Field("car", &CarSpawner::car)
        .Field("gunner", &CarSpawner::gunner)
        .Field("waypoints", &CarSpawner::waypoints)
        .Field("Cars", &CarSpawner::Cars)
        .Field("doReset", &CarSpawner::doReset)
        .Method("SpawnCar", &CarSpawner::SpawnCar);
}
