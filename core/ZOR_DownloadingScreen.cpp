/*
 * Fetches a mission's bundles one after the other and reports to LevelManager's panel.
 * DownloadScene subscribes to the downloader events and starts the scene download; its success
 * starts the resource download, whose success unsubscribes and closes the panel. The events are
 * shared by all downloaders, so each handler first asks Ours whether the loader is one of the two
 * held here. A failure or the close button ends the run and clears the current mission.
 */
#include "core/ZOR_DownloadingScreen.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"
#include "menus/LevelManager.h"

REGISTER_COMPONENT(ZOR_DownloadingScreen) {
    using Z = ZOR_DownloadingScreen;
    // DownloadFailed is overloaded, so the cast picks the version without arguments for calls by
    // name.
    type.Field("sceneDownloader", &Z::sceneDownloader)
        .Field("resourceDownloader", &Z::resourceDownloader)
        .Field("fileName", &Z::fileName)
        .Field("downloadBarScaleX", &Z::downloadBarScaleX)
        .Field("baseUrl", &Z::baseUrl)
        .Method("DownloadScene", &Z::DownloadScene)
        .Method("DownloadFailed", static_cast<void (Z::*)()>(&Z::DownloadFailed));
}

namespace {
void DestroyObjectOf(const Ref<AssetBundleDownloader>& downloader) {
    if (downloader) Destroy(downloader->gameObject());
}
void DropBundle(const Ref<AssetBundleDownloader>& downloader) {
    if (downloader->assetBundle) downloader->assetBundle->Unload(false);
}
}  // namespace

void ZOR_DownloadingScreen::DownloadScene(const std::string& file) {
    Subscribe();
    // A download started again replaces the one under way.
    DestroyObjectOf(sceneDownloader);
    DestroyObjectOf(resourceDownloader);
    // Cleared so that Ours matches nothing from an earlier run while the new scene download is
    // under way.
    resourceDownloader = nullptr;
    // Set before StartDownload, which reads it now and again for the resource bundle.
    fileName           = Localization::ToLowerInvariant(file);
    sceneDownloader    = StartDownload("scene", true);
}

Ref<AssetBundleDownloader> ZOR_DownloadingScreen::StartDownload(const char* objectName,
                                                                bool        isScene) {
    Ref<AssetBundleDownloader> d =
        GameObject::Create(objectName)->AddComponent<AssetBundleDownloader>();
    // The field is set before the download starts: a download that fails at once already
    // reports as this screen's.
    (isScene ? sceneDownloader : resourceDownloader) = d;
    d->DownloadGame(baseUrl, fileName, isScene);
    return d;
}

bool ZOR_DownloadingScreen::Ours(const Ref<AssetBundleDownloader>& loader) const {
    return loader.get() && (loader == sceneDownloader || loader == resourceDownloader);
}

// Runs twice in a full download: the scene loader leads to the resource download with the handlers
// still in place, the resource loader ends the run.
void ZOR_DownloadingScreen::DownloadSuccessful(const Ref<AssetBundleDownloader>& loader) {
    if (!Ours(loader)) return;
    DropBundle(loader);
    DestroyObjectOf(loader);
    if (loader == sceneDownloader) {
        StartDownload("resource", false);
        return;
    }
    Unsubscribe();
    if (Ref<LevelManager> levels = LevelManager::instance) {
        levels->CheckMissionLocksCompletedRewards();
        levels->CloseDownloadPanel();
    }
}

// Unsubscribing first keeps later events of this run out. After a resource failure only that
// object is left to destroy, since DownloadSuccessful has already removed the scene's.
void ZOR_DownloadingScreen::DownloadFailed(const Ref<AssetBundleDownloader>& loader) {
    if (!Ours(loader)) return;
    Unsubscribe();
    GameState::GetInstance().currentMission = GameState::AllMissions::k_None;
    DestroyObjectOf(loader->isScene ? loader : resourceDownloader);
}

void ZOR_DownloadingScreen::DownloadFailed() {
    Unsubscribe();
    GameState::GetInstance().currentMission = GameState::AllMissions::k_None;
    DestroyObjectOf(sceneDownloader);
    DestroyObjectOf(resourceDownloader);
}

void ZOR_DownloadingScreen::Progress(const Ref<AssetBundleDownloader>& loader) {
    if (!Ours(loader)) return;
    // Only the scene download moves the bar; during the resource download the panel is sent the
    // last scene value again.
    if (loader == sceneDownloader) downloadBarScaleX = loader->progress;
    if (Ref<LevelManager> levels = LevelManager::instance)
        levels->UpdateDownloadPanel(downloadBarScaleX);
}

void ZOR_DownloadingScreen::Subscribe() {
    // Keeps a repeated DownloadScene from registering each handler twice and losing the first ids.
    Unsubscribe();
    using D = AssetBundleDownloader;
    Ref<ZOR_DownloadingScreen> self(this);
    // A handler of a screen whose scene has gone does nothing.
    successHandler_  = D::downloadComplete.Add([self](const Ref<D>& d) {
        if (self) self->DownloadSuccessful(d);
    });
    failedHandler_   = D::downloadFailed.Add([self](const Ref<D>& d) {
        if (self) self->DownloadFailed(d);
    });
    progressHandler_ = D::downloadProgress.Add([self](const Ref<D>& d) {
        if (self) self->Progress(d);
    });
}

void ZOR_DownloadingScreen::Unsubscribe() {
    using D = AssetBundleDownloader;
    // An id of 0 means not subscribed, so repeated calls do no harm, as when OnDestroy follows a
    // finished run.
    if (successHandler_) D::downloadComplete.Remove(successHandler_);
    if (failedHandler_) D::downloadFailed.Remove(failedHandler_);
    if (progressHandler_) D::downloadProgress.Remove(progressHandler_);
    successHandler_ = failedHandler_ = progressHandler_ = 0;
}
