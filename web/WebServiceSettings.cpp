/*
 * Looks up named settings as text and converts them on request to numbers, a certificate path or a
 * full set of request limits. Each lookup goes through Text, which offers the cached file's value
 * to the platform settings as the default. The cache is shared by all instances and keyed by
 * resource name, so clients with different prefixes can use one file without reading it twice.
 */
#include "web/WebServiceSettings.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/platform/PlatformConfig.h"

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

struct CachedFile {
    // The resource folder the values were read from; a different current folder makes the entry
    // stale.
    std::filesystem::path root;
    Values                values;
};
std::map<std::string, CachedFile>& Cache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}
// Clearing destroys the stored maps, so a reference from FileValues must not be kept across an
// engine reset.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] { Cache().clear(); });

Values ReadFile(const std::string& resource) {
    Values values;
    if (!Resources::Exists(resource)) {
        Log::Warning("Web settings: no '{}'; those requests are off", resource);
        return values;
    }
    const auto     text = Resources::LoadText(resource);
    // Parsing without exceptions gives a discarded value for bad text, and for the empty text used
    // when loading returns nothing.
    nlohmann::json j    = nlohmann::json::parse(text ? *text : "", nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Web settings: '{}' is no JSON object; those requests are off", resource);
        return values;
    }
    // Numbers and booleans are stored as their JSON text, which lets Seconds and Count parse them
    // like quoted ones.
    for (auto it = j.begin(); it != j.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return values;
}

const Values& FileValues(const std::string& resource) {
    auto it = Cache().find(resource);
    if (it == Cache().end() || it->second.root != Resources::Root())
        it = Cache()
                 .insert_or_assign(resource, CachedFile{Resources::Root(), ReadFile(resource)})
                 .first;
    return it->second.values;
}

}  // namespace

WebServiceSettings::WebServiceSettings(std::string resource, std::string prefix)
    : resource_(std::move(resource)), prefix_(std::move(prefix)) {}

std::string WebServiceSettings::Text(const std::string& name) const {
    const Values& file = FileValues(resource_);
    const auto    it   = file.find(name);
    return PlatformConfig::Get(prefix_ + "." + name, it != file.end() ? it->second : "");
}

float WebServiceSettings::Seconds(const std::string& name, float fallback) const {
    const std::string text = Text(name);
    if (text.empty()) return fallback;
    float v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Written as a negated comparison because NaN fails every comparison, so the text "nan" also
    // gets the fallback.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0)) {
        Log::Warning("Web settings: '{}.{}' is no number; using {}", prefix_, name, fallback);
        return fallback;
    }
    return v;
}

std::int64_t WebServiceSettings::Count(const std::string& name, std::int64_t fallback) const {
    const std::string text = Text(name);
    if (text.empty()) return fallback;
    std::int64_t v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Only whole digits pass: "2.5" stops at the point and gives the fallback.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) {
        Log::Warning("Web settings: '{}.{}' is no whole number; using {}", prefix_, name, fallback);
        return fallback;
    }
    return v;
}

std::string WebServiceSettings::CaFile() const {
    std::string file = Text("caFile");
    // A relative path is taken from the resource folder, while an empty one stays empty.
    if (!file.empty() && std::filesystem::path(file).is_relative())
        file = (Resources::Root() / file).string();
    return file;
}

WebRequest::Limits WebServiceSettings::Limits(const WebRequest::Limits& defaults) const {
    WebRequest::Limits l = defaults;
    l.connectTimeout     = Seconds("connectTimeout", defaults.connectTimeout);
    l.stallTimeout       = Seconds("stallTimeout", defaults.stallTimeout);
    l.totalTimeout       = Seconds("timeout", defaults.totalTimeout);
    l.maxBytes           = Count("maxReplyBytes", defaults.maxBytes);
    // The cap of 20 is applied in 64 bits, before the cast to int, so a setting of 5000000000
    // becomes 20 and cannot wrap.
    l.maxRedirects =
        static_cast<int>(std::min<std::int64_t>(Count("maxRedirects", defaults.maxRedirects), 20));
    return l;
}
