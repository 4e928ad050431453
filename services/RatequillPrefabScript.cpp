#include "services/RatequillPrefabScript.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { RatequillPrefabScript::Instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(RatequillPrefabScript) {
    type.Method("Configure", &RatequillPrefabScript::Configure);
}

// The first copy survives scene loads; a later one removes its object.
void RatequillPrefabScript::Awake() {
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

void RatequillPrefabScript::Configure() {
    Log::Info("RatequillPrefabScript: rate conditions are not configured in this build");
}
