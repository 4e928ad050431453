/*
 * Turns resource names into files below one root folder and loads them as text or bytes. Names
 * pass through Relative, which keeps them inside the root, then Find, which picks the file; the
 * loaders add the missing-name warning and read through Files. The root, the text cache, the
 * generation and the request counters share one ResourceState. The root is resolved on first use,
 * and doing so goes through SetRoot, which clears the cache and raises the generation.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;

namespace {

struct ResourceState {
    fs::path                                        root;
    bool                                            rootResolved = false;
    // The transparent std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> texts;
    int                                             unloadCount  = 0;
    int                                             collectCount = 0;
    std::uint64_t                                   generation   = 1;
};

// Built on the first call, so it is ready even for code that runs during static initialization.
ResourceState& State() {
    static ResourceState state;
    return state;
}

// The order is the priority: "json" has rank 0, "bytes" rank 5, and an extension not listed gets
// 6.
constexpr std::array<std::string_view, 6> kPreferred = {"json", "xml", "plist",
                                                        "csv",  "txt", "bytes"};

// The rank of an extension (without its dot) among the preferred ones; unlisted ones rank last.
size_t Rank(std::string_view extension) {
    return static_cast<size_t>(std::find(kPreferred.begin(), kPreferred.end(), extension) -
                               kPreferred.begin());
}

// The relative path of a name, or nullopt (with a warning) when it would leave the root.
std::optional<fs::path> Relative(std::string_view name) {
    fs::path relative(name);
    bool     escapes = relative.has_root_path();
    // Compares whole path parts, so "a/../b" is refused although it stays inside, while "a..b" is
    // allowed.
    for (const fs::path& part : relative) escapes = escapes || part == "..";
    if (escapes) {
        Log::Warning("Resources: refused '{}', which leads outside the resource folder", name);
        return std::nullopt;
    }
    return relative;
}

// Refused is kept apart from Missing because Relative has already warned about it, and a load
// should warn only once.
enum class Lookup { Found, Missing, Refused };

Lookup Find(std::string_view name, fs::path& found) {
    std::optional<fs::path> relative = Relative(name);
    if (!relative) return Lookup::Refused;
    const std::string stem = relative->filename().string();
    if (stem.empty()) return Lookup::Missing;

    std::error_code ec;
    const fs::path  exact = Resources::Root() / *relative;
    // An exact file wins over the scan. A dot in a name need not start an extension: when
    // "Level.1" is no file itself, the scan can still find "Level.1.json".
    if (relative->has_extension() && fs::is_regular_file(exact, ec)) {
        found = exact;
        return Lookup::Found;
    }

    // Scans the folder for "<stem>.<ext>" with one extension; the best rank, then the least name.
    const fs::path folder = exact.parent_path();
    std::string    best;
    // One above the rank of unlisted extensions, so the first match of any kind is taken.
    size_t         bestRank = kPreferred.size() + 1;
    // A folder that cannot be opened sets `ec`, which skips the loop and ends in Missing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= stem.size() + 1 || file.compare(0, stem.size(), stem) != 0 ||
            file[stem.size()] != '.') {
            continue;
        }
        const std::string_view extension = std::string_view(file).substr(stem.size() + 1);
        // For the stem "Menu" this passes over "Menu.old.json", which belongs to the name
        // "Menu.old".
        if (extension.find('.') != std::string_view::npos) continue;
        // Kept apart from `ec`, so an entry whose type cannot be read is skipped without ending
        // the scan.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const size_t rank = Rank(extension);
        // Directory order is unspecified, so the choice must not depend on it. Menu.txt (rank 4)
        // loses to Menu.json (rank 0); between Menu.dat and Menu.cfg, both rank 6, the lesser name
        // Menu.cfg wins.
        if (rank < bestRank || (rank == bestRank && file < best)) {
            best     = file;
            bestRank = rank;
        }
    }
    if (best.empty()) return Lookup::Missing;
    found = folder / best;
    return Lookup::Found;
}

// The file of a name for loading; logs the one warning a failed load gets.
std::optional<fs::path> FindForLoad(std::string_view name) {
    fs::path found;
    switch (Find(name, found)) {
        case Lookup::Found:
            return found;
        case Lookup::Refused:
            return std::nullopt;  // already warned
        case Lookup::Missing:
            break;
    }
    Log::Warning("Resources: no resource named '{}' in {}", name, Resources::Root().string());
    return std::nullopt;
}

std::optional<std::string> Read(std::string_view name, const fs::path& file) {
    std::optional<std::string> data = Files::ReadAll(file);
    if (!data) Log::Warning("Resources: could not load '{}' from {}", name, file.string());
    return data;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    ResourceState& s = State();
    // Cached texts came from the old root, so they go even when the new path is the same.
    s.texts.clear();
    ++s.generation;
    // An empty path only marks the root as unresolved; the next Root() call then reads the
    // environment again.
    s.rootResolved = !root.empty();
    if (s.rootResolved) {
        std::error_code ec;
        // Made absolute so that a later change of the current folder does not move the root.
        fs::path        absolute = fs::absolute(root, ec);
        s.root                   = ec ? std::move(root) : std::move(absolute);
    }
}

const fs::path& Resources::Root() {
    ResourceState& s = State();
    if (!s.rootResolved) {
        const char* env = std::getenv("GAME_RESOURCES_DIR");
        // The path passed here is never empty, so SetRoot marks the root as resolved and later
        // calls skip this step.
        SetRoot(env && *env ? fs::path(env) : fs::path("resources"));
    }
    return s.root;
}

std::optional<fs::path> Resources::Resolve(std::string_view name) {
    fs::path found;
    if (Find(name, found) != Lookup::Found) return std::nullopt;
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    ResourceState& s = State();
    // A hit does not touch the disk, so an edited file is seen only after ClearCache or SetRoot.
    if (auto it = s.texts.find(name); it != s.texts.end()) return it->second;
    std::optional<fs::path> file = FindForLoad(name);
    if (!file) return std::nullopt;
    std::optional<std::string> text = Read(name, *file);
    // Only successful loads are kept; a missing name is searched for, and warned about, on each
    // call.
    if (text) s.texts.emplace(std::string(name), *text);
    return text;
}

// Bytes are not cached: each call finds and reads the file again.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    std::optional<fs::path> file = FindForLoad(name);
    if (!file) return std::nullopt;
    std::optional<std::string> data = Read(name, *file);
    if (!data) return std::nullopt;
    return std::vector<std::uint8_t>(data->begin(), data->end());
}

bool Resources::Exists(std::string_view name) {
    return Resolve(name).has_value();
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> names;
    std::optional<fs::path>  relative = Relative(folder);
    if (!relative) return names;
    const fs::path  path = Root() / *relative;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        Log::Warning("Resources: no resource folder '{}' in {}", folder, Root().string());
        return names;
    }
    std::string prefix(folder);
    // "Scenes" and "Scenes/" both give names like "Scenes/Menu", while the empty folder adds no
    // slash, which would make the names absolute.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::path& file = it->path();
        if (!it->is_regular_file(typeError) || !file.has_extension()) continue;
        const std::string stem = file.stem().string();
        if (!stem.empty()) names.push_back(prefix + stem);
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbours, hence the sort first; Menu.json and Menu.txt become one
    // "Menu".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void Resources::ClearCache() {
    State().texts.clear();
    ++State().generation;
}

std::uint64_t Resources::Generation() {
    // Without this, a reader could note generation 1 and see it become 2 at the first load, and
    // would parse its data again for nothing.
    Root();  // resolving the default root counts as setting it
    return State().generation;
}

void Resources::UnloadUnusedAssets() {
    ++State().unloadCount;
}
int Resources::UnloadUnusedAssetsCount() {
    return State().unloadCount;
}

void Memory::Collect() {
    ++State().collectCount;
}
int Memory::CollectCount() {
    return State().collectCount;
}

void Memory::ResetCounts() {
    State().unloadCount  = 0;
    State().collectCount = 0;
}
