/*
 * Turns clip names into shared clip objects whose lengths come from a JSON index. Load and
 * IndexNames first go through Ready, which reads the index on first use and again when the
 * resource root changes. Load then looks in a cache of clips already made and builds a new one
 * only on a miss. DropAll empties the shared store, and the next lookup fills it again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace {

constexpr const char* kIndex = "Audio/Clips";

struct ClipStore {
    bool                                            indexRead = false;
    std::filesystem::path                           indexRoot;  // the resource root it came from
    std::unordered_map<std::string, float>          lengths;    // the index
    std::unordered_map<std::string, Ref<AudioClip>> loaded;
};

ClipStore& Store() {
    static ClipStore store;
    return store;
}

void ReadIndex(ClipStore& s) {
    // Set before the read, so a missing or malformed index is not tried again on every lookup;
    // only a new root or DropAll brings another attempt.
    s.indexRead = true;
    s.indexRoot = Resources::Root();
    s.lengths.clear();
    auto text = Resources::LoadText(kIndex);  // a missing index is logged by Resources
    if (!text) return;
    // With exceptions off, a syntax error gives a discarded value, which is no array and so ends
    // in the error below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array()) {
        Log::Error("{}: the clip index must be a JSON array of {{\"name\", \"length\"}}; no clips",
                   kIndex);
        return;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        // The order matters: the key must be known to exist before the const operator[] may read
        // it.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get<std::string>().empty()) {
            Log::Warning("{}: entry {} has no \"name\"; skipped", kIndex, i);
            continue;
        }
        const std::string name = e["name"].get<std::string>();
        if (!e.contains("length") || !e["length"].is_number() ||
            !std::isfinite(e["length"].get<double>()) || e["length"].get<double>() < 0) {
            Log::Warning("{}: entry {} ('{}') needs a \"length\" of 0 or more seconds; skipped",
                         kIndex, i, name);
            continue;
        }
        // emplace leaves an existing key alone: 'Shot' with 0.5 and then 'Shot' with 2 keeps 0.5.
        if (!s.lengths.emplace(name, e["length"].get<float>()).second)
            Log::Warning("{}: entry {} repeats the clip '{}'; the first one is kept", kIndex, i,
                         name);
    }
}

// The store with the index of the current resource root read.
ClipStore& Ready() {
    ClipStore& s = Store();
    if (!s.indexRead || s.indexRoot != Resources::Root()) {
        // Clips cached under the old root carry its lengths, so they go before the new index is
        // read.
        s.loaded.clear();
        ReadIndex(s);
    }
    return s;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, float seconds)
    : name(std::move(clipName)), length(seconds) {}

Ref<AudioClip> AudioClip::Load(std::string_view clipName) {
    if (clipName.empty()) return nullptr;
    // Must come before the cache lookup, since it may clear the cache.
    ClipStore&        s = Ready();
    const std::string key(clipName);
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second;
    float length = 0;
    if (auto it = s.lengths.find(key); it != s.lengths.end()) {
        length = it->second;
    } else {
        Log::Warning("AudioClip '{}' is not in {}; it plays with length 0", key, kIndex);
    }
    Ref<AudioClip> clip(new AudioClip(key, length));
    // A clip missing from the index is cached too, which keeps its warning to one per name.
    s.loaded.emplace(key, clip);
    return clip;
}

Ref<AudioClip> AudioClip::Create(std::string clipName, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AudioClip '{}': length {} is not 0 or more seconds; 0 is used", clipName,
                     seconds);
        seconds = 0;
    }
    return Ref<AudioClip>(new AudioClip(std::move(clipName), seconds));
}

std::vector<std::string> AudioClip::IndexNames() {
    ClipStore&               s = Ready();
    std::vector<std::string> names;
    for (const auto& [name, length] : s.lengths) names.push_back(name);
    // The map has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

void AudioClip::DropAll() {
    // Uses Store, not Ready, so that no index is read just to be thrown away.
    ClipStore& s = Store();
    s.indexRead  = false;
    s.lengths.clear();
    s.loaded.clear();
}
