/*
 * Turns the first trigger contact into a single explosion call and schedules the rocket's removal
 * at its start, contact or not.
 */
#include "enemies/BazookaTrigger.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "player/GrenadeScript.h"

namespace {

constexpr float kLifetime = 3;  // s a rocket flies at most

}  // namespace

void BazookaTrigger::Start() {
    Destroy(gameObject(), kLifetime);
}

void BazookaTrigger::OnTriggerEnter(const Ref<Collider>&) {
    if (triggered) return;
    // Set before the explosion, so a further contact, even one reported while it runs, returns
    // early.
    triggered = true;
    if (auto explosive = GetComponent<GrenadeScript>())
        explosive->ExplodeBazooka();
    else
        Log::Warning("BazookaTrigger on '{}': no GrenadeScript; the rocket does not explode",
                     name());
}

REGISTER_COMPONENT(BazookaTrigger) {
    type.Field("triggered", &BazookaTrigger::triggered);
}
