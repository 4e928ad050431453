// Scene and prefab documents: JSON objects with names, tags, layers, transforms, children and
// components with field values; references by local id; prefab instances with overrides.
//
//   { "settings": {...},
//     "objects": [
//       { "id": 1, "name": "Player", "tag": "Player", "layer": 11, "static": false,
//         "active": true,
//         "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//         "components": [ { "type": "FPSPlayer", "id": 2, "enabled": true,
//                           "fields": { "hitPoints": 100, "weaponObj": { "ref": 5 } } } ],
//         "children": [ ... ] },
//       { "prefab": "Prefabs/Enemy", "id": 9, "name": "Enemy 1",
//         "overrides": [ { "path": "Gun", "id": 10, "component": "EnemyWeapon",
//                          "fields": {...} } ] } ] }
//
// An override's "id" names the prefab child at its path, so the document can refer to that part
// of the instance (an object reference, or a component reference fitted from it).
// A reference is {"ref": id} (an object, a component, or the first component of the field's type
// on an object), {"prefab": "Prefabs/Name"} (a template) or null. A record is an object of its
// fields. Errors name the file, the object and the field, and loading goes on without that value.
//
// Objects nest at most 64 levels, the contents of prefab instances included; a prefab holds other
// prefabs at most 16 deep and never itself, as a child or through a field; a "settings" section
// nests at most 32 levels. A deeper or looping part is logged and left out.

#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/JsonChecks.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Cloner.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

using nlohmann::json;

namespace engine::detail {

namespace {

// Limits of the documents' structure: building and waking an object tree recurse over its depth,
// and loading a prefab recurses into the prefabs it holds.
constexpr std::size_t kMaxObjectDepth     = 64;  // an object and its children, prefabs included
constexpr std::size_t kMaxPrefabNesting   = 16;  // prefabs loading while others load
constexpr std::size_t kMaxSettingsNesting = 32;  // levels of the "settings" object

// The cache key and resource name of a prefab name: "Enemy" is "Prefabs/Enemy".
std::string PrefabKey(std::string_view name) {
    std::string key(name);
    if (key.rfind("Prefabs/", 0) != 0) key = "Prefabs/" + key;
    return key;
}

// The name a loop is found by, one for every spelling of a path ("Prefabs/./Enemy").
std::string LoopKey(std::string_view name) {
    return std::filesystem::path(PrefabKey(name)).lexically_normal().generic_string();
}

// The prefabs being loaded, outermost first, by their loop keys.
std::vector<std::string>& LoadingPrefabs() {
    static std::vector<std::string> loading;
    return loading;
}

// Why the prefab cannot be loaded from inside the ones loading now, or empty when it can.
std::string PrefabCycle(std::string_view name) {
    const std::string key     = LoopKey(name);
    const auto&       loading = LoadingPrefabs();
    const bool        cycle   = std::find(loading.begin(), loading.end(), key) != loading.end();
    if (!cycle && loading.size() < kMaxPrefabNesting) return {};
    std::string chain;
    for (const std::string& p : loading) chain += p + " > ";
    chain += key;
    return cycle ? "the prefab '" + key + "' contains itself (" + chain + ")"
                 : "prefabs nest more than " + std::to_string(kMaxPrefabNesting) + " deep (" +
                       chain + ")";
}

// Levels of a template's tree (1 for an object without children); bounded, as templates are.
std::size_t TreeHeight(GameObject& go) {
    std::size_t height = 1;
    for (int i = 0; i < go.GetTransform().childCount(); ++i)
        height = std::max(height, 1 + TreeHeight(go.GetTransform().GetChild(i)->Owner()));
    return height;
}

// A whole number from lo to hi (0 <= hi), read without wrapping.
bool IsIntIn(const json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        const unsigned long long u = v.get<unsigned long long>();
        return u <= static_cast<unsigned long long>(hi) && static_cast<long long>(u) >= lo;
    }
    return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

struct PendingRef {
    Ref<Component>   owner;
    const FieldInfo* field;
    void*            address;
    json             value;
    std::string      where;
};

// For transforms: each number must be finite and within the float range.
bool ReadFiniteFloats(const json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!engine::FloatFromJson(v[i], out[i])) return false;
    return true;
}

double QuaternionLength(const float* q) {
    return std::sqrt(double{q[0]} * q[0] + double{q[1]} * q[1] + double{q[2]} * q[2] +
                     double{q[3]} * q[3]);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour as text: "#RRGGBB" or "#RRGGBBAA", the leading # optional.
bool ReadHexColor(const json& v, Color& out) {
    float       c[4] = {0, 0, 0, 1};
    std::string s    = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// n JSON numbers as doubles, for the fields' range checks.
bool ReadReals(const json& v, double* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<double>();
    }
    return true;
}

class Loader {
  public:
    Loader(std::string file, bool asTemplate) : file_(std::move(file)), template_(asTemplate) {}

    // depth: the object's level in its document's tree, 1 for a root.
    GameObject* Build(const json& j, Transform* parent, const std::string& path,
                      std::size_t depth = 1);
    void        ResolveRefs();
    const std::vector<Ref<GameObject>>& Created() const { return created_; }

  private:
    void ApplyObjectHeader(GameObject& go, const json& j, const std::string& where);
    void ApplyTransform(Transform& t, const json& j, const std::string& where);
    void AddComponents(GameObject& go, const json& list, const std::string& where);
    void SetFields(Component& c, const json& fields, const std::string& where);
    // False when the value does not fit: with the reason in error for a number out of range.
    bool SetValue(Component& owner, const FieldInfo& f, FieldKind kind, void* p, const json& v,
                  const std::string& where, std::string& error);
    void ApplyOverrides(GameObject& root, const json& list, const std::string& where);
    void Error(const std::string& where, const std::string& what) {
        Log::Error("{}: {}: {}", file_, where, what);
    }
    void Register(const json& j, Object* o, const std::string& where);

    std::string                            file_;
    bool                                   template_;
    std::unordered_map<long long, Object*> ids_;
    std::vector<PendingRef>                refs_;
    std::vector<Ref<GameObject>>           created_;
};

void Loader::Register(const json& j, Object* o, const std::string& where) {
    if (!j.contains("id")) return;
    if (!j["id"].is_number_integer()) {
        Error(where, "\"id\" must be a whole number");
        return;
    }
    const long long id = j["id"].get<long long>();
    if (!ids_.emplace(id, o).second)
        Error(where, "the id " + std::to_string(id) + " is used twice");
}

void Loader::ApplyObjectHeader(GameObject& go, const json& j, const std::string& where) {
    if (j.contains("name")) {
        if (j["name"].is_string())
            go.name = j["name"].get<std::string>();
        else
            Error(where, "\"name\" must be text");
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string())
            Error(where, "\"tag\" must be text");
        else if (!go.SetTag(j["tag"].get<std::string>()))
            Error(where, "the tag '" + j["tag"].get<std::string>() +
                             "' is not defined in the project's tags; the object keeps the tag '" +
                             go.tag.str() + "'");
    }
    if (j.contains("layer")) {
        if (IsIntIn(j["layer"], 0, 31))
            go.layer = j["layer"].get<int>();
        else
            Error(where, "\"layer\" must be a whole number from 0 to 31");
    }
    if (j.contains("static")) {
        if (j["static"].is_boolean())
            go.isStatic = j["static"].get<bool>();
        else
            Error(where, "\"static\" must be true or false");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            ObjectAccess::SetActiveSelf(go, j["active"].get<bool>());
        else
            Error(where, "\"active\" must be true or false");
    }
}

void Loader::ApplyTransform(Transform& t, const json& j, const std::string& where) {
    if (!j.is_object()) {
        Error(where, "\"transform\" must be an object");
        return;
    }
    const std::string twhere = where + ", transform";
    float             v[4];
    if (j.contains("position")) {
        if (ReadFiniteFloats(j["position"], v, 3))
            t.SetLocalPosition(Vector3(v[0], v[1], v[2]));
        else
            Error(twhere, "\"position\" must be [x, y, z] of finite floats");
    }
    if (j.contains("rotation")) {
        if (ReadFiniteFloats(j["rotation"], v, 3)) {
            t.SetLocalRotation(Quat::Euler(v[0], v[1], v[2]));
        } else if (ReadFiniteFloats(j["rotation"], v, 4) && QuaternionLength(v) > 0) {
            // Normalised in double: the float sum of squares of large parts overflows.
            const double len = QuaternionLength(v);
            t.SetLocalRotation(
                Quat::Make(static_cast<float>(v[0] / len), static_cast<float>(v[1] / len),
                           static_cast<float>(v[2] / len), static_cast<float>(v[3] / len)));
        } else {
            Error(twhere,
                  "\"rotation\" must be Euler angles [x, y, z] or a quaternion [x, y, z, w] of "
                  "finite floats, not all zero");
        }
    }
    if (j.contains("scale")) {
        if (ReadFiniteFloats(j["scale"], v, 3))
            t.SetLocalScale(Vector3(v[0], v[1], v[2]));
        else
            Error(twhere, "\"scale\" must be [x, y, z] of finite floats");
    }
}

bool Loader::SetValue(Component& owner, const FieldInfo& f, FieldKind kind, void* p, const json& v,
                      const std::string& where, std::string& error) {
    double reals[4];
    // Numbers go through the fields' range checks; a value the field cannot hold is refused.
    auto store = [&](std::initializer_list<size_t> counts) {
        for (size_t n : counts)
            if (ReadReals(v, reals, n)) return StoreReals(f, kind, p, reals, n, error);
        return false;
    };
    switch (kind) {
        case FieldKind::Bool:
            if (v.is_boolean())
                *static_cast<bool*>(p) = v.get<bool>();
            else if (v.is_number())
                *static_cast<bool*>(p) = v.get<double>() != 0;
            else
                return false;
            return true;
        case FieldKind::Int:
        case FieldKind::Enum:
            if (!v.is_number_integer()) return false;
            if (v.is_number_unsigned() &&
                v.get<unsigned long long>() > std::numeric_limits<long long>::max()) {
                error = "is beyond a whole number of 64 bits";
                return false;
            }
            return StoreWhole(f, kind, p, v.get<long long>(), error);
        case FieldKind::Float:
            if (!v.is_number()) return false;
            reals[0] = v.get<double>();
            return StoreReals(f, kind, p, reals, 1, error);
        case FieldKind::String:
            if (!v.is_string()) return false;
            *static_cast<std::string*>(p) = v.get<std::string>();
            return true;
        case FieldKind::Vector2:
            return store({2});
        case FieldKind::Vector3:
            return store({3});
        case FieldKind::Vector4:
            return store({4});
        case FieldKind::Quaternion:
            return store({3, 4});
        case FieldKind::Color: {
            if (!v.is_string()) return store({4, 3});
            Color c;
            if (!ReadHexColor(v, c)) return false;
            *static_cast<Color*>(p) = c;
            return true;
        }
        case FieldKind::Rect:
            return store({4});
        case FieldKind::GameObjectRef:
        case FieldKind::ComponentRef:
            if (v.is_null()) {
                f.assignRef(p, nullptr);
                return true;
            }
            // {"ref": id} or {"prefab": name}; anything nested is no reference (and copying it
            // would recurse).
            if (!v.is_object() || !(v.contains("ref") || v.contains("prefab")) ||
                engine::NestsDeeperThan(v, 1))
                return false;
            refs_.push_back({Ref<Component>(&owner), &f, p, v, where});
            return true;
        case FieldKind::Record: {
            if (!v.is_object()) return false;
            for (auto it = v.begin(); it != v.end(); ++it) {
                const std::string memberWhere = where + ", '" + it.key() + "'";
                const FieldInfo*  m           = nullptr;
                for (const FieldInfo& candidate : f.members)
                    if (candidate.name == it.key()) m = &candidate;
                if (!m) {
                    Error(memberWhere, "no such field in the record");
                    continue;
                }
                std::string memberError;
                if (!SetValue(owner, *m, m->kind, m->memberAddress(p), it.value(), memberWhere,
                              memberError))
                    Error(memberWhere, memberError.empty()
                                           ? std::string("expected a ") + FieldKindName(m->kind)
                                           : it.value().dump() + " " + memberError);
            }
            return true;
        }
        case FieldKind::List: {
            if (!v.is_array()) return false;
            f.listResize(p, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                std::string elementError;
                if (!SetValue(owner, f, f.elementKind, f.listElement(p, i), v[i], where,
                              elementError)) {
                    Error(where,
                          "element " + std::to_string(i) +
                              (elementError.empty()
                                   ? std::string(" must be a ") + FieldKindName(f.elementKind)
                                   : ": " + v[i].dump() + " " + elementError));
                }
            }
            return true;
        }
    }
    return false;
}

void Loader::SetFields(Component& c, const json& fields, const std::string& where) {
    if (!fields.is_object()) {
        Error(where, "\"fields\" must be an object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string fieldWhere = where + ", field '" + it.key() + "'";
        const FieldInfo*  f          = c.Type().FindField(it.key());
        if (!f) {
            Error(fieldWhere, std::string("no such field on ") + c.TypeName());
            continue;
        }
        std::string error;
        if (!SetValue(c, *f, f->kind, f->address(c), it.value(), fieldWhere, error)) {
            Error(fieldWhere, error.empty() ? std::string("expected a ") + FieldKindName(f->kind)
                                            : it.value().dump() + " " + error);
        }
    }
}

void Loader::AddComponents(GameObject& go, const json& list, const std::string& where) {
    if (!list.is_array()) {
        Error(where, "\"components\" must be an array");
        return;
    }
    for (const json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(where, "a component needs a \"type\"");
            continue;
        }
        const std::string type   = cj["type"].get<std::string>();
        const std::string cwhere = where + ", component " + type;
        Component*        c      = nullptr;
        if (type == "Transform") {
            c = &go.GetTransform();
        } else {
            const TypeInfo* info = TypeRegistry::Find(type);
            if (!info || !info->create) {
                Error(cwhere, "unknown component type");
                continue;
            }
            c = ObjectAccess::AttachNew(go, *info);
        }
        Register(cj, c, cwhere);
        if (cj.contains("enabled")) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!cj["enabled"].is_boolean())
                Error(cwhere, "\"enabled\" must be true or false");
            else if (b)
                ObjectAccess::SetEnabledFlag(*b, cj["enabled"].get<bool>());
        }
        if (cj.contains("fields")) SetFields(*c, cj["fields"], cwhere);
    }
}

void Loader::ApplyOverrides(GameObject& root, const json& list, const std::string& where) {
    if (!list.is_array()) {
        Error(where, "\"overrides\" must be an array");
        return;
    }
    for (const json& o : list) {
        if (!o.is_object()) {
            Error(where, "an override must be a JSON object");
            continue;
        }
        if (o.contains("path") && !o["path"].is_string()) {
            Error(where, "an override's \"path\" must be text");
            continue;
        }
        const std::string path   = o.contains("path") ? o["path"].get<std::string>() : "";
        const std::string owhere = where + ", override '" + path + "'";
        Ref<Transform>    t      = path.empty() ? root.transform() : root.GetTransform().Find(path);
        if (!t) {
            Error(owhere, "no such child in the prefab");
            continue;
        }
        GameObject& target = t->Owner();
        Register(o, &target, owhere);
        ApplyObjectHeader(target, o, owhere);
        if (o.contains("transform")) ApplyTransform(target.GetTransform(), o["transform"], owhere);
        if (!o.contains("component")) continue;
        if (!o["component"].is_string()) {
            Error(owhere, "\"component\" must be text");
            continue;
        }
        const std::string type = o["component"].get<std::string>();
        Ref<Component>    c    = target.GetComponent(type);
        if (!c) {
            Error(owhere, "no component " + type + " there");
            continue;
        }
        if (o.contains("enabled") && !o["enabled"].is_boolean()) {
            Error(owhere + ", component " + type, "\"enabled\" must be true or false");
        } else if (o.contains("enabled")) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                ObjectAccess::SetEnabledFlag(*b, o["enabled"].get<bool>());
        }
        if (o.contains("fields")) SetFields(*c, o["fields"], owhere + ", component " + type);
    }
}

GameObject* Loader::Build(const json& j, Transform* parent, const std::string& parentPath,
                          std::size_t depth) {
    const bool        named = j.is_object() && j.contains("name") && j["name"].is_string();
    const std::string name  = named ? j["name"].get<std::string>() : "GameObject";
    const std::string path  = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "object '" + path + "'";
    if (!j.is_object()) {
        Error(where, "an object must be a JSON object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            Error(where, "\"prefab\" must be text");
            return nullptr;
        }
        const std::string prefab = j["prefab"].get<std::string>();
        if (const std::string why = PrefabCycle(prefab); !why.empty()) {
            Error(where, why + "; not loaded");
            return nullptr;
        }
        Ref<GameObject> tmpl = Prefabs::Load(prefab);
        if (!tmpl) {
            Error(where, "the prefab '" + prefab + "' is missing");
            return nullptr;
        }
        if (depth - 1 + TreeHeight(*tmpl) > kMaxObjectDepth) {
            Error(where, "the prefab '" + prefab + "' would nest objects deeper than " +
                             std::to_string(kMaxObjectDepth) + " levels; not loaded");
            return nullptr;
        }
        ScratchCloner cloner;
        go = cloner->CloneTree(*tmpl);
        cloner->Remap();
    } else {
        go = new GameObject(name);
    }
    created_.emplace_back(go);
    if (template_) ObjectAccess::MarkTemplateTree(*go);
    ApplyObjectHeader(*go, j, where);
    Register(j, go, where);
    if (j.contains("transform")) ApplyTransform(go->GetTransform(), j["transform"], where);
    if (parent) ObjectAccess::LinkChild(*go, *parent);
    if (j.contains("components")) AddComponents(*go, j["components"], where);
    if (j.contains("overrides")) ApplyOverrides(*go, j["overrides"], where);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            Error(where, "\"children\" must be an array");
        } else if (!j["children"].empty() && depth >= kMaxObjectDepth) {
            Error(where, "children nest deeper than " + std::to_string(kMaxObjectDepth) +
                             " levels; not loaded");
        } else {
            for (const json& c : j["children"]) Build(c, &go->GetTransform(), path, depth + 1);
        }
    }
    return go;
}

void Loader::ResolveRefs() {
    for (PendingRef& r : refs_) {
        Object* target = nullptr;
        if (r.value.contains("prefab")) {
            if (!r.value["prefab"].is_string()) {
                Error(r.where, "\"prefab\" must be text");
                continue;
            }
            const std::string name = r.value["prefab"].get<std::string>();
            if (const std::string why = PrefabCycle(name); !why.empty()) {
                Error(r.where, why + "; not set");
                continue;
            }
            Ref<GameObject> tmpl = Prefabs::Load(name);
            if (!tmpl) {
                Error(r.where, "the prefab '" + name + "' is missing");
                continue;
            }
            target = tmpl.get();
        } else {
            if (!r.value["ref"].is_number_integer()) {
                Error(r.where, "\"ref\" must be a whole number");
                continue;
            }
            auto it = ids_.find(r.value["ref"].get<long long>());
            if (it == ids_.end()) {
                Error(r.where, "no object or component has the id " + r.value["ref"].dump());
                continue;
            }
            target = it->second;
        }
        if (r.field->assignRef(r.address, target)) continue;
        // A component reference given by its object: the first component of the right type.
        Object* fitted = nullptr;
        if (auto* go = dynamic_cast<GameObject*>(target); go && r.field->refType) {
            for (auto& c : go->Components())
                if (c->Type().IsA(*r.field->refType)) {
                    fitted = c.get();
                    break;
                }
        } else if (auto* c = dynamic_cast<Component*>(target);
                   c && r.field->kind != FieldKind::ComponentRef &&
                   r.field->elementKind != FieldKind::ComponentRef) {
            fitted = &c->Owner();
        }
        if (!fitted || !r.field->assignRef(r.address, fitted)) {
            Error(r.where, "the referenced object does not fit the field");
        }
    }
    refs_.clear();
}

// Scene and prefab documents are read-only, so a parsed document is kept and reused while its
// text stays the same (a reload skips parsing; a changed file parses again).
struct CachedDocument {
    std::size_t                 hash = 0;
    std::size_t                 size = 0;
    std::shared_ptr<const json> doc;
};
std::unordered_map<std::string, CachedDocument>& DocumentCache() {
    static std::unordered_map<std::string, CachedDocument> cache;
    return cache;
}

std::shared_ptr<const json> ParseDocument(const std::string& file, const std::string& text) {
    auto&             cache = DocumentCache();
    const std::size_t hash  = std::hash<std::string>{}(text);
    if (auto it = cache.find(file);
        it != cache.end() && it->second.hash == hash && it->second.size == text.size())
        return it->second.doc;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("{}: not a JSON document", file);
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("{}: a document needs an \"objects\" array", file);
        return nullptr;
    }
    auto shared = std::make_shared<const json>(std::move(doc));
    cache[file] = CachedDocument{hash, text.size(), shared};
    return shared;
}

// The document's "settings" as text for the settings readers, less the sections nested too deep
// (printing them would recurse).
std::string SettingsText(const std::string& file, const json& doc) {
    const auto it = doc.find("settings");
    if (it == doc.end()) return "{}";
    if (!it->is_object()) {
        Log::Error("{}: \"settings\" must be an object; ignored", file);
        return "{}";
    }
    if (!engine::NestsDeeperThan(*it, kMaxSettingsNesting)) return it->dump();
    json kept = json::object();
    for (auto section = it->begin(); section != it->end(); ++section) {
        if (engine::NestsDeeperThan(*section, kMaxSettingsNesting - 1))
            Log::Error("{}: settings \"{}\" nest deeper than {} levels; ignored", file,
                       section.key(), kMaxSettingsNesting);
        else
            kept[section.key()] = *section;
    }
    return kept.dump();
}

}  // namespace

void ClearDocumentCache() {
    DocumentCache().clear();
}

bool LoadSceneDocument(const std::string& file, const std::string& text, Scene& scene) {
    auto doc = ParseDocument(file, text);
    if (!doc) return false;
    World& w = World::Get();
    EngineHooks::sceneUnloading().Raise();
    // The old scene goes first: its objects are destroyed before the new ones wake.
    std::vector<Ref<GameObject>> old;
    old.swap(SceneRoots(scene));
    for (auto& r : old) {
        ObjectAccess::SetScene(*r, nullptr);  // already out of the root list
        w.DestroyNow(*r);
    }
    ObjectAccess::SetSceneSettings(scene, SettingsText(file, *doc));

    Loader                   loader(file, false);
    std::vector<GameObject*> roots;
    for (const json& j : doc->at("objects"))
        if (GameObject* go = loader.Build(j, nullptr, "")) roots.push_back(go);
    loader.ResolveRefs();
    for (GameObject* go : roots) w.AddRoot(*go, scene);
    std::vector<Ref<GameObject>> created = loader.Created();
    for (auto& go : created) ObjectAccess::SetScene(*go, &scene);
    return true;
}

Ref<GameObject> LoadTemplateDocument(const std::string& file, const std::string& text) {
    auto doc = ParseDocument(file, text);
    if (!doc) return nullptr;
    const json& objects = doc->at("objects");
    if (objects.size() != 1) {
        Log::Error("{}: a prefab holds exactly one root object", file);
        if (objects.empty()) return nullptr;
    }
    Loader      loader(file, true);
    GameObject* root = loader.Build(objects[0], nullptr, "");
    loader.ResolveRefs();
    return Ref<GameObject>(root);
}

}  // namespace engine::detail

Ref<GameObject> Prefabs::Load(std::string_view name) {
    using namespace engine::detail;
    const std::string key   = PrefabKey(name);
    auto&             cache = World::Get().prefabs;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Resources::LoadText(key);
    if (!text) return nullptr;
    // The prefabs it holds load inside this call; they see it as loading.
    LoadingPrefabs().push_back(LoopKey(key));
    struct Loaded {
        ~Loaded() { LoadingPrefabs().pop_back(); }
    } loaded;
    Ref<GameObject> root = LoadTemplateDocument(key, *text);
    if (root) cache.emplace(key, root);
    return root;
}
