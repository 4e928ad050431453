/*
 * Registers the fields and StartCopying by name; StartCopying has an empty body, so calling it
 * changes nothing.
 */
#include "core/ZOR_LoadingScreenVideo.h"

#include "engine/core/TypeRegistry.h"
#include "menus/SplashScreen.h"

REGISTER_COMPONENT(ZOR_LoadingScreenVideo) {
    using Z = ZOR_LoadingScreenVideo;
    type.Field("counter", &Z::counter)
        .Field("assetBundleNames", &Z::assetBundleNames)
        .Field("splashObject", &Z::splashObject)
        .Method("StartCopying", &Z::StartCopying);
}
