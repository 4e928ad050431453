/*
 * Holds one property-list value in a variant and gives typed access to it. The Make functions
 * build a value from a finished payload, and the accessors ask the variant for one alternative,
 * falling back to null, zero or a shared empty object when the value is of another kind.
 * Dictionaries are ordered sequences of entries searched from the front, so both building and
 * setting keep each key unique. The mutable array access and Set differ from the readers: they
 * turn a value of another kind into an empty container first.
 */
#include "engine/data/PlistValue.h"

#include <unordered_map>

#include "engine/data/NumberText.h"

namespace {
// The accessors return references, so a kind mismatch needs an object that outlives the call;
// these constants serve every such value.
const PlistValue::Dict  kNoDict;
const PlistValue::Array kNoArray;
const std::string       kNoText;
const PlistValue::Bytes kNoBytes;
// Up to this many entries a plain scan for repeated keys is quicker than hashing.
constexpr size_t kSmallDict = 16;
}  // namespace

PlistValue PlistValue::MakeDict(Dict entries) {
    KeepLast(entries);
    PlistValue v;
    v.v_ = std::move(entries);
    return v;
}

// A repeated key keeps its first position but takes its last value: a=1, b=2, a=3 becomes a=3,
// b=2.
void PlistValue::KeepLast(Dict& entries) {
    if (entries.size() <= kSmallDict) {
        size_t kept = 0;
        // Entries below kept are already unique and in final order, so each new entry is compared
        // only with those.
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t same = 0;
            while (same < kept && entries[same].first != entries[i].first) ++same;
            if (same < kept) {
                entries[same].second = std::move(entries[i].second);
            } else {
                // The index test avoids moving an entry onto itself while nothing has been dropped
                // yet.
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        }
        entries.resize(kept);
        return;
    }
    // Long dictionaries: the first place of each key by hashing, then one pass that moves.
    std::vector<size_t> first(entries.size());
    {
        // The views point into the entries' own keys, so the map must be gone before any entry
        // moves; only indices outlive this block.
        std::unordered_map<std::string_view, size_t> seen;
        seen.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            first[i] = seen.try_emplace(entries[i].first, i).first->second;
    }
    bool repeated = false;
    for (size_t i = 0; i < first.size() && !repeated; ++i) repeated = first[i] != i;
    if (!repeated) return;
    std::vector<size_t> slot(entries.size());  // where a first occurrence has moved
    size_t              kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (first[i] == i) {
            slot[i] = kept;
            if (kept != i) entries[kept] = std::move(entries[i]);
            ++kept;
        } else {
            // first[i] is less than i here, so its slot is already set. Keys a, a, b, b give first
            // 0, 0, 2, 2; b moves to slot 1, and the last value lands there, not at index 2.
            entries[slot[first[i]]].second = std::move(entries[i].second);
        }
    }
    entries.resize(kept);
}

PlistValue PlistValue::MakeArray(Array items) {
    PlistValue v;
    v.v_ = std::move(items);
    return v;
}
PlistValue PlistValue::MakeString(std::string text) {
    PlistValue v;
    v.v_ = std::move(text);
    return v;
}
PlistValue PlistValue::MakeInteger(std::int32_t value) {
    PlistValue v;
    v.v_ = value;
    return v;
}
PlistValue PlistValue::MakeReal(float value) {
    PlistValue v;
    v.v_ = value;
    return v;
}
PlistValue PlistValue::MakeBool(bool value) {
    PlistValue v;
    v.v_ = value;
    return v;
}
PlistValue PlistValue::MakeDate(std::string text) {
    PlistValue v;
    // The wrapper type keeps a date distinct from a string in the variant, so string() gives empty
    // text for a date while ScalarText returns its text.
    v.v_ = DateText{std::move(text)};
    return v;
}
PlistValue PlistValue::MakeData(Bytes bytes) {
    PlistValue v;
    v.v_ = std::move(bytes);
    return v;
}

// These are the same kinds for which ScalarText returns text, so the two switches must change
// together.
bool PlistValue::IsScalar() const {
    switch (kind()) {
        case Kind::String:
        case Kind::Integer:
        case Kind::Real:
        case Kind::Bool:
        case Kind::Date:
            return true;
        default:
            return false;
    }
}

// The result points into this value's dictionary, so don't hold it across changes to that
// dictionary. Null means a missing key or a value that is not a dictionary.
const PlistValue* PlistValue::Find(std::string_view key) const {
    const Dict* d = std::get_if<Dict>(&v_);
    if (!d) return nullptr;
    for (const Entry& e : *d) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

PlistValue* PlistValue::Find(std::string_view key) {
    // Dropping const is valid because this overload runs only on a non-const object.
    return const_cast<PlistValue*>(static_cast<const PlistValue*>(this)->Find(key));
}

const PlistValue::Dict& PlistValue::dict() const {
    const Dict* d = std::get_if<Dict>(&v_);
    return d ? *d : kNoDict;
}

void PlistValue::Set(std::string key, PlistValue value) {
    // A value of another kind loses its content here.
    if (!IsDict()) v_ = Dict{};
    Dict& d = std::get<Dict>(v_);
    for (Entry& e : d) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    d.emplace_back(std::move(key), std::move(value));
}

const PlistValue::Array& PlistValue::array() const {
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : kNoArray;
}

// Overload choice follows the constness of the object, not the use: merely reading through a
// non-const value that is not an array replaces its content with an empty array.
PlistValue::Array& PlistValue::array() {
    if (!IsArray()) v_ = Array{};
    return std::get<Array>(v_);
}

const PlistValue* PlistValue::At(size_t index) const {
    const Array* a = std::get_if<Array>(&v_);
    if (!a || index >= a->size()) return nullptr;
    return &(*a)[index];
}

// Counts entries or items only; strings and binary data give 0 whatever their length.
size_t PlistValue::size() const {
    if (const Dict* d = std::get_if<Dict>(&v_)) return d->size();
    if (const Array* a = std::get_if<Array>(&v_)) return a->size();
    return 0;
}

const std::string& PlistValue::string() const {
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : kNoText;
}

// An empty string yields empty text, whereas nullopt means the kind has no text form.
std::optional<std::string> PlistValue::ScalarText() const {
    switch (kind()) {
        case Kind::String:
            return std::get<std::string>(v_);
        case Kind::Integer:
            return std::to_string(std::get<std::int32_t>(v_));
        case Kind::Real:
            return NumberText::Format(std::get<float>(v_));
        case Kind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Date:
            return std::get<DateText>(v_).text;
        default:
            return std::nullopt;
    }
}

const PlistValue::Bytes& PlistValue::data() const {
    const Bytes* b = std::get_if<Bytes>(&v_);
    return b ? *b : kNoBytes;
}

const char* PlistValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "nothing";
        case Kind::Dict:
            return "dict";
        case Kind::Array:
            return "array";
        case Kind::String:
            return "string";
        case Kind::Integer:
            return "integer";
        case Kind::Real:
            return "real";
        case Kind::Bool:
            return "bool";
        case Kind::Date:
            return "date";
        case Kind::Data:
            return "data";
    }
    // Reached only by a number cast to Kind that matches none of the cases.
    return "?";
}
