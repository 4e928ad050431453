#pragma once
// The remote-configuration service: the device's connectivity, initialisation of the core services
// with an environment, anonymous sign-in, a fetch of the remote values and typed getters with
// defaults. Nothing here talks to a network: each outcome comes from PlatformConfig when a call
// completes ("remoteConfig.init", "remoteConfig.signIn" succeed by default; "remoteConfig.status"
// and "remoteConfig.origin" override what a fetch reports), and the remote values are the settings
// "remoteConfig.values.<key>". Connectivity is the device's reachability (the setting
// "device.reachability"). A remote fetch's values are kept in the data folder, written
// atomically, and answer a later fetch without network as cached. Every call is recorded;
// completions arrive on the main thread in the frame's callback phase, never inside the call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

class RemoteConfig {
  public:
    enum class ConfigRequestStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };
    enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

    struct ConfigResponse {
        ConfigRequestStatus requestStatus = ConfigRequestStatus::None;
        ConfigOrigin        requestOrigin = ConfigOrigin::Default;
    };

    using Attributes = std::map<std::string, std::string>;  // user or application attributes

    // An asynchronous step; a routine awaits it with co_await (done once its completion ran).
    class Task {
      public:
        bool               IsDone() const;
        bool               Failed() const;  // done and failed
        const std::string& Error() const;   // the failure's message, empty otherwise

      private:
        friend class RemoteConfig;
        struct State;
        std::shared_ptr<State> state_;
    };

    struct Call {
        std::uint64_t order;  // across the platform layers, see PlatformConfig::NextCallOrder
        std::string   kind;   // "CheckInternetConnection", "Initialize", "SignInAnonymously",
                              // "FetchConfigs"
        std::string detail;   // the environment of Initialize ("default" for none)
    };

    // --- Services
    static bool CheckInternetConnection();  // some reachability; recorded
    // An empty environment initialises with default options.
    static Task Initialize(std::string_view environment = {});
    static bool IsInitialized();
    static Task SignInAnonymously();  // fails without initialisation or network
    static bool IsSignedIn();

    // --- Fetch: remote when online and signed in, else the cached values, else none (default).
    static Event<const ConfigResponse&>& FetchCompleted();
    static void         FetchConfigs(const Attributes& user, const Attributes& app);
    static ConfigOrigin origin();  // of the last completed fetch

    // --- Typed getters. An absent key gives the default quietly; a value not of the type gives
    // the default with a warning.
    static bool        HasKey(std::string_view key);
    static bool        GetBool(std::string_view key, bool fallback);  // "true" or "false"
    static float       GetFloat(std::string_view key, float fallback);
    static int         GetInt(std::string_view key, int fallback);  // a whole 32-bit number
    static std::string GetString(std::string_view key, std::string_view fallback);

    static const char*           StatusName(ConfigRequestStatus status);  // "None", "Failed", ...
    static std::filesystem::path CacheFile();  // in the player's data folder

    // --- Tests and the console
    static const std::vector<Call>& Calls();
    static int                      CountCalls(const std::string& kind);
    static void                     Reset();  // also on Engine::Reset; the cache file stays

  private:
    static Task Complete(std::function<std::string()> outcome);
};
