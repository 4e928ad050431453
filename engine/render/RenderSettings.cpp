/*
 * Holds the code behind the scene render settings and the quality levels. ApplySceneSettings
 * parses a scene's JSON and walks the keys of its "render" object, finding for each a row in a
 * table whose reader checks the value and writes the matching static setting. A reader returns
 * false to reject a value, which is logged and does not stop the keys after it. Settings the scene
 * does not name are left as they are, so the caller resets to defaults first. Quality levels live
 * in a separate state that scene settings do not touch.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/JsonChecks.h"
#include "engine/base/Log.h"

using json = nlohmann::json;

namespace {

// Takes an array of 3 or 4 numbers; with 3, alpha stays 1, so [1, 0, 0] reads as opaque red.
// Channels are gathered in a local array first, so a bad one leaves the setting unchanged instead
// of half written.
bool ReadColor(const json& v, Color& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!engine::FloatFromJson(v[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Accepts an enumerator's name, in exact case, or its integer value. A number written with a
// fraction, such as 1.0, is not an integer to the JSON library and is refused. On no match, out is
// untouched.
template <class E>
bool ReadEnum(const json& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    for (const auto& [name, value] : names) {
        if ((v.is_string() && v.get<std::string>() == name) ||
            (v.is_number_integer() && v.get<long long>() == static_cast<long long>(value))) {
            out = value;
            return true;
        }
    }
    return false;
}

bool ReadFloat(const json& v, float& out) {
    return engine::FloatFromJson(v, out);
}

// A bad value for the log line; printing recurses, so a deeply nested one is not printed.
std::string Shown(const json& v) {
    return engine::NestsDeeperThan(v, 4) ? std::string("(nested too deep to show)") : v.dump();
}

bool ReadBool(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

using Reader = std::function<bool(const json&)>;

// One row per key of the "render" object.
const std::vector<std::pair<const char*, Reader>>& Keys() {
    using RS                                                      = RenderSettings;
    // Built once and then shared. The readers capture nothing and write to the static settings, so
    // the table holds no state of its own. A new scene setting needs a row here, or its key is
    // reported as unknown.
    static const std::vector<std::pair<const char*, Reader>> keys = {
        {"fog", [](const json& v) { return ReadBool(v, RS::fog); }},
        {"fogColor", [](const json& v) { return ReadColor(v, RS::fogColor); }},
        {"fogMode",
         [](const json& v) {
             return ReadEnum(v,
                             {{"Linear", FogMode::Linear},
                              {"Exponential", FogMode::Exponential},
                              {"ExponentialSquared", FogMode::ExponentialSquared}},
                             RS::fogMode);
         }},
        {"fogDensity", [](const json& v) { return ReadFloat(v, RS::fogDensity); }},
        {"fogStartDistance", [](const json& v) { return ReadFloat(v, RS::fogStartDistance); }},
        {"fogEndDistance", [](const json& v) { return ReadFloat(v, RS::fogEndDistance); }},
        {"ambientMode",
         [](const json& v) {
             return ReadEnum(v,
                             {{"Skybox", AmbientMode::Skybox},
                              {"Trilight", AmbientMode::Trilight},
                              {"Flat", AmbientMode::Flat},
                              {"Custom", AmbientMode::Custom}},
                             RS::ambientMode);
         }},
        {"ambientLight", [](const json& v) { return ReadColor(v, RS::ambientLight); }},
        {"ambientSkyColor", [](const json& v) { return ReadColor(v, RS::ambientSkyColor); }},
        {"ambientEquatorColor",
         [](const json& v) { return ReadColor(v, RS::ambientEquatorColor); }},
        {"ambientGroundColor", [](const json& v) { return ReadColor(v, RS::ambientGroundColor); }},
        {"ambientIntensity", [](const json& v) { return ReadFloat(v, RS::ambientIntensity); }},
        {"skybox",
         [](const json& v) {
             // An explicit null means no skybox, which differs from leaving the key out: that
             // keeps the current one.
             if (v.is_null()) {
                 RS::skybox = nullptr;
                 return true;
             }
             if (!v.is_string()) return false;
             // Goes through the shared table, so scenes naming the same skybox get the same
             // material, and a name not seen before makes one with the default shader.
             RS::skybox = Material::Find(v.get<std::string>());
             return true;
         }},
    };
    return keys;
}

// names is never empty and level is always an index into it; the setters below keep both true.
struct QualityState {
    std::vector<std::string> names = {"Low", "High"};
    int                      level = 1;
};

QualityState& Quality() {
    static QualityState state;
    return state;
}

}  // namespace

std::string RenderSettings::skyboxName() {
    return skybox ? skybox->name : std::string();
}

void RenderSettings::ResetToDefaults() {
    fog                 = false;
    fogColor            = {0.5f, 0.5f, 0.5f, 1};
    fogMode             = FogMode::ExponentialSquared;
    fogDensity          = 0.01f;
    fogStartDistance    = 0;
    fogEndDistance      = 300;
    ambientMode         = AmbientMode::Skybox;
    ambientSkyColor     = {0.2f, 0.22f, 0.26f, 1};
    ambientEquatorColor = {0.11f, 0.12f, 0.13f, 1};
    ambientGroundColor  = {0.05f, 0.04f, 0.03f, 1};
    ambientIntensity    = 1;
    skybox              = nullptr;
    sun                 = nullptr;
}

void RenderSettings::ApplySceneSettings(std::string_view settingsJson, std::string_view scene) {
    if (settingsJson.empty()) return;
    // The false turns exceptions off: malformed text gives a discarded value, which is not an
    // object, so the next test returns without a log line.
    const json doc = json::parse(settingsJson, nullptr, false);
    // A scene may well have other settings and no "render" object, so this case is silent; one of
    // the wrong type is warned about below.
    if (!doc.is_object() || !doc.contains("render")) return;
    const json& render = doc["render"];
    if (!render.is_object()) {
        Log::Warning("Scene '{}': settings \"render\" must be an object; defaults kept", scene);
        return;
    }
    for (auto it = render.begin(); it != render.end(); ++it) {
        const auto& keys = Keys();
        auto        row  = std::find_if(keys.begin(), keys.end(),
                                        [&](const auto& k) { return it.key() == k.first; });
        if (row == keys.end()) {
            Log::Warning("Scene '{}': render setting \"{}\" is unknown; skipped", scene, it.key());
        } else if (!row->second(it.value())) {
            Log::Warning("Scene '{}': render setting \"{}\" has a bad value {}; skipped", scene,
                         it.key(), Shown(it.value()));
        }
    }
}

int QualitySettings::GetQualityLevel() {
    return Quality().level;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    QualityState& q    = Quality();
    const int     last = static_cast<int>(q.names.size()) - 1;
    if (index < 0 || index > last) {
        Log::Warning("QualitySettings.SetQualityLevel({}): levels are 0 to {}; clamped", index,
                     last);
        // With the two default levels, 7 becomes 1 and -3 becomes 0. The clamp needs last to be at
        // least 0, which holds because the list is never empty.
        index = std::clamp(index, 0, last);
    }
    q.level = index;
}

const std::vector<std::string>& QualitySettings::names() {
    return Quality().names;
}

void QualitySettings::SetNames(std::vector<std::string> levelNames) {
    QualityState& q = Quality();
    // An empty list would leave no valid level, so it is refused before anything changes.
    if (levelNames.empty()) {
        Log::Warning("QualitySettings.SetNames: at least one level is needed; names kept");
        return;
    }
    q.names = std::move(levelNames);
    // Keeps the level's index, not its name, and lowers it if the list got shorter: level 1 with a
    // single new name becomes 0.
    q.level = std::min(q.level, static_cast<int>(q.names.size()) - 1);
}

void QualitySettings::Reset() {
    // Brings back the default names as well as the level, undoing any SetNames.
    Quality() = QualityState{};
}
