#include "core/ManagersDontDestroyOnLoad.h"

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"

REGISTER_COMPONENT(ManagersDontDestroyOnLoad) {
    type.Field("managers", &ManagersDontDestroyOnLoad::managers);
}

namespace {

// Set while the managers are being created: a start-up object inside them wakes then.
bool g_creating = false;

// The template holds this start-up object when it is its object or one of its parents.
bool HoldsObject(const Ref<GameObject>& tmpl, GameObject& object) {
    for (Transform* t = &object.GetTransform(); t; t = t->parent().get())
        if (&t->Owner() == tmpl.get()) return true;
    return false;
}

}  // namespace

void ManagersDontDestroyOnLoad::Awake() {
    Application::SetTargetFrameRate(60);
    if (FindObjectOfType<GameStatisticsManager>()) return;
    if (!managers) {
        Log::Error("ManagersDontDestroyOnLoad on \"{}\": no managers template; none created",
                   name());
        return;
    }
    // A template that holds the start-up object would create itself again on every wake.
    if (g_creating || HoldsObject(managers, *gameObject())) {
        Log::Error(
            "ManagersDontDestroyOnLoad on \"{}\": the managers template holds this "
            "start-up object itself; none created",
            name());
        return;
    }
    g_creating = true;
    struct Done {
        ~Done() { g_creating = false; }
    } done;
    Instantiate(managers);
}
