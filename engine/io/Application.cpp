/*
 * Holds the process-wide application state: two data folders, a set of plain facts such as
 * platform and version, and the handlers for opening URLs and quitting. Everything lives in one
 * static ApplicationState that the accessors read and the setters change. Folders are worked out
 * lazily: a setter only stores the choice and marks it unresolved, and the next read settles the
 * path and caches it. OpenURL and Quit record the request first and then pass it to a handler if
 * one is set, so they work without one.
 */
#include "engine/io/Application.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace fs = std::filesystem;

namespace {

// One data folder: an explicit choice, or resolved from the environment on first use.
struct Folder {
    fs::path explicitPath;  // empty: none
    fs::path path;
    // While true, path is reused and the environment is not read again; Set clears it.
    bool     resolved    = false;
    bool     followsRoot = false;  // the streaming default tracks Resources::Root
};

// The initial values double as the reset state, since ResetFacts assigns a fresh Facts. A new
// field needs a default that suits both.
struct Facts {
    RuntimePlatform          platform        = RuntimePlatform::Android;
    SystemLanguage           language        = SystemLanguage::English;
    std::string              version         = "1.0";
    std::string              identifier      = "com.fpsgame.app";
    NetworkReachability      reachability    = NetworkReachability::ReachableViaLocalAreaNetwork;
    int                      targetFrameRate = -1;
    std::vector<std::string> openedURLs;
    int                      quitRequests = 0;
    int                      exitCode     = 0;
};

// Folders and handlers sit outside Facts so that ResetFacts leaves them in place.
struct ApplicationState {
    Folder                                  persistent;
    Folder                                  streaming;
    Facts                                   facts;
    std::function<void(const std::string&)> urlOpener;
    std::function<void(int)>                quitHandler;
};

// Bounds the URL history, so a long session cannot grow it without limit.
constexpr size_t kMaxOpenedURLs = 256;

// Read in both directions, by value and by name. The size must match the rows: a spare slot would
// hold a null name, which ParseSystemLanguage would then compare against.
constexpr std::array<std::pair<SystemLanguage, const char*>, 32> kLanguageNames = {{
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Persian, "Persian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// Built on the first call, so code running during static initialisation can use it too.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// A variable set to an empty string counts as unset, so callers move on to their next choice.
std::optional<fs::path> Environment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

// Resolves against the working directory at the time of the call. If that fails, the path is
// returned as given rather than lost.
fs::path Absolute(fs::path path) {
    std::error_code ec;
    fs::path        absolute = fs::absolute(path, ec);
    return ec ? path : absolute;
}

// Tries XDG_DATA_HOME, then HOME, then the working directory. A relative XDG_DATA_HOME is skipped:
// "/data" gives "/data/fpsgame", while "data" falls through to HOME.
fs::path DefaultPersistent() {
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "fpsgame";
    if (auto home = Environment("HOME")) return *home / ".local" / "share" / "fpsgame";
    std::error_code ec;
    // current_path returns an empty path on error, which leaves the relative "fpsgame-data".
    return fs::current_path(ec) / "fpsgame-data";
}

// Leaves folder.path alone, so a reference handed out earlier keeps its old value until the next
// read resolves again. An empty path means no explicit choice.
void Set(Folder& folder, fs::path path) {
    folder.explicitPath = std::move(path);
    folder.resolved     = false;
}

}  // namespace

// An explicit folder wins over GAME_DATA_DIR, which wins over the default. The folder is created
// when the path is resolved, not on later reads.
const fs::path& Application::persistentDataPath() {
    Folder& f = State().persistent;
    if (f.resolved) return f.path;
    if (!f.explicitPath.empty()) {
        f.path = Absolute(f.explicitPath);
    } else {
        f.path = Absolute(Environment("GAME_DATA_DIR").value_or(DefaultPersistent()));
    }
    // Set before the folder is created, so a failure is logged once per resolution and the path is
    // still returned; callers must expect that it may not exist.
    f.resolved = true;
    std::error_code ec;
    fs::create_directories(f.path, ec);
    // Checked apart from creation because the path may exist as something other than a folder; ec
    // is then clear and the message says so.
    if (ec || !fs::is_directory(f.path, ec)) {
        Log::Error("Application: cannot create the data folder {} ({})", f.path.string(),
                   ec ? ec.message() : "not a folder");
    }
    return f.path;
}

// Chooses like persistentDataPath but creates nothing, and without a choice it follows
// Resources::Root, even when that changes between calls.
const fs::path& Application::streamingAssetsPath() {
    Folder& f = State().streaming;
    if (!f.resolved) {
        std::optional<fs::path> chosen;
        if (!f.explicitPath.empty()) chosen = f.explicitPath;
        if (!chosen) chosen = Environment("GAME_STREAMING_DIR");
        f.followsRoot = !chosen;
        // A location that is an address (inside a package, "jar:file://...") stays as given.
        const bool address = chosen && chosen->string().find("://") != std::string::npos;
        // Absolute would put the working directory in front of an address and break it. With no
        // choice, path is filled in by the followsRoot branch below.
        if (chosen) f.path = address ? *chosen : Absolute(*chosen);
        f.resolved = true;
    }
    if (f.followsRoot) {
        fs::path path = Resources::Root() / "StreamingAssets";
        // Assigned only on a change, so the stored path is not rewritten on each call while the
        // root stays the same.
        if (path != f.path) f.path = std::move(path);
    }
    return f.path;
}

void Application::SetPersistentDataPath(fs::path folder) {
    Set(State().persistent, std::move(folder));
}

void Application::SetStreamingAssetsPath(fs::path folder) {
    Set(State().streaming, std::move(folder));
}

// Drops both explicit choices; the next read of each folder consults the environment afresh.
void Application::ResetPaths() {
    for (Folder* f : {&State().persistent, &State().streaming}) Set(*f, {});
}

// A value without a row in the table also reads "Unknown".
const char* SystemLanguageName(SystemLanguage language) {
    for (const auto& [l, name] : kLanguageNames)
        if (l == language) return name;
    return "Unknown";
}

// The match is exact and case-sensitive: "French" is found, "french" gives Unknown.
SystemLanguage ParseSystemLanguage(std::string_view name) {
    for (const auto& [l, n] : kLanguageNames)
        if (name == n) return l;
    return SystemLanguage::Unknown;
}

RuntimePlatform Application::platform() {
    return State().facts.platform;
}

bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() {
    return State().facts.language;
}

// Refers to the stored string, so a later SetVersion or ResetFacts changes what a kept reference
// reads.
const std::string& Application::version() {
    return State().facts.version;
}

const std::string& Application::identifier() {
    return State().facts.identifier;
}

NetworkReachability Application::internetReachability() {
    return State().facts.reachability;
}

int Application::targetFrameRate() {
    return State().facts.targetFrameRate;
}

void Application::SetPlatform(RuntimePlatform platform) {
    State().facts.platform = platform;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    State().facts.language = language;
}

void Application::SetVersion(std::string version) {
    State().facts.version = std::move(version);
}

void Application::SetIdentifier(std::string identifier) {
    State().facts.identifier = std::move(identifier);
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    State().facts.reachability = reachability;
}

// Zero and negative rates are all stored as -1, the initial value: 60 stays 60, 0 becomes -1.
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().facts.targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

// Records the URL whether or not an opener is set, so openedURLs shows requests, not successes. An
// empty URL is neither recorded nor passed on.
void Application::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Warning("Application.OpenURL: an empty URL opens nothing");
        return;
    }
    ApplicationState& s      = State();
    auto&             opened = s.facts.openedURLs;
    opened.emplace_back(url);
    // One URL is added per call, so dropping one is enough: the 257th pushes out the first.
    if (opened.size() > kMaxOpenedURLs) opened.erase(opened.begin());
    Log::Info("Application.OpenURL: {}", url);
    if (s.urlOpener) s.urlOpener(opened.back());
}

const std::vector<std::string>& Application::openedURLs() {
    return State().facts.openedURLs;
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

// Does not end the process itself; that is up to the handler. Without one, only the count and exit
// code change and the call returns.
void Application::Quit(int exitCode) {
    ApplicationState& s = State();
    ++s.facts.quitRequests;
    s.facts.exitCode = exitCode;
    Log::Info("Application.Quit({})", exitCode);
    // Called last, so a handler that reads quitRequests or lastExitCode sees this request
    // included.
    if (s.quitHandler) s.quitHandler(exitCode);
}

int Application::quitRequests() {
    return State().facts.quitRequests;
}

int Application::lastExitCode() {
    return State().facts.exitCode;
}

void Application::SetQuitHandler(std::function<void(int)> handler) {
    State().quitHandler = std::move(handler);
}

// Also empties the opened URLs and zeroes the quit count and exit code. Folder choices, the URL
// opener and the quit handler stay.
void Application::ResetFacts() {
    State().facts = Facts{};
}
