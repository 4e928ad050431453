#include "engine/io/Application.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace fs = std::filesystem;

namespace {

// One data folder: an explicit choice, or resolved from the environment on first use.
struct Folder {
    fs::path explicitPath;  // empty: none
    fs::path path;
    bool     resolved    = false;
    bool     followsRoot = false;  // the streaming default tracks Resources::Root
};

struct ApplicationState {
    Folder persistent;
    Folder streaming;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::optional<fs::path> Environment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

fs::path Absolute(fs::path path) {
    std::error_code ec;
    fs::path        absolute = fs::absolute(path, ec);
    return ec ? path : absolute;
}

fs::path DefaultPersistent() {
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "fpsgame";
    if (auto home = Environment("HOME")) return *home / ".local" / "share" / "fpsgame";
    std::error_code ec;
    return fs::current_path(ec) / "fpsgame-data";
}

void Set(Folder& folder, fs::path path) {
    folder.explicitPath = std::move(path);
    folder.resolved     = false;
}

}  // namespace

const fs::path& Application::persistentDataPath() {
    Folder& f = State().persistent;
    if (f.resolved) return f.path;
    if (!f.explicitPath.empty()) {
        f.path = Absolute(f.explicitPath);
    } else {
        f.path = Absolute(Environment("GAME_DATA_DIR").value_or(DefaultPersistent()));
    }
    f.resolved = true;
    std::error_code ec;
    fs::create_directories(f.path, ec);
    if (ec || !fs::is_directory(f.path, ec)) {
        Log::Error("Application: cannot create the data folder {} ({})", f.path.string(),
                   ec ? ec.message() : "not a folder");
    }
    return f.path;
}

const fs::path& Application::streamingAssetsPath() {
    Folder& f = State().streaming;
    if (!f.resolved) {
        std::optional<fs::path> chosen;
        if (!f.explicitPath.empty()) chosen = f.explicitPath;
        if (!chosen) chosen = Environment("GAME_STREAMING_DIR");
        f.followsRoot = !chosen;
        if (chosen) f.path = Absolute(*chosen);
        f.resolved = true;
    }
    if (f.followsRoot) {
        fs::path path = Resources::Root() / "StreamingAssets";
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

void Application::ResetPaths() {
    for (Folder* f : {&State().persistent, &State().streaming}) Set(*f, {});
}
