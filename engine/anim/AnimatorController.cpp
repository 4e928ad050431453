/*
 * Turns a JSON controller document into an AnimatorController and caches the result by name. Load
 * looks in the cache, then reads the resource and hands its text to Parse; Parse checks the outer
 * shape and lets Reader fill the controller; Add parses given text straight into the cache. Reader
 * works in dependency order: parameters first, then for each layer its states, its default state
 * and its transitions, because later items refer to earlier ones by index. Bad items are dropped
 * one by one, so indices count the kept items, not positions in the document.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"

using json = nlohmann::json;

namespace {

// A function-local static is built on the first call, so the cache is ready however early another
// static initialiser asks for it.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// A value of the wrong type counts as missing: "speed": "2" gives the fallback, while the integer
// 2 gives 2.0. find returns end() on a value that is not an object, so callers may pass any JSON
// value.
float NumberOr(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
bool BoolOr(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string StringOr(const json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Matches exact spelling and case; on false, t keeps its old value.
bool ParseType(const std::string& s, AnimatorControllerParameterType& t) {
    using T = AnimatorControllerParameterType;
    if (s == "Float")
        t = T::Float;
    else if (s == "Int")
        t = T::Int;
    else if (s == "Bool")
        t = T::Bool;
    else if (s == "Trigger")
        t = T::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& m) {
    using M = AnimatorConditionMode;
    if (s == "If")
        m = M::If;
    else if (s == "IfNot")
        m = M::IfNot;
    else if (s == "Greater")
        m = M::Greater;
    else if (s == "Less")
        m = M::Less;
    else if (s == "Equals")
        m = M::Equals;
    else if (s == "NotEqual")
        m = M::NotEqual;
    else
        return false;
    return true;
}

// Builds the controller from a parsed document, skipping bad items with a log line each.
class Reader {
  public:
    // Keeps a reference, so the controller must outlive the reader.
    Reader(AnimatorController& c) : c_(c) {}

    void Read(const json& doc) {
        if (auto it = doc.find("parameters"); it != doc.end()) {
            if (!it->is_array())
                Bad("\"parameters\" must be an array");
            else
                for (size_t i = 0; i < it->size(); ++i) Parameter((*it)[i], i);
        }
        // operator[] on a const json requires the key to exist; Parse has checked that "layers" is
        // there and is an array.
        const json& layers = doc["layers"];
        for (size_t i = 0; i < layers.size(); ++i) Layer(layers[i], i);
    }

  private:
    // Only logs; leaving the item out is up to the caller, by return or continue.
    void Bad(const std::string& what) {
        Log::Warning("Animator controller '{}': {}; skipped", c_.name, what);
    }

    void Parameter(const json& p, size_t index) {
        AnimatorControllerParameter out;
        out.name = StringOr(p, "name", "");
        // The tests short-circuit, so ParseType runs only for a named object.
        if (!p.is_object() || out.name.empty() || !ParseType(StringOr(p, "type", ""), out.type)) {
            Bad(fmt::format("parameter {} needs a name and a type Float, Int, Bool or Trigger",
                            index));
            return;
        }
        out.nameHash = engine::detail::AnimHash(out.name);
        // Duplicates are found by hash because lookups go by hash; the first declaration wins.
        if (c_.FindParameter(out.nameHash) >= 0) {
            Bad(fmt::format("parameter '{}' is declared twice", out.name));
            return;
        }
        // A number fills all three defaults, whatever the declared type: 2.7 gives float 2.7, int
        // 2 and bool true. A boolean sets only defaultBool, so the numeric defaults stay 0.
        if (auto it = p.find("default"); it != p.end()) {
            if (it->is_boolean()) {
                out.defaultBool = it->get<bool>();
            } else if (it->is_number()) {
                out.defaultFloat = it->get<float>();
                // Goes through double because a float cannot hold every int: 16777217 would come
                // out as 16777216.
                out.defaultInt   = static_cast<int>(it->get<double>());
                out.defaultBool  = out.defaultFloat != 0;
            }
        }
        c_.parameters.push_back(std::move(out));
    }

    void Layer(const json& l, size_t index) {
        if (!l.is_object()) {
            Bad(fmt::format("layer {} is not an object", index));
            return;
        }
        AnimatorControllerLayer layer;
        // The name must be set before the states are read, since it goes into their full path
        // hashes. The fallback uses the document position, so "Layer 1" keeps that name even if
        // layer 0 was dropped.
        layer.name =
            StringOr(l, "name", index == 0 ? "Base Layer" : fmt::format("Layer {}", index));
        // The conditional yields a temporary, whose life the const reference extends to the end of
        // the function. A value that is not an array is read as no states.
        const json& states = l.contains("states") ? l["states"] : json::array();
        for (size_t i = 0; i < (states.is_array() ? states.size() : 0); ++i)
            State(layer, states[i], i);
        if (layer.states.empty()) {
            Bad(fmt::format("layer '{}' has no states", layer.name));
            return;
        }
        // Without a valid name defaultState stays 0, the first state that was kept; the check
        // above guarantees there is one.
        if (auto name = StringOr(l, "defaultState", ""); !name.empty()) {
            int s = FindInLayer(layer, name);
            if (s < 0)
                Bad(fmt::format("default state '{}' of layer '{}' is not a state", name,
                                layer.name));
            else
                layer.defaultState = s;
        }
        // Comes after all states, so a transition may lead to a state declared later and the
        // indices it stores no longer shift.
        if (auto it = l.find("transitions"); it != l.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i) Transition(layer, (*it)[i], i);
        c_.layers.push_back(std::move(layer));
    }

    static int FindInLayer(const AnimatorControllerLayer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    void State(AnimatorControllerLayer& layer, const json& s, size_t index) {
        AnimatorState out;
        out.name = StringOr(s, "name", "");
        if (!s.is_object() || out.name.empty()) {
            Bad(fmt::format("state {} of layer '{}' has no name", index, layer.name));
            return;
        }
        if (FindInLayer(layer, out.name) >= 0) {
            Bad(fmt::format("state '{}' of layer '{}' is declared twice", out.name, layer.name));
            return;
        }
        // State "Run" in layer "Base Layer" gets the hashes of "Run" and "Base Layer.Run", so
        // FindState can match either form.
        out.nameHash     = engine::detail::AnimHash(out.name);
        out.fullPathHash = engine::detail::AnimHash(layer.name + "." + out.name);
        out.tagHash      = engine::detail::AnimHash(StringOr(s, "tag", ""));
        out.length       = NumberOr(s, "length", 1);
        out.speed        = NumberOr(s, "speed", 1);
        out.loop         = BoolOr(s, "loop", false);
        // The state is kept with length 1, so every stored length is above 0.
        if (!(out.length > 0)) {
            Bad(fmt::format("length of state '{}' must be above 0 (1 s used)", out.name));
            out.length = 1;
        }
        if (auto it = s.find("behaviours"); it != s.end() && it->is_array()) {
            for (const json& b : *it) {
                std::string type = b.is_string() ? b.get<std::string>() : "";
                auto        make = engine::detail::StateBehaviourRegistry::Find(type);
                // Drops only this behaviour, not the state. The two pushes below keep factories
                // and names parallel.
                if (!make) {
                    Bad(fmt::format("state '{}' names an unknown behaviour '{}'", out.name, type));
                    continue;
                }
                out.behaviours.push_back(make);
                out.behaviourNames.push_back(type);
            }
        }
        // Running total over all layers that gives each state its own range of slots: states with
        // 2, 0 and 3 behaviours begin at 0, 2 and 2, and the count ends at 5. It must come after
        // the rejections above, or dropped states would leave gaps.
        out.behaviourBegin = c_.behaviourCount;
        c_.behaviourCount += static_cast<int>(out.behaviours.size());
        layer.states.push_back(std::move(out));
    }

    void Transition(AnimatorControllerLayer& layer, const json& t, size_t index) {
        const std::string where = fmt::format("transition {} of layer '{}'", index, layer.name);
        if (!t.is_object()) {
            Bad(where + " is not an object");
            return;
        }
        const std::string  from = StringOr(t, "from", "");
        const std::string  to   = StringOr(t, "to", "");
        // "Any State" is a reserved source name, tested before the layer's states; src is then -1
        // and must not be used as an index.
        const bool         any  = from == "Any State";
        const int          src  = any ? -1 : FindInLayer(layer, from);
        AnimatorTransition out;
        out.destination = FindInLayer(layer, to);
        if ((!any && src < 0) || out.destination < 0) {
            Bad(fmt::format("{} goes from '{}' to '{}', which are not both states", where, from,
                            to));
            return;
        }
        // An exit time is ignored for "Any State", so such a transition always needs a condition
        // to pass the check below.
        out.hasExitTime         = !any && BoolOr(t, "hasExitTime", false);
        out.exitTime            = NumberOr(t, "exitTime", 1);
        out.duration            = std::max(0.0f, NumberOr(t, "duration", 0));
        out.offset              = NumberOr(t, "offset", 0);
        out.canTransitionToSelf = BoolOr(t, "canTransitionToSelf", false);
        if (auto it = t.find("conditions"); it != t.end()) {
            if (!it->is_array()) {
                Bad(where + ": \"conditions\" must be an array");
                return;
            }
            // One bad condition drops the whole transition; keeping it with fewer conditions would
            // let it fire when it should not.
            for (const json& c : *it)
                if (!Condition(out, c, where)) return;
        }
        if (!out.hasExitTime && out.conditions.empty()) {
            Bad(where + " has neither an exit time nor a condition");
            return;
        }
        if (any)
            layer.anyStateTransitions.push_back(std::move(out));
        else
            layer.states[static_cast<size_t>(src)].transitions.push_back(std::move(out));
    }

    bool Condition(AnimatorTransition& t, const json& c, const std::string& where) {
        using M                 = AnimatorConditionMode;
        using T                 = AnimatorControllerParameterType;
        const std::string param = StringOr(c, "parameter", "");
        AnimatorCondition out;
        out.parameter = c_.FindParameter(engine::detail::AnimHash(param));
        if (out.parameter < 0) {
            Bad(fmt::format("{} tests an unknown parameter '{}'", where, param));
            return false;
        }
        if (!ParseMode(StringOr(c, "mode", ""), out.mode)) {
            Bad(fmt::format("{}: condition on '{}' needs a mode", where, param));
            return false;
        }
        const T    type     = c_.parameters[static_cast<size_t>(out.parameter)].type;
        const bool flag     = type == T::Bool || type == T::Trigger;
        const bool flagMode = out.mode == M::If || out.mode == M::IfNot;
        // Flag parameters take only If and IfNot, numeric ones only the other modes. An Int with
        // "If" gives false and true, which differ, so it is rejected.
        if (flag != flagMode) {
            Bad(fmt::format("{}: mode of the condition does not fit parameter '{}'", where, param));
            return false;
        }
        out.threshold = NumberOr(c, "threshold", 0);
        t.conditions.push_back(out);
        return true;
    }

    AnimatorController& c_;
};

}  // namespace

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Returns the first state whose short or full path hash matches; a layer out of range, -1
// included, gives -1.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view   text,
                                                                    const std::string& name) {
    auto c   = std::make_shared<AnimatorController>();
    c->name  = name;
    // The false turns exceptions off, so malformed text yields a discarded value, which the next
    // test catches before it looks for keys.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") ||
        !doc["layers"].is_array()) {
        Log::Error(
            "Animator controller '{}': not a controller document (expected an object with "
            "a \"layers\" array); using an empty controller",
            name);
        return c;
    }
    Reader(*c).Read(doc);
    return c;
}

// Failures are cached too, so a missing resource is looked up and logged once, until ClearCache.
// An entry put in by Add is found first and keeps the resource from being read.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    const std::string                         path = "Animators/" + name;
    std::optional<std::string>                text;
    if (Resources::Exists(path)) text = Resources::LoadText(path);
    if (text) {
        c = Parse(*text, name);
    } else {
        Log::Error("Animator controller '{}': no resource Animators/{}; using an empty controller",
                   name, name);
        auto empty  = std::make_shared<AnimatorController>();
        empty->name = name;
        c           = empty;
    }
    cache[name] = c;
    return c;
}

// Replaces an entry of the same name; animators holding the old controller keep it through their
// shared_ptr.
std::shared_ptr<const AnimatorController> AnimatorController::Add(const std::string& name,
                                                                  std::string_view   json) {
    auto c        = Parse(json, name);
    Cache()[name] = c;
    return c;
}

// Controllers still in use live on with their holders, but the next Load makes a new object, so
// pointers from before and after differ.
void AnimatorController::ClearCache() {
    Cache().clear();
}
