/*
 * Collects a scene and the prefabs it reaches by name into two bundles, one with the scene's JSON
 * and one with the prefab texts, and writes them to a folder. Pack reads the documents through
 * Resources and follows prefab names from one document into the next until no new one turns up. A
 * problem with the scene ends it with an error, while a prefab that cannot be used only adds a
 * warning. Write takes the finished Packed, so a caller can look at the warnings before anything
 * reaches the disk.
 */
#include "tools/bundle_packer/BundlePacker.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/bundles/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/localization/Localization.h"

using nlohmann::json;

namespace BundlePacker {

namespace {

// "Enemy" and "Prefabs/Enemy" both name the resource "Prefabs/Enemy".
std::string PrefabKey(const std::string& name) {
    // Searching back from position 0 can match only at the very start, so this is a prefix test.
    return name.rfind("Prefabs/", 0) == 0 ? name : "Prefabs/" + name;
}

// Every prefab name a document mentions: instances and references are objects with a string
// "prefab". Walked without recursion.
std::vector<std::string> PrefabsIn(const json& doc) {
    std::vector<std::string> found;
    // The pointers lead into doc, which must stay unchanged during the walk. Names may come out
    // more than once; Pack drops the repeats.
    std::vector<const json*> pending{&doc};
    while (!pending.empty()) {
        const json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            const auto it = node->find("prefab");
            if (it != node->end() && it->is_string()) found.push_back(it->get<std::string>());
        }
        // Needed for the loop to end: iterating a plain JSON value such as a number yields that
        // value itself, which would be pushed again forever.
        if (node->is_structured())
            for (const json& child : *node) pending.push_back(&child);
    }
    return found;
}

std::string BundleName(const std::string& sceneName, bool isScene) {
    // "Forest" gives "forestscene" and "forestresources"; the endings keep the two files apart.
    return Localization::ToLowerInvariant(sceneName) + (isScene ? "scene" : "resources");
}

}  // namespace

std::optional<Packed> Pack(const std::string& sceneName, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!BundleFormat::IsEntryName(sceneName) || sceneName.find('/') != std::string::npos)
        return fail("'" + sceneName + "' is not a plain scene name");
    const std::string scenePath = "Scenes/" + sceneName;
    const auto        text      = Resources::LoadText(scenePath);
    if (!text) return fail("no scene '" + sceneName + "' under " + Resources::Root().string());
    // With exceptions off, broken JSON gives a discarded value, which is no object and so fails
    // the next test.
    const json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object()) return fail("the scene '" + sceneName + "' is no JSON document");

    Packed packed;
    packed.scene.name = BundleName(sceneName, true);
    packed.scene.scenes.push_back({scenePath + ".json", *text});
    packed.resources.name = BundleName(sceneName, false);

    std::set<std::string>    seen;
    std::vector<std::string> pending = PrefabsIn(doc);
    while (!pending.empty()) {
        const std::string key = PrefabKey(pending.back());
        pending.pop_back();
        // Tested on the full key, so "Enemy" and "Prefabs/Enemy" are packed once. It also ends
        // cycles, where two prefabs name each other, and limits each bad name to one warning.
        if (!seen.insert(key).second) continue;
        if (!BundleFormat::IsEntryName(key)) {
            packed.warnings.push_back("the prefab name '" + key +
                                      "' is not a plain name; left out");
            continue;
        }
        const auto prefab = Resources::LoadText(key);
        if (!prefab) {
            packed.warnings.push_back("no prefab '" + key + "'; left out");
            continue;
        }
        packed.resources.assets.push_back({key, BundleAssetKind::Prefab, *prefab});
        // The text is packed even if it does not parse; it then yields no further names.
        const json inner = json::parse(*prefab, nullptr, false);
        for (std::string& name : PrefabsIn(inner)) pending.push_back(std::move(name));
    }
    return packed;
}

std::optional<std::vector<std::filesystem::path>> Write(const Packed&                packed,
                                                        const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> written;
    for (const BundleContents* b : {&packed.scene, &packed.resources}) {
        const std::filesystem::path file = folder / (b->name + AssetBundle::kFileExtension);
        // The scene goes first, so a failure on the second file returns nullopt with the scene
        // bundle already written.
        if (!Files::WriteAtomic(file, BundleFormat::Encode(*b))) return std::nullopt;
        written.push_back(file);
    }
    return written;
}

}  // namespace BundlePacker
