/*
 * Fetches one content bundle over the web in a coroutine that resumes frame by frame. DownloadGame
 * puts the request into the fields and starts Download, which posts a JSON body, reports progress
 * while it waits, decodes the reply in memory and only then writes it to disk. Every early exit
 * goes through Fail, and the one successful exit raises downloadComplete. The events are static
 * and shared by all downloaders, so a subscriber tells them apart by the reference it receives.
 */
#include "core/AssetBundleDownloader.h"

#include <nlohmann/json.hpp>

#include "core/BundleFiles.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "menus/LevelManager.h"
#include "web/WebServiceSettings.h"

REGISTER_COMPONENT(AssetBundleDownloader) {
    type.Field("urlName", &AssetBundleDownloader::urlName)
        .Field("fileName", &AssetBundleDownloader::fileName)
        .Field("isScene", &AssetBundleDownloader::isScene)
        .Field("progress", &AssetBundleDownloader::progress)
        .Method("Download", &AssetBundleDownloader::Download);
}

namespace {

// Static events outlive the objects that subscribed, so an engine reset has to empty them, or old
// handlers would still be called. The constant exists only to make Add run at program start.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    using D = AssetBundleDownloader;
    for (D::DownloaderEvent* e : {&D::downloadComplete, &D::downloadFailed, &D::downloadProgress})
        e->Clear();
});

using Json = nlohmann::json;

}  // namespace

AssetBundleDownloader::Settings AssetBundleDownloader::LoadSettings() {
    const WebServiceSettings file(kSettingsResource, "bundles");
    WebRequest::Limits       defaults;
    defaults.connectTimeout = 10;
    defaults.stallTimeout   = 30;
    // Shifting by 20 bits multiplies by 1,048,576, which makes the cap 268,435,456 bytes.
    defaults.maxBytes       = std::int64_t{256} << 20;
    Settings s;
    s.token  = file.Text("token");
    s.caFile = file.CaFile();
    s.limits = file.Limits(defaults);
    return s;
}

// Download reads fileName and isScene again after its waits, so a second call on a busy object
// would change the name its reply is stored under.
void AssetBundleDownloader::DownloadGame(std::string url, std::string fName, bool scene) {
    urlName  = std::move(url);
    fileName = std::move(fName);
    isScene  = scene;
    progress = 0;
    StartCoroutine(Download());
}

// With fileName "gameplay3" and isScene set, an iPhone asks for "iOS/gameplay3scene" plus the
// extension; any other platform gets the "Android/" folder. The base name is sent in its own case,
// while the stored name is lower-cased.
std::string AssetBundleDownloader::RequestBody(const std::string& token) const {
    const char* platform =
        Application::platform() == RuntimePlatform::IPhonePlayer ? "iOS/" : "Android/";
    const std::string suffix =
        std::string(isScene ? "scene" : "resources") + AssetBundle::kFileExtension;
    const Json body = {{"token", token}, {"fileName", platform + fileName + suffix}};
    // The replace handler substitutes invalid UTF-8 in a name; the default handler would throw
    // here.
    return body.dump(-1, ' ', true, Json::error_handler_t::replace);  // ASCII only
}

Routine AssetBundleDownloader::Download() {
    const Settings s = LoadSettings();
    Log::Info("WWW is : {}", urlName);
    if (urlName.empty()) {
        Fail("no content server address is set", true);
        co_return;
    }
    WebRequest request = WebRequest::Post(urlName, RequestBody(s.token), "application/json");
    request.SetLimits(s.limits);
    if (!s.caFile.empty()) request.SetCaFile(s.caFile);
    request.Send();
    // The loop ends without a last event, so subscribers can't count on seeing a progress of 1.
    while (!request.IsDone()) {
        progress = request.downloadProgress();
        downloadProgress.Raise(Ref<AssetBundleDownloader>(this));
        co_await NextFrame{};
    }
    if (!request.Succeeded()) {
        Fail(request.errorText(), true);
        co_return;
    }
    std::string why;
    assetBundle = AssetBundle::LoadFromMemory(request.text(), &why);
    // The transfer worked but the content is unusable: subscribers are told, the menu is not.
    if (!assetBundle) {
        Log::Warning("AssetBundleDownloader on '{}': the reply for '{}' is no bundle ({})", name(),
                     fileName, why);
        Fail("", false);
        co_return;
    }
    // Only a whole, decoded bundle is stored, atomically: a failed or cut download never leaves
    // a partial file under a bundle's name.
    const auto path = BundleFiles::StoredPath(BundleFiles::FileName(fileName, isScene), name());
    // The path is tested first, so a refused name never reaches the dereference.
    if (!path || !SaveBytesAsFile(path->string(), request.text())) {
        // Unloading comes before the reference is dropped, and subscribers of the failure then
        // find no bundle on the downloader.
        assetBundle->Unload(true);
        assetBundle = nullptr;
        Fail("the bundle could not be stored", true);
        co_return;
    }
    downloadComplete.Raise(Ref<AssetBundleDownloader>(this));
}

bool AssetBundleDownloader::SaveBytesAsFile(const std::string& path, std::string_view data) {
    return Files::WriteAtomic(path, data);
}

// Without a subscriber to downloadFailed the method stops after the log, so the menu message is
// skipped too. Otherwise the subscribers run before the menu shows the error.
void AssetBundleDownloader::Fail(const std::string& error, bool showInMenu) {
    if (showInMenu) Log::Error("WWW load has an error : {}", error);
    if (downloadFailed.Empty()) return;
    downloadFailed.Raise(Ref<AssetBundleDownloader>(this));
    if (showInMenu && LevelManager::instance) LevelManager::instance->ShowDownloadError(error);
}
