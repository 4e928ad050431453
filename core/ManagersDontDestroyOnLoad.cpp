#include "core/ManagersDontDestroyOnLoad.h"

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"

REGISTER_COMPONENT(ManagersDontDestroyOnLoad) {
    type.Field("managers", &ManagersDontDestroyOnLoad::managers);
}

void ManagersDontDestroyOnLoad::Awake() {
    Application::SetTargetFrameRate(60);
    if (FindObjectOfType<GameStatisticsManager>()) return;
    if (!managers) {
        Log::Error("ManagersDontDestroyOnLoad on \"{}\": no managers template; none created",
                   name());
        return;
    }
    Instantiate(managers);
}
