/*
 * Opens a bundle that is already on disk and reports the outcome through static events.
 * loadFileFromLocalStorage sets the name and kind and starts LoadFromStorage, which also reads
 * hash, so hash must be set before that call. The coroutine never waits for a frame: once running,
 * it goes straight through to one of its two events.
 */
#include "core/AssetBundleLoader.h"

#include "core/BundleFiles.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(AssetBundleLoader) {
    type.Field("fileName", &AssetBundleLoader::fileName)
        .Field("isScene", &AssetBundleLoader::isScene)
        .Field("progress", &AssetBundleLoader::progress)
        .Method("LoadFromStorage", &AssetBundleLoader::LoadFromStorage);
}

namespace {
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    using L = AssetBundleLoader;
    for (L::LoaderEvent* e :
         {&L::loadFromStorageComplete, &L::loadFromStorageFailed, &L::downloadProgress})
        e->Clear();
});
}  // namespace

void AssetBundleLoader::loadFileFromLocalStorage(std::string fName, bool scene) {
    fileName = std::move(fName);
    isScene  = scene;
    StartCoroutine(LoadFromStorage());
}

Routine AssetBundleLoader::LoadFromStorage() {
    const Ref<AssetBundleLoader> self(this);
    // This text is reported when StoredPath refuses the name, since the load that would overwrite
    // it is then never tried.
    std::string                  error = "not a plain file name";
    if (const auto path = BundleFiles::StoredPath(fileName, name()))
        assetBundle = AssetBundle::LoadFromCacheOrFile(*path, hash, &error);
    if (!assetBundle) {
        // An unreadable bundle fails the load, so whoever waits for it hears of it.
        Log::Error("WWW load has an error : {}", error);
        loadFromStorageFailed.Raise(self);
        co_return;
    }
    if (!isScene) assetBundle->LoadAllAssets();
    loadFromStorageComplete.Raise(self);
}
