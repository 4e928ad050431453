#pragma once
// PlistValue: one node of a property list as the game sees it: a dictionary (key text to value), an
// array, text, a 32-bit integer, a float, a bool, a date (kept as its text) or bytes. A value that
// was never set, or a lookup that finds nothing, is of kind None.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::detail {
struct PlistAccess;
}

class PlistValue {
  public:
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool, Date, Data };
    using Entry = std::pair<std::string, PlistValue>;
    using Dict  = std::vector<Entry>;  // in document order, each key once
    using Array = std::vector<PlistValue>;
    using Bytes = std::vector<std::uint8_t>;

    PlistValue() = default;
    // Of a repeated key the last value stays, in the place of the first.
    static PlistValue MakeDict(Dict entries = {});
    static PlistValue MakeArray(Array items = {});
    static PlistValue MakeString(std::string text);
    static PlistValue MakeInteger(std::int32_t value);
    static PlistValue MakeReal(float value);
    static PlistValue MakeBool(bool value);
    static PlistValue MakeDate(std::string text);
    static PlistValue MakeData(Bytes bytes);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNone() const { return kind() == Kind::None; }
    bool IsDict() const { return kind() == Kind::Dict; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsScalar() const;  // text, number, bool or date

    // --- Dictionaries: the entry under key, or nullptr when absent or this is no dictionary.
    const PlistValue* Find(std::string_view key) const;
    PlistValue*       Find(std::string_view key);
    bool              Has(std::string_view key) const { return Find(key) != nullptr; }
    const Dict&       dict() const;  // empty for anything but a dictionary
    // For building: adds or replaces an entry; anything but a dictionary becomes one first.
    void Set(std::string key, PlistValue value);

    // --- Arrays
    const Array&      array() const;           // empty for anything but an array
    Array&            array();                 // for building: anything else becomes an empty array
    const PlistValue* At(size_t index) const;  // nullptr outside the array

    // Entries of a dictionary or items of an array; 0 for anything else.
    size_t size() const;

    // --- Scalars
    const std::string& string() const;  // the text of a String (empty otherwise)
    // Any scalar as text: a string or date as written, a number in decimal, a bool as true/false.
    std::optional<std::string> ScalarText() const;
    std::int32_t               integer() const { return Get<std::int32_t>(); }
    float                      real() const { return Get<float>(); }
    bool                       boolean() const { return Get<bool>(); }
    const Bytes&               data() const;

    bool operator==(const PlistValue&) const = default;

    static const char* KindName(Kind kind);

  private:
    friend struct engine::detail::PlistAccess;  // the reader fills values in place

    struct DateText {
        std::string text;
        bool        operator==(const DateText&) const = default;
    };
    using Storage = std::variant<std::monostate, Dict, Array, std::string, std::int32_t, float,
                                 bool, DateText, Bytes>;

    static void KeepLast(Dict& entries);  // of a repeated key, the last value in the first place

    template <class T>
    T Get() const {
        const T* p = std::get_if<T>(&v_);
        return p ? *p : T{};
    }

    Storage v_;
};
