#include "core/AssetBundleDownloader.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/BundleFiles.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/platform/PlatformConfig.h"
#include "menus/LevelManager.h"

REGISTER_COMPONENT(AssetBundleDownloader) {
    type.Field("urlName", &AssetBundleDownloader::urlName)
        .Field("fileName", &AssetBundleDownloader::fileName)
        .Field("isScene", &AssetBundleDownloader::isScene)
        .Field("progress", &AssetBundleDownloader::progress)
        .Method("Download", &AssetBundleDownloader::Download);
}

namespace {

[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    using D = AssetBundleDownloader;
    for (D::DownloaderEvent* e : {&D::downloadComplete, &D::downloadFailed, &D::downloadProgress})
        e->Clear();
});

using Json = nlohmann::json;

// The shipped settings; a missing or broken file gives an empty object (logged).
Json FileSettings() {
    const auto text = Resources::LoadText(AssetBundleDownloader::kSettingsResource);
    Json       j    = Json::parse(text ? *text : "", nullptr, false);
    if (j.is_object()) return j;
    Log::Error("AssetBundleDownloader: the settings '{}' are missing or no JSON object",
               AssetBundleDownloader::kSettingsResource);
    return Json::object();
}

// A value of the program's settings ("bundles.<name>") wins over the file's.
std::string Setting(const Json& file, const std::string& name) {
    const auto  it   = file.find(name);
    std::string from = it == file.end() ? "" : it->is_string() ? it->get<std::string>() : it->dump();
    return PlatformConfig::Get("bundles." + name, from);
}

template <class T>
T Number(const Json& file, const std::string& name, T fallback) {
    const std::string text = Setting(file, name);
    if (text.empty()) return fallback;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0)) {
        Log::Warning("AssetBundleDownloader: the setting '{}' is no positive number; using {}",
                     name, fallback);
        return fallback;
    }
    return v;
}

}  // namespace

AssetBundleDownloader::Settings AssetBundleDownloader::LoadSettings() {
    const Json file = FileSettings();
    Settings   s;
    s.token                 = Setting(file, "token");
    s.limits.connectTimeout = Number(file, "connectTimeout", 10.0f);
    s.limits.stallTimeout   = Number(file, "stallTimeout", 30.0f);
    s.limits.maxBytes       = Number(file, "maxBundleBytes", std::int64_t{256} << 20);
    return s;
}

void AssetBundleDownloader::DownloadGame(std::string url, std::string fName, bool scene) {
    urlName  = std::move(url);
    fileName = std::move(fName);
    isScene  = scene;
    progress = 0;
    StartCoroutine(Download());
}

std::string AssetBundleDownloader::RequestBody(const std::string& token) const {
    const char* platform = Application::platform() == RuntimePlatform::IPhonePlayer ? "iOS/"
                                                                                     : "Android/";
    const std::string suffix = std::string(isScene ? "scene" : "resources") +
                               AssetBundle::kFileExtension;
    const Json body = {{"token", token}, {"fileName", platform + fileName + suffix}};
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
    request.Send();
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
    if (!assetBundle) {
        Log::Warning("AssetBundleDownloader on '{}': the reply for '{}' is no bundle ({})", name(),
                     fileName, why);
        Fail("", false);
        co_return;
    }
    // Only a whole, decoded bundle is stored, atomically: a failed or cut download never leaves
    // a partial file under a bundle's name.
    const auto path = BundleFiles::StoredPath(BundleFiles::FileName(fileName, isScene), name());
    if (!path || !SaveBytesAsFile(path->string(), request.text())) {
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

void AssetBundleDownloader::Fail(const std::string& error, bool showInMenu) {
    if (showInMenu) Log::Error("WWW load has an error : {}", error);
    if (downloadFailed.Empty()) return;
    downloadFailed.Raise(Ref<AssetBundleDownloader>(this));
    if (showInMenu && LevelManager::instance) LevelManager::instance->ShowDownloadError(error);
}
