#pragma once
// Downloads one content bundle of a mission: a POST of a JSON body ("token", "fileName") to the
// content server; the reply is decoded as a bundle and stored under the bundle's file name in the
// persistent data folder (core/BundleFiles.h). The downloading screen makes one per download on a
// fresh object; subscribers of the static events hear of progress, completion and failure, each
// with the downloader. The access token, the limits and the trusted certificates come from
// "Settings/AssetBundles" under the resources, each replaceable by the program's platform
// settings ("bundles.<name>"); the token is never logged.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"

class AssetBundleDownloader : public Behaviour {
    COMPONENT(AssetBundleDownloader, Behaviour)
  public:
    using DownloaderEvent = Event<const Ref<AssetBundleDownloader>&>;

    Ref<AssetBundle> assetBundle;       // decoded from the reply, or none
    std::string      urlName;           // posted to, unchanged
    std::string      fileName;          // base file name, e.g. "gameplay3"
    bool             isScene  = false;  // scene bundle, else resource bundle
    float            progress = 0;      // 0..1

    static inline DownloaderEvent downloadComplete, downloadFailed, downloadProgress;

    void    DownloadGame(std::string urlName, std::string fName, bool isScene);
    Routine Download();
    // Replaces the file with the bytes, atomically; false (logged) when it cannot be written.
    bool SaveBytesAsFile(const std::string& path, std::string_view data);

    // --- Settings
    struct Settings {
        std::string        token;   // the content server's access credential
        std::string        caFile;  // trusted certificates in place of the system's
        WebRequest::Limits limits;  // timeouts and the bundle's size cap (256 MiB)
    };
    static constexpr const char* kSettingsResource = "Settings/AssetBundles";
    static Settings              LoadSettings();

  private:
    std::string RequestBody(const std::string& token) const;
    void        Fail(const std::string& error, bool showInMenu);
};
