#pragma once
// The local load of the current mission's two content bundles from the persistent data folder:
// one loader object at a time, kept across scene loads while the mission is played, which serves
// assets from the resource bundle until it is unloaded. Mission selection unloads it on every
// menu visit; the copying loading screen starts it (core/ZOR_LoadingScreen.h).

#include <string>
#include <string_view>
#include <type_traits>

#include "core/AssetBundleLoader.h"
#include "engine/base/Event.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LoadLocalGame : public Behaviour {
    COMPONENT(LoadLocalGame, Behaviour)
  public:
    static inline Ref<LoadLocalGame> CurrentLoadedGame;  // none while nothing is loaded

    Ref<AssetBundleLoader> sceneLoadFile, resourceLoadFile;  // on this object
    std::string            sceneFileName, resourceFileName;
    bool                   sceneLoaded     = false;
    bool                   resourcesLoaded = false;

    static inline Event<> loadLocalComplete, loadLocalFailed;

    // Unloads the current loader, then makes one for the current mission ("LocalLoader-" + its
    // scene name); it starts loading on its first frame.
    static void LoadGame();
    // Unloads both bundles with everything loaded from them and destroys the loader; with
    // nothing loaded it does nothing.
    static void             UnLoadCurrentGame();
    static Ref<AssetBundle> GetCurrentlyLoadedGameBundle();  // the resource bundle, or none

    // Without a current resource bundle, the shipped resource at `path` (a prefab template under
    // "Prefabs/", else a text asset); with one, its asset named by the last part of `path`.
    static Ref<Object> getAssetAccordingToAvailableResource(std::string_view path);
    template <class T>
    static Ref<T> getAssetAccordingToAvailableResource(std::string_view path);

    void OnLoadComplete(const Ref<AssetBundleLoader>& loader);
    void OnLoadFailed(const Ref<AssetBundleLoader>& loader);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    static Ref<Object> LoadShipped(std::string_view path, bool asPrefab);
    void               Subscribe();
    void               Unsubscribe();

    int completeHandler_ = 0;
    int failedHandler_   = 0;
};

template <class T>
Ref<T> LoadLocalGame::getAssetAccordingToAvailableResource(std::string_view path) {
    static_assert(std::is_same_v<T, GameObject> || std::is_same_v<T, TextAsset>,
                  "assets are prefab templates or text assets");
    if (GetCurrentlyLoadedGameBundle())
        return getAssetAccordingToAvailableResource(path).template As<T>();
    return LoadShipped(path, std::is_same_v<T, GameObject>).template As<T>();
}
