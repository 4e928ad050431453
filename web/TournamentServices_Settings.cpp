// The request layer's settings and its signed requests.

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/platform/PlatformConfig.h"
#include "web/TournamentServices.h"
#include "web/WSSE.h"

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// The shipped file's values; a missing or broken file leaves every value empty (requests off).
Values ReadFileValues() {
    // A name that never gets into this map reads as an empty string in Setting, so both early
    // returns below simply hand back the empty map.
    Values values;
    if (!Resources::Exists(TournamentServices::kSettingsResource)) {
        Log::Warning("TournamentServices: no settings '{}'; requests are off",
                     TournamentServices::kSettingsResource);
        return values;
    }
    const auto     text = Resources::LoadText(TournamentServices::kSettingsResource);
    // The last argument turns exceptions off, so malformed text yields a discarded value. A load
    // that returns nothing is parsed as an empty text, which is discarded too and ends in the same
    // error branch.
    nlohmann::json j    = nlohmann::json::parse(text ? *text : "", nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("TournamentServices: the settings '{}' are no JSON object; requests are off",
                   TournamentServices::kSettingsResource);
        return values;
    }
    // Values that are not strings are kept as their JSON text, so 30 and "30" both end up as the
    // text 30, and Number can parse either.
    for (auto it = j.begin(); it != j.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return values;
}

// Read once per resource folder; Engine::Reset reads it again.
struct FileCache {
    std::filesystem::path root;
    std::optional<Values> values;
};
// A static inside the function is built on the first call, so the cache exists even when another
// static initialiser asks for it early.
FileCache& Cache() {
    static FileCache cache;
    return cache;
}
// Initialising this constant is what registers the hook. The hook only drops the values, and the
// next FileValues call reads the file again.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] { Cache().values.reset(); });

const Values& FileValues() {
    FileCache& c = Cache();
    // An empty map from a missing file still counts as read, so its warning is not repeated on
    // each request. The returned reference holds only until the next reload replaces the map.
    if (!c.values || c.root != Resources::Root()) {
        c.root   = Resources::Root();
        c.values = ReadFileValues();
    }
    return *c.values;
}

// A value of the program's settings ("tournament.<name>") wins over the file's.
std::string Setting(const Values& file, const std::string& name) {
    auto it = file.find(name);
    return PlatformConfig::Get("tournament." + name, it != file.end() ? it->second : "");
}

template <class T>
T Number(const Values& file, const std::string& name, T fallback) {
    // The type of the fallback picks the parser: with 10.0f the text "2.5" is accepted, with the
    // int 3 it is rejected and 3 is used.
    const std::string text = Setting(file, name);
    if (text.empty()) return fallback;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "10s" falls back instead of passing as 10.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) {
        Log::Warning("TournamentServices: the setting '{}' is no number; using {}", name, fallback);
        return fallback;
    }
    return v;
}

}  // namespace

// The result is built anew on each call, so platform settings are asked again for each request,
// while the file comes from the cache.
TournamentServices::Settings TournamentServices::LoadSettings() {
    const Values& file = FileValues();
    Settings      s;
    s.address  = Setting(file, "address");
    s.password = Setting(file, "password");
    s.clientID = Setting(file, "clientID");
    s.caFile   = Setting(file, "caFile");
    // An empty path must stay empty here, because MakeRequest takes it as the sign to set no
    // certificate file.
    if (!s.caFile.empty() && std::filesystem::path(s.caFile).is_relative())
        s.caFile = (Resources::Root() / s.caFile).string();
    WebRequest::Limits& l = s.limits;
    l.connectTimeout      = Number(file, "connectTimeout", 10.0f);
    l.stallTimeout        = Number(file, "stallTimeout", 15.0f);
    l.totalTimeout        = Number(file, "timeout", 30.0f);
    // The default is 1 << 20, or 1,048,576 bytes.
    l.maxBytes            = Number<std::int64_t>(file, "maxReplyBytes", std::int64_t{1} << 20);
    l.maxRedirects        = Number(file, "maxRedirects", 3);
    return s;
}

WebRequest TournamentServices::MakeRequest(std::string _url, bool _isGet) const {
    const Settings    s       = LoadSettings();
    const std::string created = WSSE::MakeCreated();
    const std::string nonce   = WSSE::MakeNonceForPasswordDigest();
    // The digest covers exactly the nonce and creation time sent beside it in X-WSSE, so both are
    // made once and reused. The receiver can only recompute the digest from those same two texts.
    const std::string digest  = WSSE::BuildPassDigest(nonce, created, s.password);
    const std::string Q       = "\"";

    WebRequest r(_isGet ? WebRequest::Method::Get : WebRequest::Method::Post, std::move(_url));
    r.SetRequestHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    r.SetRequestHeader("Accept-Language", "zh-cn,zh;q=0.8,en-us;q=0.5,en;q=0.3");
    r.SetRequestHeader("Accept-Encoding", "gzip, deflate");
    r.SetRequestHeader("X-WSSE", "UsernameToken Username=" + Q + Q + ",PasswordDigest=" + Q +
                                     digest + Q + ",Nonce=" + Q + nonce + Q + ",Created=" + Q +
                                     created + Q);
    r.SetRequestHeader("Authorization",
                       "WSSE realm=" + Q + Q + ",profile=" + Q + "UsernameToken" + Q);
    r.SetRequestHeader("X-RequestHeader", "request clientID=" + Q + s.clientID + Q);
    r.SetRequestHeader("x-qx-portal-type", "1");
    r.SetRequestHeader("x-qx-user-id", Q + GetUniqueDeviceID() + Q);
    r.SetRequestHeader("x-qx-user-type", "0");
    r.SetRequestHeader("contenttype", "text/html;charset=UTF-8");
    r.SetLimits(s.limits);
    if (!s.caFile.empty()) r.SetCaFile(s.caFile);
    return r;
}
