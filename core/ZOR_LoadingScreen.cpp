/*
 * Opens the current mission's scene as soon as it starts. The bundle path is a separate chain:
 * AssignAssetBundleNames fills the list, CopyAssetBundles skips stored files, WriteAssetBundles
 * copies a missing one and NextOrComplete moves on, until CopyComplete starts the local load. The
 * load's events, handled between OnEnable and OnDisable, lead to LoadFullGame, which opens the
 * first scene of the loaded bundle. counter and assetBundleNames carry the position through the
 * copying.
 */
#include "core/ZOR_LoadingScreen.h"

#include "core/BundleFiles.h"
#include "core/GameState.h"
#include "core/LoadLocalGame.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"

REGISTER_COMPONENT(ZOR_LoadingScreen) {
    using Z = ZOR_LoadingScreen;
    // LoadFullGame and CopyComplete are invoked below by these strings, so renaming either means
    // changing both places.
    type.Field("counter", &Z::counter)
        .Field("isGameLoaded", &Z::isGameLoaded)
        .Field("fileName", &Z::fileName)
        .Field("assetBundleNames", &Z::assetBundleNames)
        .Field("testBundleLocal", &Z::testBundleLocal)
        .Method("OnLoadGameComplete", &Z::OnLoadGameComplete)
        .Method("OnLoadGameFailed", &Z::OnLoadGameFailed)
        .Method("LoadFullGame", &Z::LoadFullGame)
        .Method("AssignAssetBundleNames", &Z::AssignAssetBundleNames)
        .Method("CopyAssetBundles", &Z::CopyAssetBundles)
        .Method("WriteAssetBundles", &Z::WriteAssetBundles)
        .Method("CopyComplete", &Z::CopyComplete);
}

void ZOR_LoadingScreen::Start() {
    const GameState& game = GameState::GetInstance();
    SceneManager::LoadScene(game.SceneName(static_cast<int>(game.currentMission)));
}

void ZOR_LoadingScreen::OnEnable() {
    Ref<ZOR_LoadingScreen> self(this);
    completeHandler_ = LoadLocalGame::loadLocalComplete.Add([self] {
        if (self) self->OnLoadGameComplete();
    });
    failedHandler_   = LoadLocalGame::loadLocalFailed.Add([self] {
        if (self) self->OnLoadGameFailed();
    });
}

void ZOR_LoadingScreen::OnDisable() {
    LoadLocalGame::loadLocalComplete.Remove(completeHandler_);
    LoadLocalGame::loadLocalFailed.Remove(failedHandler_);
    completeHandler_ = failedHandler_ = 0;
}

void ZOR_LoadingScreen::OnLoadGameComplete() {
    isGameLoaded = true;
    Invoke("LoadFullGame", 0.5f);
}

void ZOR_LoadingScreen::OnLoadGameFailed() {
    isGameLoaded = false;
    Log::Info("Game Load Failed");
}

void ZOR_LoadingScreen::LoadFullGame() {
    Log::Info("Game Load Complete");
    const Ref<LoadLocalGame> local = LoadLocalGame::CurrentLoadedGame;
    const Ref<AssetBundle>   scenes =
        local && local->sceneLoadFile ? local->sceneLoadFile->assetBundle : nullptr;
    const std::vector<std::string> paths =
        scenes ? scenes->GetAllScenePaths() : std::vector<std::string>{};
    // Reached without a current load, without its scene bundle or with a bundle that lists no
    // scene; front() below needs at least one path.
    if (paths.empty()) {
        Log::Error("ZOR_LoadingScreen on '{}': no scene bundle with a scene is loaded", name());
        return;
    }
    const std::string scene = BundleFormat::SceneName(paths.front());
    Log::Info("Scene Name = {}", scene);
    SceneManager::LoadScene(scene);
}

// Appends without clearing the list, so a second call would leave four names.
void ZOR_LoadingScreen::AssignAssetBundleNames() {
    const GameState&  game  = GameState::GetInstance();
    const std::string scene = game.SceneName(static_cast<int>(game.currentMission));
    assetBundleNames.push_back(BundleFiles::FileName(scene, true));
    assetBundleNames.push_back(BundleFiles::FileName(scene, false));
}

// The name passed in must be the entry at counter, since the loop goes on from there. With two
// names, the first already stored, counter goes from 0 to 1 and the second is tested; if that is
// stored too, counter reaches 2 and CopyComplete follows in half a second.
void ZOR_LoadingScreen::CopyAssetBundles(std::string name) {
    while (doesFileExist(name)) {
        ++counter;
        if (counter >= static_cast<int>(assetBundleNames.size())) {
            Invoke("CopyComplete", 0.5f);
            return;
        }
        name = assetBundleNames[static_cast<size_t>(counter)];
    }
    StartCoroutine(WriteAssetBundles(std::move(name)));
}

// Takes the name by value because the coroutine outlives the caller's string while it waits. Each
// failure returns without NextOrComplete, so neither the next copy nor the local load begins.
Routine ZOR_LoadingScreen::WriteAssetBundles(std::string name) {
    const auto target = BundleFiles::StoredPath(name, this->name());
    if (!target) co_return;
    const std::string source = (Application::streamingAssetsPath() / name).string();
    std::string       bytes;
    // A streaming path that is a URL, as when the data sits inside an Android package, cannot be
    // read as a plain file and is fetched by request instead.
    if (source.find("://") != std::string::npos) {
        WebRequest request = WebRequest::Get(source);
        co_await request.Send();
        if (!request.Succeeded()) {
            Log::Error("ZOR_LoadingScreen on '{}': '{}' could not be fetched ({}); the copy stops",
                       this->name(), name, request.errorText());
            co_return;
        }
        bytes = request.text();
    } else {
        auto data = Files::ReadAll(source);
        if (!data) {
            Log::Error("ZOR_LoadingScreen on '{}': no streaming file '{}'; the copy stops",
                       this->name(), source);
            co_return;
        }
        bytes = std::move(*data);
    }
    // CopyAssetBundles tests only for existence, so a partly written file would later pass as a
    // finished copy; SaveBytesAsFile therefore writes atomically.
    if (!SaveBytesAsFile(target->string(), bytes)) {
        Log::Error("ZOR_LoadingScreen on '{}': '{}' could not be stored; the copy stops",
                   this->name(), name);
        co_return;
    }
    Log::Info("Copied = {}", name);
    NextOrComplete();
}

void ZOR_LoadingScreen::NextOrComplete() {
    ++counter;
    // Goes back through CopyAssetBundles rather than straight to writing, so that a next file
    // already stored is skipped.
    if (counter >= 0 && counter < static_cast<int>(assetBundleNames.size()))
        CopyAssetBundles(assetBundleNames[static_cast<size_t>(counter)]);
    else
        Invoke("CopyComplete", 0.5f);
}

void ZOR_LoadingScreen::CopyComplete() {
    LoadLocalGame::LoadGame();
}

// A name for which StoredPath gives no path counts as missing; WriteAssetBundles then stops at the
// same lookup.
bool ZOR_LoadingScreen::doesFileExist(const std::string& name) {
    const auto path = BundleFiles::StoredPath(name, "ZOR_LoadingScreen");
    return path && Files::Exists(*path);
}

void ZOR_LoadingScreen::DeleteIfFileExist(const std::string& name) {
    const auto path = BundleFiles::StoredPath(name, "ZOR_LoadingScreen");
    if (path && Files::Exists(*path)) Files::Remove(*path);
}

bool ZOR_LoadingScreen::SaveBytesAsFile(const std::string& path, std::string_view data) {
    return Files::WriteAtomic(path, data);
}
