#include "services/FacebookSdkInit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { FacebookSdkInit::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(FacebookSdkInit) {}

void FacebookSdkInit::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // As a child of the persistent managers the object goes with them.
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}
