/*
 * Simulates a remote-configuration service on top of PlatformConfig, with one ServiceState holding
 * everything it knows. Initialize, SignInAnonymously and FetchConfigs record the call and post
 * their work to the main thread, where the outcome is decided from the settings and the state at
 * that moment. A remote fetch needs sign-in, which in turn needs initialisation and a network.
 * Each completed fetch replaces the whole value set, which the typed getters then read, and a
 * remote one also rewrites the cache file that later fetches fall back on.
 */
#include "engine/platform/RemoteConfig.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/platform/PlatformConfig.h"

// Shared by the copies of a Task and by the posted completion, so the completion can still write
// its result after the caller has dropped the Task.
struct RemoteConfig::Task::State {
    bool        done   = false;
    bool        failed = false;
    std::string error;
};

namespace {

using Status = RemoteConfig::ConfigRequestStatus;
using Origin = RemoteConfig::ConfigOrigin;

struct ServiceState {
    bool                                            initialized = false;
    bool                                            signedIn    = false;
    Origin                                          origin      = Origin::Default;
    std::map<std::string, std::string, std::less<>> values;  // of the last completed fetch
    Event<const RemoteConfig::ConfigResponse&>      fetchCompleted;
    std::vector<RemoteConfig::Call>                 calls;
};

ServiceState& S() {
    static ServiceState state;
    return state;
}

const int kResetHook = EngineHooks::reset().Add([] { RemoteConfig::Reset(); });

constexpr std::size_t kMaxCalls    = 4096;  // the record is for tests and the console
constexpr const char* kValuePrefix = "remoteConfig.values.";

void Record(std::string kind, std::string detail = "") {
    auto& calls = S().calls;
    // At 4096 entries the oldest 2048 go in one block, which spares shifting the vector on every
    // later call. CountCalls therefore counts only the entries still kept.
    if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    calls.push_back({PlatformConfig::NextCallOrder(), std::move(kind), std::move(detail)});
}

bool Online() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// --- The cache of the last remote values: a JSON object of texts.

std::optional<std::map<std::string, std::string, std::less<>>> ReadCache() {
    // An absent result and an empty map differ: a cache holding an empty object still makes the
    // fetch count as cached, while a missing or malformed one makes it default.
    auto text = Files::ReadAll(RemoteConfig::CacheFile());
    if (!text) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Remote configuration: the cache {} is not a JSON object; ignored",
                   RemoteConfig::CacheFile().string());
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) values.emplace(it.key(), it->get<std::string>());
    return values;
}

void WriteCache(const std::map<std::string, std::string, std::less<>>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values) j[key] = value;
    Files::WriteAtomic(RemoteConfig::CacheFile(), j.dump(2));
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so the character is made
    // unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A setting naming one of an enum's values (any case); unset or unknown gives the fallback.
template <class E, std::size_t N>
E Parse(std::string_view key, const std::array<const char*, N>& names, E fallback) {
    const std::string v = PlatformConfig::Get(key);
    if (v.empty()) return fallback;
    // The position in the list is cast straight to the enum, so the names must stay in the order
    // of the enum's values: "cached" matches index 1, which is ConfigOrigin::Cached.
    for (std::size_t i = 0; i < N; ++i)
        if (Lower(v) == Lower(names[i])) return static_cast<E>(i);
    Log::Warning("Platform setting '{}' = '{}' is not one of its names; ignored", key, v);
    return fallback;
}

constexpr std::array<const char*, 4> kStatusNames = {"None", "Failed", "Success", "Pending"};
constexpr std::array<const char*, 3> kOriginNames = {"Default", "Cached", "Remote"};

// The fetch as it completes: the origin decides where the values come from.
void CompleteFetch() {
    ServiceState& s               = S();
    const bool    remoteReachable = Online() && s.signedIn;
    std::optional<std::map<std::string, std::string, std::less<>>> cache;
    if (!remoteReachable) cache = ReadCache();
    Origin origin = remoteReachable ? Origin::Remote : cache ? Origin::Cached : Origin::Default;
    Status status = remoteReachable ? Status::Success : Status::Failed;
    // The two overrides are independent of each other and of the connection, so a test can report,
    // say, a Failed status together with a Remote origin.
    origin        = Parse("remoteConfig.origin", kOriginNames, origin);
    status        = Parse("remoteConfig.status", kStatusNames, status);

    // Nothing carries over from the previous fetch: with a default origin the set stays empty and
    // the getters give their fallbacks.
    s.values.clear();
    if (origin == Origin::Remote) {
        for (auto& [key, value] : PlatformConfig::WithPrefix(kValuePrefix))
            s.values.emplace(key, value);
        WriteCache(s.values);
    } else if (origin == Origin::Cached) {
        // The cache was not read above if the service was reachable and only the setting forced
        // the origin to Cached.
        if (!cache) cache = ReadCache();
        if (cache) s.values = std::move(*cache);
    }
    s.origin = origin;
    // Raised last, so that handlers calling origin() or the getters already see the new fetch.
    s.fetchCompleted.Raise({status, origin});
}

const std::string* Find(std::string_view key) {
    auto& values = S().values;
    auto  it     = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

template <class T>
void NotOfType(std::string_view key, const std::string& value, const char* type,
               const T& fallback) {
    Log::Warning("Remote configuration: '{}' = '{}' is not {}; using {}", key, value, type,
                 fallback);
}

}  // namespace

// A Task without a state, such as a default-constructed one, counts as done and not failed, so
// waiting on it cannot hang.
bool RemoteConfig::Task::IsDone() const {
    return !state_ || state_->done;
}

bool RemoteConfig::Task::Failed() const {
    return state_ && state_->done && state_->failed;
}

const std::string& RemoteConfig::Task::Error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

// Runs `outcome` in the callback phase; its text is the failure, empty for success.
RemoteConfig::Task RemoteConfig::Complete(std::function<std::string()> outcome) {
    Task task;
    task.state_ = std::make_shared<Task::State>();
    // The lambda holds its own reference to the state. It sets done last, after the error and the
    // failure flag that a finished Task is read for.
    MainThread::Post([state = task.state_, outcome = std::move(outcome)] {
        state->error  = outcome();
        state->failed = !state->error.empty();
        state->done   = true;
    });
    return task;
}

bool RemoteConfig::CheckInternetConnection() {
    Record("CheckInternetConnection");
    return Online();
}

RemoteConfig::Task RemoteConfig::Initialize(std::string_view environment) {
    Record("Initialize", environment.empty() ? "default" : std::string(environment));
    return Complete([] {
        if (!PlatformConfig::GetBool("remoteConfig.init", true))
            return std::string("The remote configuration services failed to initialise");
        S().initialized = true;
        return std::string();
    });
}

bool RemoteConfig::IsInitialized() {
    return S().initialized;
}

RemoteConfig::Task RemoteConfig::SignInAnonymously() {
    Record("SignInAnonymously");
    return Complete([] {
        // Checked when the completion runs, not at the call, so an Initialize that completes in
        // between is enough.
        if (!S().initialized) return std::string("Sign-in before the services are initialised");
        if (!Online()) return std::string("Sign-in needs a network connection");
        if (!PlatformConfig::GetBool("remoteConfig.signIn", true))
            return std::string("The anonymous sign-in failed");
        S().signedIn = true;
        return std::string();
    });
}

bool RemoteConfig::IsSignedIn() {
    return S().signedIn;
}

Event<const RemoteConfig::ConfigResponse&>& RemoteConfig::FetchCompleted() {
    return S().fetchCompleted;
}

void RemoteConfig::FetchConfigs(const Attributes& /*user*/, const Attributes& /*app*/) {
    Record("FetchConfigs");
    // No Task is returned: the result arrives only through FetchCompleted, so a handler must be
    // subscribed before the callback phase runs.
    MainThread::Post(CompleteFetch);
}

RemoteConfig::ConfigOrigin RemoteConfig::origin() {
    return S().origin;
}

bool RemoteConfig::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

bool RemoteConfig::GetBool(std::string_view key, bool fallback) {
    const std::string* v = Find(key);
    if (!v) return fallback;
    // Case is ignored, but "1" or "yes" is not accepted here, unlike in PlatformConfig::GetBool.
    const std::string lower = Lower(*v);
    if (lower == "true") return true;
    if (lower == "false") return false;
    NotOfType(key, *v, "true or false", fallback);
    return fallback;
}

float RemoteConfig::GetFloat(std::string_view key, float fallback) {
    const std::string* v = Find(key);
    if (!v) return fallback;
    float value    = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end check.
    // It also parses "inf" and "nan", which isfinite rejects.
    if (ec != std::errc() || end != v->data() + v->size() || !std::isfinite(value)) {
        NotOfType(key, *v, "a number", fallback);
        return fallback;
    }
    return value;
}

int RemoteConfig::GetInt(std::string_view key, int fallback) {
    const std::string* v = Find(key);
    if (!v) return fallback;
    int value      = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), value);
    // "3.0" stops at the point and is refused rather than cut to 3; a number too large for int
    // sets ec.
    if (ec != std::errc() || end != v->data() + v->size()) {
        NotOfType(key, *v, "a whole number", fallback);
        return fallback;
    }
    return value;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) {
    const std::string* v = Find(key);
    return v ? *v : std::string(fallback);
}

const char* RemoteConfig::StatusName(ConfigRequestStatus status) {
    // A negative value turns into a huge index, so the single upper bound check covers both ends.
    const auto i = static_cast<std::size_t>(status);
    return i < kStatusNames.size() ? kStatusNames[i] : "None";
}

std::filesystem::path RemoteConfig::CacheFile() {
    return Application::persistentDataPath() / "remote-config-cache.json";
}

const std::vector<RemoteConfig::Call>& RemoteConfig::Calls() {
    return S().calls;
}

int RemoteConfig::CountCalls(const std::string& kind) {
    int n = 0;
    for (const auto& c : S().calls)
        if (c.kind == kind) ++n;
    return n;
}

void RemoteConfig::Reset() {
    // Replaces the whole state, which also drops the FetchCompleted subscribers; they have to
    // subscribe again afterwards.
    S() = ServiceState{};
}
