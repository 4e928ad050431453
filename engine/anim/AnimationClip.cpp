#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"

using json = nlohmann::json;

// --- Curves -------------------------------------------------------------------------------------

namespace {

// Gives keys marked with NaN slopes the slopes of their neighbouring segments.
void FillLinearSlopes(std::vector<Keyframe>& keys) {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        auto slope = [&](size_t a, size_t b) {
            const float dt = keys[b].time - keys[a].time;
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        if (std::isnan(keys[i].inTangent)) keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        if (std::isnan(keys[i].outTangent)) keys[i].outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
    }
}

void SortKeys(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace

AnimationCurve AnimationCurve::Linear(std::vector<std::pair<float, float>> timeValue) {
    std::vector<Keyframe> keys;
    keys.reserve(timeValue.size());
    for (auto [t, v] : timeValue) keys.push_back({t, v, NAN, NAN});
    SortKeys(keys);
    FillLinearSlopes(keys);
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto            it = std::upper_bound(keys.begin(), keys.end(), t,
                                          [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float     dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    const float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dt * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
}

// --- Clips --------------------------------------------------------------------------------------

void AnimationClip::SetCurve(std::string path, std::string type, std::string field,
                             AnimationCurve curve) {
    for (auto& c : curves) {
        if (c.path == path && c.type == type && c.field == field) {
            c.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(path), std::move(type), std::move(field), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent e) {
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
}

namespace {

bool ParseWrapMode(const std::string& s, WrapMode& m) {
    if (s == "Default")
        m = WrapMode::Default;
    else if (s == "Once")
        m = WrapMode::Once;
    else if (s == "Loop")
        m = WrapMode::Loop;
    else if (s == "PingPong")
        m = WrapMode::PingPong;
    else if (s == "ClampForever")
        m = WrapMode::ClampForever;
    else
        return false;
    return true;
}

std::string StringOr(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadKeys(const json& list, std::vector<Keyframe>& keys) {
    if (!list.is_array() || list.empty()) return false;
    for (const json& k : list) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return false;
        for (const json& n : k)
            if (!n.is_number()) return false;
        Keyframe key{k[0].get<float>(), k[1].get<float>(), NAN, NAN};
        if (k.size() == 4) {
            key.inTangent  = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        keys.push_back(key);
    }
    SortKeys(keys);
    FillLinearSlopes(keys);
    return true;
}

Value ReadArgument(const json& a) {
    if (a.is_boolean()) return Value(a.get<bool>());
    if (a.is_number_integer()) return Value(a.get<int>());
    if (a.is_number()) {
        const double d = a.get<double>();
        if (d == static_cast<double>(static_cast<int>(d))) return Value(static_cast<int>(d));
        return Value(static_cast<float>(d));
    }
    if (a.is_string()) return Value(a.get<std::string>());
    return Value();
}

std::shared_ptr<const AnimationClip> ReadClip(const json& c, size_t index,
                                              const std::string& where) {
    auto clip  = std::make_shared<AnimationClip>();
    clip->name = StringOr(c, "name");
    if (!c.is_object() || clip->name.empty()) {
        Log::Warning("Animation clips {}: clip {} has no name; skipped", where, index);
        return nullptr;
    }
    const std::string at = fmt::format("Animation clips {}, clip '{}'", where, clip->name);
    if (auto it = c.find("length"); it != c.end() && it->is_number()) {
        clip->length = it->get<float>();
        if (!(clip->length > 0)) {
            Log::Warning("{}: length must be above 0 (1 s used)", at);
            clip->length = 1;
        }
    }
    if (c.contains("wrapMode") && !ParseWrapMode(StringOr(c, "wrapMode"), clip->wrapMode))
        Log::Warning("{}: unknown wrap mode (Default used)", at);
    if (auto it = c.find("curves"); it != c.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json&        k = (*it)[i];
            AnimationClipCurve curve;
            curve.path  = StringOr(k, "path");
            curve.type  = StringOr(k, "type");
            curve.field = StringOr(k, "field");
            if (curve.type.empty() || curve.field.empty() || !k.contains("keys") ||
                !ReadKeys(k["keys"], curve.curve.keys)) {
                Log::Warning(
                    "{}: curve {} needs a type, a field and keys [t, v] or "
                    "[t, v, inSlope, outSlope]; skipped",
                    at, i);
                continue;
            }
            clip->curves.push_back(std::move(curve));
        }
    }
    if (auto it = c.find("events"); it != c.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json&    e = (*it)[i];
            AnimationEvent event;
            event.functionName = StringOr(e, "function");
            if (event.functionName.empty() || !e.contains("time") || !e["time"].is_number()) {
                Log::Warning("{}: event {} needs a time and a function; skipped", at, i);
                continue;
            }
            event.time = e["time"].get<float>();
            if (e.contains("argument")) event.parameter = ReadArgument(e["argument"]);
            clip->AddEvent(std::move(event));
        }
    }
    return clip;
}

std::unordered_map<std::string, std::vector<std::shared_ptr<const AnimationClip>>>& Files() {
    static std::unordered_map<std::string, std::vector<std::shared_ptr<const AnimationClip>>> f;
    return f;
}

}  // namespace

std::vector<std::shared_ptr<const AnimationClip>> AnimationClip::Parse(std::string_view   text,
                                                                       const std::string& where) {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    json                                              doc  = json::parse(text, nullptr, false);
    const json*                                       list = nullptr;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("clips")) list = &doc["clips"];
    if (!list || !list->is_array()) {
        Log::Error(
            "Animation clips {}: not a clip document (expected an object with a "
            "\"clips\" array); no clips",
            where);
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i)
        if (auto clip = ReadClip((*list)[i], i, where)) out.push_back(std::move(clip));
    return out;
}

const std::vector<std::shared_ptr<const AnimationClip>>& AnimationClip::LoadFile(
    const std::string& file) {
    auto& files = Files();
    if (auto it = files.find(file); it != files.end()) return it->second;
    const std::string                                 path = "Animations/" + file;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    if (!Resources::Exists(path))
        Log::Error("Animation clips {}: no such resource; no clips", path);
    else if (auto text = Resources::LoadText(path))
        clips = Parse(*text, path);
    return files[file] = std::move(clips);
}

void AnimationClip::ClearCache() {
    Files().clear();
}
