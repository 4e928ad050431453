/*
 * Copies, remaps, prints and parses component fields through untyped pointers, with a FieldInfo
 * telling how to read each address. The public functions take a whole field and split a list into
 * elements; the helpers switch on the kind of one value, and records recurse into their members.
 * CopyFieldValue leaves references on the originals; RemapFieldRefs then redirects those whose
 * target is in the ObjectMap, which must be sealed once filled. FieldFromString parses text and
 * hands numbers to StoreWhole or StoreReals, which check the range before writing, so a refused
 * value leaves the field as it was.
 */
#include "engine/core/Fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/FloatRange.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

// Copies one value, not a list. The kind is passed apart from f because for a list element it is
// f.elementKind, while f still supplies the enum size, reference accessors and record members.
// Both addresses must hold that very type, as nothing here can check the casts.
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
            // The enum's own type is unknown here, so its bytes are copied by size.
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
            // The copy still refers to the original's target; RemapFieldRefs redirects it later if
            // that target was copied as well.
            f.assignRef(dst, f.readRef(src));
            break;
        case FieldKind::Record:
            // Goes back through CopyFieldValue, so a list inside a record is copied element by
            // element.
            for (const FieldInfo& m : f.members)
                CopyFieldValue(m, m.memberAddress(dst), m.memberAddress(src));
            break;
        case FieldKind::List:
            break;
    }
}

// Sizes other than 1, 2 and 8 are handled as 4 bytes, the same rule as in EnumRange and WriteEnum;
// the three must agree, or the range check would not match the storage.
long long ReadEnum(const FieldInfo& f, void* p) {
    switch (f.enumBytes) {
        case 1:
            return f.enumSigned ? *static_cast<std::int8_t*>(p) : *static_cast<std::uint8_t*>(p);
        case 2:
            return f.enumSigned ? *static_cast<std::int16_t*>(p) : *static_cast<std::uint16_t*>(p);
        case 8:
            return *static_cast<std::int64_t*>(p);
        default:
            return f.enumSigned ? *static_cast<std::int32_t*>(p) : *static_cast<std::uint32_t*>(p);
    }
}

// The values an enum's storage holds. An unsigned 8-byte enum is read as signed, as it is written.
void EnumRange(const FieldInfo& f, long long& lo, long long& hi) {
    const int bits =
        f.enumBytes == 1 || f.enumBytes == 2 || f.enumBytes == 8 ? f.enumBytes * 8 : 32;
    // Treated apart because shifting a 64-bit one by 64 is undefined.
    if (bits == 64) {
        lo = std::numeric_limits<long long>::min();
        hi = std::numeric_limits<long long>::max();
    } else if (f.enumSigned) {
        // One signed byte gives -128 to 127; one unsigned byte gives 0 to 255.
        lo = -(1ll << (bits - 1));
        hi = (1ll << (bits - 1)) - 1;
    } else {
        lo = 0;
        hi = (1ll << bits) - 1;
    }
}

// Keeps only the low bytes of v, so StoreWhole checks the range first. Writing through the
// unsigned type leaves the bits of a negative value as they are: -1 in one byte is stored as 255,
// which reads back as -1 when signed.
void WriteEnum(const FieldInfo& f, void* p, long long v) {
    switch (f.enumBytes) {
        case 1:
            *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v);
            break;
        case 2:
            *static_cast<std::uint16_t*>(p) = static_cast<std::uint16_t>(v);
            break;
        case 8:
            *static_cast<std::int64_t*>(p) = v;
            break;
        default:
            *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(v);
            break;
    }
}

// A destroyed target reads as "null", the same as an empty reference, so its name is not touched.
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
            // fmt writes the shortest text that reads back as the same float, so 0.1f prints as
            // 0.1.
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
            // Shown as Euler angles because FieldFromString takes a rotation as three angles too.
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
                // The text is longer than the opening brace only after a first member, so the
                // separator falls between members.
                if (out.size() > 1) out += ", ";
                out += m.name + " = " + FieldToString(m, m.memberAddress(p));
            }
            return out + "}";
        }
        case FieldKind::List:
            // Reached only for a list as the element of a list; FieldToString opens an outer list
            // itself.
            return "[...]";
    }
    return "";
}

// Every reference slot of one value: itself, or the references inside a record.
void VisitRefs(FieldKind kind, const FieldInfo& f, void* p,
               const std::function<void(const FieldInfo&, void*)>& visit) {
    // Inside a record the visitor receives the member's own FieldInfo, which has the accessors for
    // that slot; the record's would not fit.
    if (kind == FieldKind::GameObjectRef || kind == FieldKind::ComponentRef) {
        visit(f, p);
    } else if (kind == FieldKind::Record) {
        for (const FieldInfo& m : f.members) ForEachRef(m, m.memberAddress(p), visit);
    }
}

// For number text beyond the range of a double: whether it is too large (else too small, and it
// reads as 0, as strtod has it). The decimal exponent of its first significant digit decides.
bool TooLarge(std::string_view t) {
    size_t    i               = t.front() == '-' ? 1 : 0;
    long long before          = 0;  // digits from the first significant one to the point
    long long zerosAfterPoint = 0;  // zeros between the point and the first significant digit
    bool      point = false, significant = false;
    for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            point = true;
        } else if (!significant && t[i] == '0') {
            // Adding the bool counts a zero only once the point has passed: in 0.005 the leading
            // zero adds nothing and the next two add 2.
            zerosAfterPoint += point;
        } else {
            significant = true;
            before += !point;
        }
    }
    long long exponent = 0;
    // The loop stopped on the exponent letter, if there is one, and the exponent starts one place
    // after it.
    if (i + 1 < t.size()) {
        std::string_view e = t.substr(i + 1);
        // from_chars accepts a minus sign but no plus.
        if (e.front() == '+') e.remove_prefix(1);
        if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
            return e.front() != '-';  // an exponent of more than 18 digits decides alone
    }
    // 1e400 gives 1 + 400, above 0 and so too large. 0.001e-400 gives -2 - 400, so it reads as 0.
    return (before > 0 ? before : -zerosAfterPoint) + exponent > 0;
}

// Up to n numbers separated by commas or spaces, in optional parentheses; false unless exactly n.
// A number beyond a double reads as the largest double (then refused) or as 0.
bool ParseReals(std::string_view text, double* out, size_t n) {
    size_t i = 0;
    while (!text.empty() && i < n) {
        // Leading separators are skipped freely, so "(1, 2)", "1,2" and "1 2" give the same two
        // numbers.
        while (!text.empty() && (text.front() == ' ' || text.front() == '(' || text.front() == ','))
            text.remove_prefix(1);
        if (text.empty()) break;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out[i]);
        if (ec == std::errc::result_out_of_range) {
            // On a range error from_chars still moves ptr past the number, which gives TooLarge
            // its exact text and lets parsing go on behind it.
            const std::string_view number(text.data(), static_cast<size_t>(ptr - text.data()));
            const double           big = TooLarge(number) ? std::numeric_limits<double>::max() : 0;
            out[i]                     = number.front() == '-' ? -big : big;
        } else if (ec != std::errc()) {
            return false;
        }
        text.remove_prefix(static_cast<size_t>(ptr - text.data()));
        ++i;
        while (!text.empty() && (text.front() == ' ' || text.front() == ')')) text.remove_prefix(1);
    }
    // Left-over text fails the match: "1,2,3" read for two numbers stops with ",3" remaining. Too
    // few numbers fail by the count. Either way out may already hold some values, so it counts
    // only on success.
    return i == n && text.empty();
}

// Why v cannot be a float; null when it can.
const char* RealProblem(double v) {
    if (std::isnan(v) || std::isinf(v)) return "is not a finite number";
    if (!engine::FitsFloat(v)) return "is beyond the float range";
    return nullptr;
}

// Ends an error message with the value still in the field, so it has to be called before anything
// is written there.
std::string Keeps(const FieldInfo& f, FieldKind kind, void* p) {
    return "; the field keeps " + ScalarToString(kind, f, p);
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
    // A single value is visited directly. For a list, f describes the elements as well, so it is
    // passed on with the element's address.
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
    // The target takes the source's length first, so each element has a slot to be assigned to and
    // surplus old ones are dropped.
    f.listResize(dst, n);
    for (size_t i = 0; i < n; ++i)
        CopyScalar(f.elementKind, f, f.listElement(dst, i), f.listElement(src, i));
}

// Call once the last pair is added and before the first Find: above kInOrder entries Find searches
// by halves and needs them sorted by original address. Shorter maps stay in insertion order and
// are scanned.
void ObjectMap::Seal() {
    if (entries_.size() <= kInOrder) return;
    std::sort(entries_.begin(), entries_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Gives null for an object that was not copied, which RemapValue takes as a sign to leave the
// reference alone.
Object* ObjectMap::Find(const Object* original) const {
    if (entries_.size() <= kInOrder) {
        for (const auto& [from, to] : entries_)
            if (from == original) return to;
        return nullptr;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                               [](const auto& e, const Object* o) { return e.first < o; });
    // lower_bound gives the first entry not below the address, which may belong to another object
    // or be the end, so the key is compared again.
    return it != entries_.end() && it->first == original ? it->second : nullptr;
}

namespace {

void RemapValue(FieldKind kind, const FieldInfo& f, void* p, const ObjectMap& map) {
    if (kind == FieldKind::GameObjectRef || kind == FieldKind::ComponentRef) {
        // A reference is changed only when its target has a copy. One that points outside the
        // copied tree keeps its target, and an empty one stays empty.
        if (Object* original = f.readRef(p))
            if (Object* copy = map.Find(original)) f.assignRef(p, copy);
    } else if (kind == FieldKind::Record) {
        for (const FieldInfo& m : f.members)
            if (HoldsRefs(m)) RemapFieldRefs(m, m.memberAddress(p), map);
    }
}

// Recurses with HoldsRefs through nested records and stops at the first reference found. For a
// list the kind is that of its elements, and f.members then describes the element record.
bool KindHoldsRefs(FieldKind kind, const FieldInfo& f) {
    if (kind == FieldKind::GameObjectRef || kind == FieldKind::ComponentRef) return true;
    if (kind != FieldKind::Record) return false;
    return std::any_of(f.members.begin(), f.members.end(), HoldsRefs);
}

}  // namespace

// Depends on the field's description alone, not on its current values: an empty list of references
// still counts.
bool HoldsRefs(const FieldInfo& f) {
    return KindHoldsRefs(f.kind == FieldKind::List ? f.elementKind : f.kind, f);
}

// Works in place on the copy's field. Run on an original, it would turn that object's references
// to the copies.
void RemapFieldRefs(const FieldInfo& f, void* field, const ObjectMap& map) {
    if (f.kind != FieldKind::List) return RemapValue(f.kind, f, field, map);
    for (size_t i = 0, n = f.listSize(field); i < n; ++i)
        RemapValue(f.elementKind, f, f.listElement(field, i), map);
}

// An empty list gives "[]"; a list of the ints 1 and 2 gives "[1, 2]".
std::string FieldToString(const FieldInfo& f, void* field) {
    if (f.kind != FieldKind::List) return ScalarToString(f.kind, f, field);
    std::string out = "[";
    for (size_t i = 0, n = f.listSize(field); i < n; ++i) {
        if (i) out += ", ";
        out += ScalarToString(f.elementKind, f, f.listElement(field, i));
    }
    return out + "]";
}

// Stores a whole number in an int or enum. The limits start as those of int and are replaced for
// an enum, so 300 fits an int but is refused for an enum of one unsigned byte, whose limit is 255.
// For any other kind it gives false and writes nothing.
bool StoreWhole(const FieldInfo& f, FieldKind kind, void* p, long long v, std::string& error) {
    long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (kind == FieldKind::Enum) EnumRange(f, lo, hi);
    if (v < lo || v > hi) {
        error = fmt::format("is beyond {} ({} to {}){}",
                            kind == FieldKind::Enum ? "the enum's storage" : "an int", lo, hi,
                            Keeps(f, kind, p));
        return false;
    }
    if (kind == FieldKind::Int)
        *static_cast<int*>(p) = static_cast<int>(v);
    else if (kind == FieldKind::Enum)
        WriteEnum(f, p, v);
    else
        return false;
    return true;
}

bool StoreReals(const FieldInfo& f, FieldKind kind, void* p, const double* v, size_t n,
                std::string& error) {
    // Checks each part before writing any, so a vector with one bad part is not half changed.
    for (size_t i = 0; i < n; ++i) {
        if (const char* problem = RealProblem(v[i])) {
            error = problem + Keeps(f, kind, p);
            return false;
        }
    }
    // The last part starts at 1, so a colour given as r,g,b gets an alpha of 1. Kinds that need
    // four parts refuse a shorter count below.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n && i < 4; ++i) c[i] = static_cast<float>(v[i]);
    switch (kind) {
        case FieldKind::Float:
            if (n != 1) return false;
            *static_cast<float*>(p) = c[0];
            return true;
        case FieldKind::Vector2:
            if (n != 2) return false;
            *static_cast<Vector2*>(p) = Vector2(c[0], c[1]);
            return true;
        case FieldKind::Vector3:
            if (n != 3) return false;
            *static_cast<Vector3*>(p) = Vector3(c[0], c[1], c[2]);
            return true;
        case FieldKind::Vector4:
            if (n != 4) return false;
            *static_cast<Vector4*>(p) = Vector4(c[0], c[1], c[2], c[3]);
            return true;
        case FieldKind::Quaternion:
            // Three numbers are Euler angles, four are the quaternion's own parts. FieldFromString
            // offers only the first form.
            if (n == 3)
                *static_cast<Quaternion*>(p) = Quat::Euler(c[0], c[1], c[2]);
            else if (n == 4)
                *static_cast<Quaternion*>(p) = Quat::Make(c[0], c[1], c[2], c[3]);
            else
                return false;
            return true;
        case FieldKind::Color:
            if (n != 3 && n != 4) return false;
            *static_cast<Color*>(p) = Color(c[0], c[1], c[2], c[3]);
            return true;
        case FieldKind::Rect:
            if (n != 4) return false;
            *static_cast<Rect*>(p) = Rect{c[0], c[1], c[2], c[3]};
            return true;
        default:
            return false;
    }
}

// Sets a field from console text. On failure it gives false with a message that starts with the
// field's name and the text; a list or record is refused outright.
bool FieldFromString(const FieldInfo& f, void* p, std::string_view text, std::string& error) {
    auto fail = [&](const char* what) {
        error = fmt::format("{} '{}' expects {}", f.name, text, what);
        return false;
    };
    // For text that was understood but whose value is not acceptable; fail is for text of the
    // wrong form.
    auto refuse = [&](const std::string& why) {
        error = fmt::format("{} '{}' {}", f.name, text, why);
        return false;
    };
    // The parts of a vector-like value: exactly one of the counts given.
    auto reals = [&](std::initializer_list<size_t> counts, const char* what) {
        double v[4];
        for (size_t n : counts) {
            // A count that does not match is passed over for the next one: "1,0,0" fails as four
            // numbers and is then read as three, an opaque colour.
            if (!ParseReals(text, v, n)) continue;
            std::string why;
            // Once a count matches, its result is final: a value out of range is refused with its
            // own reason and no other count is tried.
            return StoreReals(f, f.kind, p, v, n, why) || refuse(why);
        }
        return fail(what);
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
            // Text must be used up to its end: "12a" and "3.5" stop early. The second test catches
            // empty text, where the start is also the end.
            if (ptr != text.data() + text.size() || ptr == text.data())
                return fail("a whole number");
            // Tested after the form, since from_chars passes over all digits of an oversized
            // number: twenty nines get this message, not the one above.
            if (ec == std::errc::result_out_of_range)
                return refuse("is beyond a whole number of 64 bits" + Keeps(f, f.kind, p));
            std::string why;
            return StoreWhole(f, f.kind, p, v, why) || refuse(why);
        }
        case FieldKind::Float:
            return reals({1}, "a number");
        case FieldKind::String: {
            std::string_view t = text;
            // Takes off one surrounding pair of quotes, which allows an empty text or outer
            // spaces. A lone quote is shorter than two characters and is kept.
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
            *static_cast<std::string*>(p) = std::string(t);
            return true;
        }
        case FieldKind::Vector2:
            return reals({2}, "x,y");
        case FieldKind::Vector3:
            return reals({3}, "x,y,z");
        case FieldKind::Vector4:
            return reals({4}, "x,y,z,w");
        case FieldKind::Quaternion:
            return reals({3}, "Euler angles x,y,z");
        case FieldKind::Color:
            return reals({4, 3}, "r,g,b[,a]");
        case FieldKind::Rect:
            return reals({4}, "x,y,width,height");
        case FieldKind::GameObjectRef:
        case FieldKind::ComponentRef: {
            // Tested before the search by name, so an object called "null" cannot be chosen this
            // way.
            if (text == "null") {
                f.assignRef(p, nullptr);
                return true;
            }
            Ref<GameObject> go = GameObject::Find(text);
            if (!go) return fail("the name of an active object");
            Object* target = go.get();
            // A component reference is also given by the object's name; the component comes from
            // that object, matched by the type the field refers to. If none fits, the old
            // reference stays.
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
