#include "engine/core/Fields.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

void CopyScalar(FieldKind kind, const FieldInfo& f, void* dst, void* src) {
    switch (kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(dst) = *static_cast<bool*>(src);
            break;
        case FieldKind::Int:
            *static_cast<int*>(dst) = *static_cast<int*>(src);
            break;
        case FieldKind::Float:
            *static_cast<float*>(dst) = *static_cast<float*>(src);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(dst) = *static_cast<std::string*>(src);
            break;
        case FieldKind::Enum:
            std::memcpy(dst, src, static_cast<size_t>(f.enumBytes));
            break;
        case FieldKind::Vector2:
            *static_cast<Vector2*>(dst) = *static_cast<Vector2*>(src);
            break;
        case FieldKind::Vector3:
            *static_cast<Vector3*>(dst) = *static_cast<Vector3*>(src);
            break;
        case FieldKind::Vector4:
            *static_cast<Vector4*>(dst) = *static_cast<Vector4*>(src);
            break;
        case FieldKind::Quaternion:
            *static_cast<Quaternion*>(dst) = *static_cast<Quaternion*>(src);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(dst) = *static_cast<Color*>(src);
            break;
        case FieldKind::Rect:
            *static_cast<Rect*>(dst) = *static_cast<Rect*>(src);
            break;
        case FieldKind::GameObjectRef:
        case FieldKind::ComponentRef:
            f.assignRef(dst, f.readRef(src));
            break;
        case FieldKind::Record:
            for (const FieldInfo& m : f.members)
                CopyFieldValue(m, m.memberAddress(dst), m.memberAddress(src));
            break;
        case FieldKind::List:
            break;
    }
}

long long ReadEnum(const FieldInfo& f, void* p) {
    switch (f.enumBytes) {
        case 1:
            return *static_cast<std::int8_t*>(p);
        case 2:
            return *static_cast<std::int16_t*>(p);
        case 8:
            return *static_cast<std::int64_t*>(p);
        default:
            return *static_cast<std::int32_t*>(p);
    }
}

void WriteEnum(const FieldInfo& f, void* p, long long v) {
    switch (f.enumBytes) {
        case 1:
            *static_cast<std::int8_t*>(p) = static_cast<std::int8_t>(v);
            break;
        case 2:
            *static_cast<std::int16_t*>(p) = static_cast<std::int16_t>(v);
            break;
        case 8:
            *static_cast<std::int64_t*>(p) = v;
            break;
        default:
            *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v);
            break;
    }
}

std::string RefText(Object* o) {
    if (!o || o->IsDestroyed()) return "null";
    if (auto* g = dynamic_cast<GameObject*>(o)) return "'" + g->name + "'";
    if (auto* c = dynamic_cast<Component*>(o))
        return fmt::format("{} on '{}'", c->TypeName(), c->name());
    return "object";
}

std::string ScalarToString(FieldKind kind, const FieldInfo& f, void* p) {
    switch (kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(p) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<int*>(p));
        case FieldKind::Float:
            return fmt::format("{}", *static_cast<float*>(p));
        case FieldKind::String:
            return "\"" + *static_cast<std::string*>(p) + "\"";
        case FieldKind::Enum:
            return std::to_string(ReadEnum(f, p));
        case FieldKind::Vector2: {
            auto v = *static_cast<Vector2*>(p);
            return fmt::format("({}, {})", v.x, v.y);
        }
        case FieldKind::Vector3: {
            auto v = *static_cast<Vector3*>(p);
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        case FieldKind::Vector4: {
            auto v = *static_cast<Vector4*>(p);
            return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
        }
        case FieldKind::Quaternion: {
            auto e = Quat::EulerAngles(*static_cast<Quaternion*>(p));
            return fmt::format("euler({}, {}, {})", e.x, e.y, e.z);
        }
        case FieldKind::Color: {
            auto c = *static_cast<Color*>(p);
            return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
        }
        case FieldKind::Rect: {
            auto r = *static_cast<Rect*>(p);
            return fmt::format("rect({}, {}, {}, {})", r.x, r.y, r.width, r.height);
        }
        case FieldKind::GameObjectRef:
        case FieldKind::ComponentRef:
            return RefText(f.readRef(p));
        case FieldKind::Record: {
            std::string out = "{";
            for (const FieldInfo& m : f.members) {
                if (out.size() > 1) out += ", ";
                out += m.name + " = " + FieldToString(m, m.memberAddress(p));
            }
            return out + "}";
        }
        case FieldKind::List:
            return "[...]";
    }
    return "";
}

// Every reference slot of one value: itself, or the references inside a record.
void VisitRefs(FieldKind kind, const FieldInfo& f, void* p,
               const std::function<void(const FieldInfo&, void*)>& visit) {
    if (kind == FieldKind::GameObjectRef || kind == FieldKind::ComponentRef) {
        visit(f, p);
    } else if (kind == FieldKind::Record) {
        for (const FieldInfo& m : f.members) ForEachRef(m, m.memberAddress(p), visit);
    }
}

bool ParseFloats(std::string_view text, float* out, int n) {
    int i = 0;
    while (!text.empty() && i < n) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '(' || text.front() == ','))
            text.remove_prefix(1);
        if (text.empty()) break;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out[i]);
        if (ec != std::errc()) return false;
        text.remove_prefix(static_cast<size_t>(ptr - text.data()));
        ++i;
        while (!text.empty() && (text.front() == ' ' || text.front() == ')')) text.remove_prefix(1);
    }
    return i == n && text.empty();
}

}  // namespace

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::GameObjectRef:
            return "GameObject";
        case FieldKind::ComponentRef:
            return "component";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
    }
    return "?";
}

void ForEachRef(const FieldInfo& f, void* field,
                const std::function<void(const FieldInfo&, void*)>& visit) {
    if (f.kind != FieldKind::List) return VisitRefs(f.kind, f, field, visit);
    for (size_t i = 0, n = f.listSize(field); i < n; ++i)
        VisitRefs(f.elementKind, f, f.listElement(field, i), visit);
}

void CopyFieldValue(const FieldInfo& f, void* dst, void* src) {
    if (f.kind != FieldKind::List) {
        CopyScalar(f.kind, f, dst, src);
        return;
    }
    const size_t n = f.listSize(src);
    f.listResize(dst, n);
    for (size_t i = 0; i < n; ++i)
        CopyScalar(f.elementKind, f, f.listElement(dst, i), f.listElement(src, i));
}

void RemapFieldRefs(const FieldInfo& f, void* field, const ObjectMap& map) {
    ForEachRef(f, field, [&](const FieldInfo& slot, void* p) {
        auto it = map.find(slot.readRef(p));
        if (it != map.end()) slot.assignRef(p, it->second);
    });
}

std::string FieldToString(const FieldInfo& f, void* field) {
    if (f.kind != FieldKind::List) return ScalarToString(f.kind, f, field);
    std::string out = "[";
    for (size_t i = 0, n = f.listSize(field); i < n; ++i) {
        if (i) out += ", ";
        out += ScalarToString(f.elementKind, f, f.listElement(field, i));
    }
    return out + "]";
}

bool FieldFromString(const FieldInfo& f, void* p, std::string_view text, std::string& error) {
    auto fail = [&](const char* what) {
        error = fmt::format("{} '{}' expects {}", f.name, text, what);
        return false;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            if (text == "true" || text == "1")
                *static_cast<bool*>(p) = true;
            else if (text == "false" || text == "0")
                *static_cast<bool*>(p) = false;
            else
                return fail("true or false");
            return true;
        case FieldKind::Int:
        case FieldKind::Enum: {
            long long v    = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || ptr != text.data() + text.size())
                return fail("a whole number");
            if (f.kind == FieldKind::Int)
                *static_cast<int*>(p) = static_cast<int>(v);
            else
                WriteEnum(f, p, v);
            return true;
        }
        case FieldKind::Float: {
            float v        = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || ptr != text.data() + text.size()) return fail("a number");
            *static_cast<float*>(p) = v;
            return true;
        }
        case FieldKind::String: {
            std::string_view t = text;
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
            *static_cast<std::string*>(p) = std::string(t);
            return true;
        }
        case FieldKind::Vector2: {
            float v[2];
            if (!ParseFloats(text, v, 2)) return fail("x,y");
            *static_cast<Vector2*>(p) = Vector2(v[0], v[1]);
            return true;
        }
        case FieldKind::Vector3: {
            float v[3];
            if (!ParseFloats(text, v, 3)) return fail("x,y,z");
            *static_cast<Vector3*>(p) = Vector3(v[0], v[1], v[2]);
            return true;
        }
        case FieldKind::Vector4: {
            float v[4];
            if (!ParseFloats(text, v, 4)) return fail("x,y,z,w");
            *static_cast<Vector4*>(p) = Vector4(v[0], v[1], v[2], v[3]);
            return true;
        }
        case FieldKind::Quaternion: {
            float v[3];
            if (!ParseFloats(text, v, 3)) return fail("Euler angles x,y,z");
            *static_cast<Quaternion*>(p) = Quat::Euler(v[0], v[1], v[2]);
            return true;
        }
        case FieldKind::Color: {
            float v[4] = {0, 0, 0, 1};
            if (!ParseFloats(text, v, 4) && !ParseFloats(text, v, 3)) return fail("r,g,b[,a]");
            *static_cast<Color*>(p) = Color(v[0], v[1], v[2], v[3]);
            return true;
        }
        case FieldKind::Rect: {
            float v[4];
            if (!ParseFloats(text, v, 4)) return fail("x,y,width,height");
            *static_cast<Rect*>(p) = Rect{v[0], v[1], v[2], v[3]};
            return true;
        }
        case FieldKind::GameObjectRef:
        case FieldKind::ComponentRef: {
            if (text == "null") {
                f.assignRef(p, nullptr);
                return true;
            }
            Ref<GameObject> go = GameObject::Find(text);
            if (!go) return fail("the name of an active object");
            Object* target = go.get();
            if (f.kind == FieldKind::ComponentRef) {
                target = nullptr;
                for (auto& c : go->Components())
                    if (c->Type().IsA(*f.refType)) target = c.get();
                if (!target) return fail("an object with the referenced component");
            }
            f.assignRef(p, target);
            return true;
        }
        case FieldKind::List:
            return fail("a single value; lists cannot be set from the console");
        case FieldKind::Record:
            return fail("a single value; records cannot be set from the console");
    }
    return false;
}

}  // namespace engine::detail
