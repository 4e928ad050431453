#include "services/AppRating.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { AppRating::instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(AppRating) {
    type.Method("LaunchReview", &AppRating::LaunchReview);
}

Routine AppRating::LaunchReview() {
    Log::Info("AppRating: review flow requested; not in this build");
    co_return;
}
