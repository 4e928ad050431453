#pragma once
// Asset bundles: files of scene documents and named assets (engine/bundles/BundleFormat.h),
// decoded from memory, from a file or through the bundle cache. While a bundle is loaded its
// scenes load by name through SceneManager, before a shipped scene of the same name; its assets
// load by their full name ("Prefabs/Enemy") or by its last part without an extension ("Enemy"),
// each into one object that later loads return again (a prefab entry becomes an object template,
// any other a TextAsset). Unload ends the bundle (its handles test false) and,
// when asked, destroys the objects loaded from it; otherwise they stay usable until
// Engine::Reset.
// The cache keeps the decoded contents of each file under the version it was loaded with: the
// same file and version load again without reading the file, another version reads it anew and
// replaces the entry. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/BundleFormat.h"
#include "engine/bundles/Hash128.h"
#include "engine/core/Ref.h"

class AssetBundle final : public Object {
  public:
    static constexpr const char* kFileExtension = ".bundle";

    const std::string&       name() const { return name_; }
    bool                     isStreamedSceneAssetBundle() const;  // it holds scenes
    std::vector<std::string> GetAllScenePaths() const;            // "Scenes/GamePlay3.json"
    std::vector<std::string> GetAllAssetNames() const;            // in the bundle's order
    bool                     Contains(std::string_view assetName) const;

    // The asset's object, or an empty handle (logged) when the bundle has no such asset or it
    // cannot be built.
    Ref<Object> LoadAsset(std::string_view assetName);
    template <class T>
    Ref<T> LoadAsset(std::string_view assetName) {
        return LoadAsset(assetName).As<T>();
    }
    std::vector<Ref<Object>> LoadAllAssets();  // those that could be built, in the bundle's order

    void Unload(bool unloadAllLoadedObjects);

    // None, with the reason in `error`, when the bytes are no bundle or the file cannot be read.
    static Ref<AssetBundle> LoadFromMemory(std::string_view bytes, std::string* error = nullptr);
    static Ref<AssetBundle> LoadFromFile(const std::filesystem::path& file,
                                         std::string*                 error = nullptr);
    static Ref<AssetBundle> LoadFromCacheOrFile(const std::filesystem::path& file, Hash128 version,
                                                std::string* error = nullptr);

    static std::vector<Ref<AssetBundle>> GetAllLoadedAssetBundles();  // oldest first
    static void                          UnloadAllAssetBundles(bool unloadAllObjects);
    static void                          ClearCache();

  private:
    explicit AssetBundle(std::shared_ptr<const BundleContents> contents);
    static Ref<AssetBundle> Open(std::shared_ptr<const BundleContents> contents);
    int                     IndexOf(std::string_view assetName) const;

    std::shared_ptr<const BundleContents> contents_;
    std::string                           name_;
    std::vector<Ref<Object>>              loaded_;  // per asset, empty until loaded
};
