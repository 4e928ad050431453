/*
 * Picks one entry of allLoadingScreens at random on each enable and puts it on the loading image,
 * so a picture can repeat. With no pictures or no image it logs a warning and changes nothing.
 */
#include "core/LoadingScreenManager.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"

REGISTER_COMPONENT(LoadingScreenManager) {
    type.Field("allLoadingScreens", &LoadingScreenManager::allLoadingScreens)
        .Field("loading", &LoadingScreenManager::loading);
}

void LoadingScreenManager::OnEnable() {
    if (allLoadingScreens.empty() || !loading) {
        Log::Warning("LoadingScreenManager on '{}': {}; no picture shown", name(),
                     loading ? "no loading pictures" : "no loading image");
        return;
    }
    const int i     = Random::Range(0, static_cast<int>(allLoadingScreens.size()));
    loading->sprite = allLoadingScreens[static_cast<size_t>(i)];
}
