#pragma once
// The download of a mission's two content bundles for the menu's download panel: the scene
// bundle first, then the resource bundle, each by an AssetBundleDownloader on an object of its
// own; progress, success and failure go to the mission selection's panel (LevelManager). The
// content server's address is a setting of the scene; without one a download fails at once.

#include <string>

#include "core/AssetBundleDownloader.h"
#include "engine/core/Component.h"

class ZOR_DownloadingScreen : public Behaviour {
    COMPONENT(ZOR_DownloadingScreen, Behaviour)
  public:
    Ref<AssetBundleDownloader> sceneDownloader, resourceDownloader;  // the current downloads
    std::string                fileName;               // lower-cased scene name being downloaded
    float                      downloadBarScaleX = 0;  // progress shown on the panel, 0..1
    std::string                baseUrl;                // content server; empty by default

    void DownloadScene(const std::string& file);  // file: the mission's scene name
    void DownloadSuccessful(const Ref<AssetBundleDownloader>& loader);
    void DownloadFailed(const Ref<AssetBundleDownloader>& loader);
    void DownloadFailed();  // the panel's close button
    void Progress(const Ref<AssetBundleDownloader>& loader);

  protected:
    void OnDestroy() override { Unsubscribe(); }

  private:
    bool                       Ours(const Ref<AssetBundleDownloader>& loader) const;
    Ref<AssetBundleDownloader> StartDownload(const char* objectName, bool isScene);
    void                       Subscribe();
    void                       Unsubscribe();

    int successHandler_ = 0, failedHandler_ = 0, progressHandler_ = 0;
};
