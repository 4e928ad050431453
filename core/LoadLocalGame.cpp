/*
 * Loads a mission's scene and resource bundles through two AssetBundleLoader components on one
 * persistent object. LoadGame builds and subscribes that object, Start hands both loaders their
 * hashes and file names, and the loaders report back through events shared by all loaders. Once
 * both have succeeded, loadLocalComplete is raised; the first failure of either raises
 * loadLocalFailed instead. Asset lookups then go to the resource bundle of CurrentLoadedGame, or
 * to the shipped resources while there is none.
 */
#include "core/LoadLocalGame.h"

#include "core/BundleFiles.h"
#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Resources.h"

REGISTER_COMPONENT(LoadLocalGame) {
    type.Field("sceneLoadFile", &LoadLocalGame::sceneLoadFile)
        .Field("resourceLoadFile", &LoadLocalGame::resourceLoadFile)
        .Field("sceneFileName", &LoadLocalGame::sceneFileName)
        .Field("resourceFileName", &LoadLocalGame::resourceFileName)
        .Field("sceneLoaded", &LoadLocalGame::sceneLoaded)
        .Field("resourcesLoaded", &LoadLocalGame::resourcesLoaded);
}

namespace {

// These statics outlive any scene, so an engine reset has to drop the loader and the listeners
// explicitly.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    LoadLocalGame::CurrentLoadedGame = nullptr;
    LoadLocalGame::loadLocalComplete.Clear();
    LoadLocalGame::loadLocalFailed.Clear();
});

// Text that does not parse is logged and gives a default hash, so loading still goes ahead.
Hash128 ParseHash(const std::string& hex, const std::string& what) {
    if (auto h = Hash128::Parse(hex)) return *h;
    Log::Warning("LoadLocalGame: the {} hash '{}' is not 32 hexadecimal digits; using 0", what,
                 hex);
    return {};
}

}  // namespace

void LoadLocalGame::LoadGame() {
    UnLoadCurrentGame();
    const GameState&   game  = GameState::GetInstance();
    const std::string  scene = game.SceneName(static_cast<int>(game.currentMission));
    Ref<GameObject>    go    = GameObject::Create("LocalLoader-" + scene);
    Ref<LoadLocalGame> local = go->AddComponent<LoadLocalGame>();
    // Start dereferences both loaders and reads both file names, so they must be set before the
    // object's first frame.
    local->resourceLoadFile  = go->AddComponent<AssetBundleLoader>();
    local->sceneLoadFile     = go->AddComponent<AssetBundleLoader>();
    local->sceneFileName     = BundleFiles::FileName(scene, true);
    local->resourceFileName  = BundleFiles::FileName(scene, false);
    local->Subscribe();
    DontDestroyOnLoad(go);
    CurrentLoadedGame = local;
}

void LoadLocalGame::Start() {
    const GameState& game    = GameState::GetInstance();
    const int        mission = static_cast<int>(game.currentMission);
    resourceLoadFile->hash   = ParseHash(game.ResourcesHash(mission), "resource");
    sceneLoadFile->hash      = ParseHash(game.SceneHash(mission), "scene");
    sceneLoadFile->loadFileFromLocalStorage(sceneFileName, true);
    resourceLoadFile->loadFileFromLocalStorage(resourceFileName, false);
}

void LoadLocalGame::OnLoadComplete(const Ref<AssetBundleLoader>& loader) {
    Log::Info("Success:{}", loader->fileName);
    // Remembering the earlier state makes the completion event fire just once, on the report that
    // sets the second flag, in whichever order the bundles arrive.
    const bool before = sceneLoaded && resourcesLoaded;
    if (loader == sceneLoadFile) sceneLoaded = true;
    if (loader == resourceLoadFile) resourcesLoaded = true;
    if (!before && sceneLoaded && resourcesLoaded) loadLocalComplete.Raise();
}

void LoadLocalGame::OnLoadFailed(const Ref<AssetBundleLoader>& loader) {
    Log::Info("Fail:{}", loader->fileName);
    // The events carry reports from other loaders too, so one that is neither of this object's
    // pair is ignored.
    if (loader != sceneLoadFile && loader != resourceLoadFile) return;
    // Unsubscribing first means that a later report from the other bundle can raise neither a
    // second failure nor a completion.
    Unsubscribe();
    loadLocalFailed.Raise();
}

void LoadLocalGame::OnDisable() {
    Unsubscribe();
}

void LoadLocalGame::Subscribe() {
    // Dropping earlier handlers first keeps a repeated call from registering twice and losing the
    // old ids, which Remove needs.
    Unsubscribe();
    Ref<LoadLocalGame> self(this);
    completeHandler_ = AssetBundleLoader::loadFromStorageComplete.Add(
        [self](const Ref<AssetBundleLoader>& l) { self->OnLoadComplete(l); });
    failedHandler_ = AssetBundleLoader::loadFromStorageFailed.Add(
        [self](const Ref<AssetBundleLoader>& l) { self->OnLoadFailed(l); });
}

void LoadLocalGame::Unsubscribe() {
    if (completeHandler_) AssetBundleLoader::loadFromStorageComplete.Remove(completeHandler_);
    if (failedHandler_) AssetBundleLoader::loadFromStorageFailed.Remove(failedHandler_);
    completeHandler_ = failedHandler_ = 0;
}

void LoadLocalGame::UnLoadCurrentGame() {
    Ref<LoadLocalGame> current = CurrentLoadedGame;
    // Cleared before the bundles go, so lookups made from here on find no current bundle and use
    // the shipped resources.
    CurrentLoadedGame          = nullptr;
    if (!current.get()) return;
    for (const Ref<AssetBundleLoader>& loader : {current->sceneLoadFile, current->resourceLoadFile})
        if (loader.get() && loader->assetBundle) loader->assetBundle->Unload(true);
    if (current) Destroy(current->gameObject());
}

Ref<AssetBundle> LoadLocalGame::GetCurrentlyLoadedGameBundle() {
    if (!CurrentLoadedGame || !CurrentLoadedGame->resourceLoadFile) return nullptr;
    Ref<AssetBundle> bundle = CurrentLoadedGame->resourceLoadFile->assetBundle;
    return bundle ? bundle : nullptr;
}

Ref<Object> LoadLocalGame::getAssetAccordingToAvailableResource(std::string_view path) {
    if (Ref<AssetBundle> bundle = GetCurrentlyLoadedGameBundle()) {
        // The bundle is asked for the bare asset name: "Prefabs/A/B" becomes "B", and a path
        // without a slash is used whole.
        const size_t slash = path.rfind('/');
        return bundle->LoadAsset(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return LoadShipped(path, path.rfind("Prefabs/", 0) == 0);
}

Ref<Object> LoadLocalGame::LoadShipped(std::string_view path, bool asPrefab) {
    if (asPrefab) return Prefabs::Load(path);
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    return TextAsset::Create(std::string(path), std::move(*text));
}
