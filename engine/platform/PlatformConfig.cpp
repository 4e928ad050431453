/*
 * Keeps the platform settings as text in one sorted map and interprets that text only when a
 * getter asks for it. Set and LoadJson fill the map, LoadJson by flattening nested objects into
 * dotted keys. Both also pass the reachability setting on to Application, the one key with an
 * effect outside the map. Clear empties the map, but it neither restores the reachability already
 * applied nor restarts the call numbering.
 */
#include "engine/platform/PlatformConfig.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/JsonChecks.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Application.h"

namespace {

// std::less<> lets find and lower_bound take a string_view without building a string, and
// WithPrefix relies on the sorted order.
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

const int kResetHook = EngineHooks::reset().Add([] { PlatformConfig::Clear(); });

std::uint64_t& CallOrder() {
    static std::uint64_t order = 0;
    return order;
}

constexpr std::string_view kReachabilityKey = "device.reachability";

// The device fact behind "device.reachability"; an unknown value leaves the device as it is.
void ApplyReachability(std::string_view value) {
    NetworkReachability r;
    if (value == "none" || value == "offline" || value == "0" || value == "false")
        r = NetworkReachability::NotReachable;
    else if (value == "carrier" || value == "mobile")
        r = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (value == "wifi" || value == "lan" || value == "1" || value == "true")
        r = NetworkReachability::ReachableViaLocalAreaNetwork;
    else {
        Log::Warning("Platform setting '{}' = '{}' is not none, carrier or wifi; unchanged",
                     kReachabilityKey, value);
        return;
    }
    Application::SetInternetReachability(r);
}

// Settings files are a few levels deep; deeper entries are refused before the walk recurses.
constexpr std::size_t kMaxNesting = 32;

// `j` is an object `depth` levels down from the document's top.
void Flatten(const nlohmann::json& j, const std::string& prefix, std::size_t depth,
             std::string_view where, std::map<std::string, std::string, std::less<>>& out) {
    // An object "ads" holding "init": true becomes the key "ads.init" with the text "true".
    // Numbers and arrays are kept as their JSON text too; a null adds nothing, so an earlier value
    // under that key stays.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        // The allowance shrinks as the walk descends: 31 for an entry of the top object, where
        // depth is 1, and 30 for one inside it.
        if (engine::NestsDeeperThan(*it, kMaxNesting - depth)) {
            Log::Error("{}: platform setting '{}' nests deeper than {} levels; ignored", where, key,
                       kMaxNesting);
            continue;
        }
        if (it->is_object())
            Flatten(*it, key, depth + 1, where, out);
        else if (it->is_string())
            out[key] = it->get<std::string>();
        else if (!it->is_null())
            out[key] = it->dump();
    }
}

}  // namespace

void PlatformConfig::Set(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    if (key == kReachabilityKey) ApplyReachability(value);
}

std::string PlatformConfig::Get(std::string_view key, std::string_view fallback) {
    auto& values = Values();
    if (auto it = values.find(key); it != values.end()) return it->second;
    return std::string(fallback);
}

namespace {

bool ReadBool(std::string_view key, std::string_view v, bool fallback) {
    if (v == "1" || v == "true" || v == "yes" || v == "ok" || v == "success") return true;
    if (v == "0" || v == "false" || v == "no" || v == "fail" || v == "failure") return false;
    Log::Warning("Platform setting '{}' = '{}' is not a yes or no; using {}", key, v, fallback);
    return fallback;
}

}  // namespace

bool PlatformConfig::GetBool(std::string_view key, bool fallback) {
    auto& values = Values();
    auto  it     = values.find(key);
    if (it == values.end()) return fallback;
    return ReadBool(key, it->second, fallback);
}

bool PlatformConfig::GetBoolAt(std::string_view key, int index, bool fallback) {
    auto& values = Values();
    auto  it     = values.find(key);
    if (it == values.end()) return fallback;
    std::string_view rest = it->second;
    std::string_view entry;
    // With "fail,fail,success", index 1 stops on the second "fail", while index 5 finds no comma
    // at i = 2 and stops on "success". A negative index stops on the first entry.
    for (int i = 0;; ++i) {
        const std::size_t comma = rest.find(',');
        entry                   = rest.substr(0, comma);
        if (comma == std::string_view::npos || i >= index) break;
        rest.remove_prefix(comma + 1);
    }
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    // An empty entry, as in "fail,,success" at index 1, matches no accepted word and so gives the
    // fallback with a warning.
    return ReadBool(key, entry, fallback);
}

bool PlatformConfig::LoadJson(std::string_view text, std::string_view where) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("{}: platform settings must be a JSON object", where);
        return false;
    }
    Flatten(j, "", 1, where, Values());
    // Flatten writes to the map without going through Set, so the reachability has to be applied
    // here.
    if (auto it = Values().find(kReachabilityKey); it != Values().end())
        ApplyReachability(it->second);
    return true;
}

std::map<std::string, std::string> PlatformConfig::WithPrefix(std::string_view prefix) {
    std::map<std::string, std::string> out;
    auto&                              values = Values();
    // Keys that share a prefix are neighbours in the sorted map, so the walk starts at the first
    // candidate and ends at the first mismatch.
    for (auto it = values.lower_bound(prefix); it != values.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.emplace(it->first.substr(prefix.size()), it->second);
    }
    return out;
}

void PlatformConfig::Clear() {
    Values().clear();
}

std::uint64_t PlatformConfig::NextCallOrder() {
    return ++CallOrder();
}
