#pragma once
// Facts about the running program that game code asks for: where its data folders are, the
// platform and device facts, and the requests the game makes of the platform (open a URL, quit).
// Facts are set by the program's configuration and by tests; requests are recorded and handed
// to handlers the program installs. Single-threaded: every call is made from the main thread.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    WebGLPlayer
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

enum class SystemLanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Persian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown
};

// "English", "ChineseSimplified", ...; Parse gives Unknown for a name it does not know.
const char*    SystemLanguageName(SystemLanguage language);
SystemLanguage ParseSystemLanguage(std::string_view name);

class Application {
  public:
    // The player's data folder, created on first use. Chosen by, in order: SetPersistentDataPath,
    // the environment variable GAME_DATA_DIR, $XDG_DATA_HOME/fpsgame, $HOME/.local/share/fpsgame,
    // and <current folder>/fpsgame-data when HOME is unset.
    static const std::filesystem::path& persistentDataPath();
    // Read-only data shipped beside the program. Chosen by SetStreamingAssetsPath, the environment
    // variable GAME_STREAMING_DIR, else <Resources::Root()>/StreamingAssets (following the root).
    // A location with "://" is an address (as inside a package) and is kept as given.
    static const std::filesystem::path& streamingAssetsPath();

    // An explicit folder wins over the environment; an empty path goes back to the rule.
    static void SetPersistentDataPath(std::filesystem::path folder);
    static void SetStreamingAssetsPath(std::filesystem::path folder);
    // Drops both explicit folders and anything resolved, so the environment is read again.
    static void ResetPaths();

    // --- Facts. Defaults: Android, English, version "1.0", identifier "com.fpsgame.app",
    // reachable over a local network, no frame-rate target (-1).
    static RuntimePlatform     platform();
    static bool                isMobilePlatform();  // Android or iPhone
    static bool                isEditor() { return false; }
    static SystemLanguage      systemLanguage();
    static const std::string&  version();
    static const std::string&  identifier();
    static NetworkReachability internetReachability();
    static int                 targetFrameRate();  // frames per s; -1: the platform's own

    static void SetPlatform(RuntimePlatform platform);
    static void SetSystemLanguage(SystemLanguage language);
    static void SetVersion(std::string version);
    static void SetIdentifier(std::string identifier);
    static void SetInternetReachability(NetworkReachability reachability);
    static void SetTargetFrameRate(int framesPerSecond);

    // --- Requests
    // Records the URL and hands it to the opener, if one is installed; it never reaches a shell.
    // An empty URL is refused with a warning.
    static void                            OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();  // oldest first, the last 256
    static void SetURLOpener(std::function<void(const std::string&)> opener);
    // Records the request and calls the quit handler, if one is installed (the program ends its
    // frame loop there).
    static void Quit(int exitCode = 0);
    static int  quitRequests();
    static int  lastExitCode();
    static void SetQuitHandler(std::function<void(int exitCode)> handler);

    // The default facts, and no recorded request; the handlers and folders stay. The render
    // service calls it on Engine::Reset.
    static void ResetFacts();
};
