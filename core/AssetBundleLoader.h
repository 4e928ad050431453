#pragma once
// Loads one stored content bundle from the persistent data folder through the engine's bundle
// cache, with the mission's version hash. Subscribers of the static events hear of the outcome,
// each with the loader; a resource bundle has all its assets loaded at once.

#include <string>

#include "engine/base/Event.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Hash128.h"
#include "engine/core/Component.h"

class AssetBundleLoader : public Behaviour {
    COMPONENT(AssetBundleLoader, Behaviour)
  public:
    using LoaderEvent = Event<const Ref<AssetBundleLoader>&>;

    Ref<AssetBundle> assetBundle;       // the loaded bundle, or none
    std::string      fileName;          // stored file name, with the extension
    Hash128          hash;              // version for the engine's cache
    bool             isScene  = false;  // scene bundle, else resource bundle
    float            progress = 0;      // not written

    static inline LoaderEvent loadFromStorageComplete, loadFromStorageFailed;
    static inline LoaderEvent downloadProgress;  // never raised

    void    loadFileFromLocalStorage(std::string fName, bool isScene);
    Routine LoadFromStorage();
};
