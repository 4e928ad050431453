#include "services/SocialController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { SocialController::instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(SocialController) {
    type.Method("StartSocialController", &SocialController::StartSocialController);
}

void SocialController::StartSocialController() {
    Log::Info("SocialController: sign-in requested; not in this build");
}
