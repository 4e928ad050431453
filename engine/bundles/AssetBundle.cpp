/*
 * Turns decoded bundle contents into live objects and takes them down again. The loaders obtain
 * shared read-only contents, decoded from bytes, read from a file or found in the cache, and meet
 * in Open, which offers the scenes to the scene loader and lists the bundle as loaded. LoadAsset
 * builds an object when first asked and keeps it in the slot of its entry. Unload withdraws the
 * scenes, then destroys those objects or lets them go on. One Store holds the loaded list, the
 * cache and the kept templates; a reset hook empties all three.
 */
#include "engine/bundles/AssetBundle.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/bundles/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;

namespace {

struct CacheEntry {
    Hash128                               version;
    // Shared with the bundles opened from it, so replacing or clearing an entry leaves those
    // bundles working.
    std::shared_ptr<const BundleContents> contents;
};

struct Store {
    std::vector<Ref<AssetBundle>>     loaded;
    std::map<std::string, CacheEntry> cache;  // by the file's absolute path
    // Templates of unloaded bundles that were kept: they live until Engine::Reset, like the
    // shipped prefabs' templates.
    std::vector<Ref<GameObject>> keptTemplates;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Runs for its side effect of registering the hook. Templates kept by earlier unloads are swapped
// into a local list first, so the list being walked cannot change while they are destroyed.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    AssetBundle::UnloadAllAssetBundles(true);
    AssetBundle::ClearCache();
    std::vector<Ref<GameObject>> kept;
    kept.swap(TheStore().keptTemplates);
    for (const Ref<GameObject>& t : kept) DestroyImmediate(t);
});

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::shared_ptr<const BundleContents> Decode(std::string_view bytes, const std::string& source,
                                             std::string* error) {
    std::string why;
    auto        contents = BundleFormat::Decode(bytes, &why);
    if (!contents) {
        Fail(error, source + " is not an asset bundle: " + why);
        return nullptr;
    }
    return std::make_shared<const BundleContents>(std::move(*contents));
}

std::shared_ptr<const BundleContents> ReadFile(const fs::path& file, std::string* error) {
    if (!Files::Exists(file)) {
        Fail(error, "no bundle file " + file.string());
        return nullptr;
    }
    const auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Fail(error, "the bundle file " + file.string() + " cannot be read");
        return nullptr;
    }
    return Decode(*bytes, file.string(), error);
}

// Spellings such as a/../b.bundle and b.bundle share one key. The tidying is textual and follows
// no links; a path that cannot be made absolute is used as given.
std::string CacheKey(const fs::path& file) {
    std::error_code ec;
    const fs::path  absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

}  // namespace

Ref<TextAsset> TextAsset::Create(std::string name, std::string text) {
    return Ref<TextAsset>(new TextAsset(std::move(name), std::move(text)));
}

// Members initialise in declaration order, so contents_ must stay declared before name_ and
// loaded_, which read it after the move. loaded_ runs parallel to the asset list; name_ is a copy
// that outlives the contents for log lines.
AssetBundle::AssetBundle(std::shared_ptr<const BundleContents> contents)
    : contents_(std::move(contents)), name_(contents_->name), loaded_(contents_->assets.size()) {}

Ref<AssetBundle> AssetBundle::Open(std::shared_ptr<const BundleContents> contents) {
    Ref<AssetBundle> bundle(new AssetBundle(contents));
    // Each document pointer points into the contents and shares their ownership, so the text is
    // not copied and stays alive even after the bundle drops its own contents.
    for (const BundleScene& s : contents->scenes)
        engine::detail::AddProvidedScene(bundle.get(), BundleFormat::SceneName(s.path),
                                         "bundle " + contents->name + ": " + s.path,
                                         std::shared_ptr<const std::string>(contents, &s.document));
    TheStore().loaded.push_back(bundle);
    return bundle;
}

bool AssetBundle::isStreamedSceneAssetBundle() const {
    return contents_ && !contents_->scenes.empty();
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> paths;
    if (contents_)
        for (const BundleScene& s : contents_->scenes) paths.push_back(s.path);
    return paths;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (contents_)
        for (const BundleAssetEntry& a : contents_->assets) names.push_back(a.name);
    return names;
}

int AssetBundle::IndexOf(std::string_view assetName) const {
    if (!contents_) return -1;
    const auto& assets = contents_->assets;
    // Full names are tried over the whole list before short ones, so an entry named Enemy wins
    // over an earlier Prefabs/Enemy. Among equal short names the first in bundle order wins.
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i].name == assetName) return static_cast<int>(i);
    for (size_t i = 0; i < assets.size(); ++i)
        if (BundleFormat::SceneName(assets[i].name) == assetName) return static_cast<int>(i);
    return -1;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return IndexOf(assetName) >= 0;
}

Ref<Object> AssetBundle::LoadAsset(std::string_view assetName) {
    if (IsDestroyed()) {
        Log::Error("AssetBundle '{}': unloaded; '{}' cannot be loaded from it", name_, assetName);
        return nullptr;
    }
    const int i = IndexOf(assetName);
    if (i < 0) {
        Log::Warning("AssetBundle '{}' holds no asset '{}'", name_, assetName);
        return nullptr;
    }
    Ref<Object>& slot = loaded_[static_cast<size_t>(i)];
    if (slot) return slot;
    const BundleAssetEntry& a = contents_->assets[static_cast<size_t>(i)];
    if (a.kind == BundleAssetKind::Prefab)
        slot = engine::detail::LoadTemplateDocument("bundle " + name_ + ": " + a.name, a.data);
    else
        slot = TextAsset::Create(a.name, a.data);
    return slot;
}

std::vector<Ref<Object>> AssetBundle::LoadAllAssets() {
    std::vector<Ref<Object>> all;
    if (!contents_) return all;
    for (const BundleAssetEntry& a : contents_->assets)
        if (Ref<Object> o = LoadAsset(a.name)) all.push_back(o);
    return all;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (IsDestroyed()) return;
    Ref<AssetBundle> hold(this);
    engine::detail::RemoveProvidedScenes(this);
    std::erase(TheStore().loaded, hold);
    std::vector<Ref<Object>> loaded;
    // Emptied into a local list before anything is destroyed, so the loop does not depend on the
    // member.
    loaded.swap(loaded_);
    for (Ref<Object>& o : loaded) {
        if (!o) continue;
        const Ref<GameObject> tmpl = o.As<GameObject>();
        if (!unloadAllLoadedObjects) {
            // Templates need a keeper once the slots are gone; a kept text asset is merely left
            // unmarked.
            if (tmpl) TheStore().keptTemplates.push_back(tmpl);
        } else if (tmpl) {
            DestroyImmediate(tmpl);
        } else {
            engine::detail::ObjectAccess::MarkDestroyed(*o.get());
        }
    }
    contents_.reset();
    engine::detail::ObjectAccess::MarkDestroyed(*this);
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string* error) {
    auto contents = Decode(bytes, "the data", error);
    return contents ? Open(std::move(contents)) : nullptr;
}

Ref<AssetBundle> AssetBundle::LoadFromFile(const fs::path& file, std::string* error) {
    auto contents = ReadFile(file, error);
    return contents ? Open(std::move(contents)) : nullptr;
}

Ref<AssetBundle> AssetBundle::LoadFromCacheOrFile(const fs::path& file, Hash128 version,
                                                  std::string* error) {
    auto&             cache = TheStore().cache;
    const std::string key   = CacheKey(file);
    // The version is the caller's word and is not compared with the file, so a changed file needs
    // a new version to be read.
    if (auto it = cache.find(key); it != cache.end() && it->second.version == version)
        return Open(it->second.contents);
    auto contents = ReadFile(file, error);
    // Returning before the cache is touched keeps an entry of another version when the read fails.
    if (!contents) return nullptr;
    cache[key] = CacheEntry{version, contents};
    return Open(std::move(contents));
}

std::vector<Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return TheStore().loaded;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // A copy, because each Unload erases its bundle from the list.
    const std::vector<Ref<AssetBundle>> all = TheStore().loaded;
    for (const Ref<AssetBundle>& b : all) b->Unload(unloadAllObjects);
}

void AssetBundle::ClearCache() {
    TheStore().cache.clear();
}
