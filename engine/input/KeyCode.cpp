/*
 * Turns key codes into their two names and names back into codes, all from the single
 * ENGINE_KEYCODES list. Code to name is a bounds-checked array index; name to code goes through a
 * hash table built on the first lookup.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

namespace {

struct KeyNames {
    std::string_view code, key;
};

// Rows expand in enum order, so a code's numeric value is its index here.
constexpr std::array<KeyNames, kKeyCodeCount> kNames{{
#define ENGINE_KEYCODE_NAMES(code, name) {#code, name},
    ENGINE_KEYCODES(ENGINE_KEYCODE_NAMES)
#undef ENGINE_KEYCODE_NAMES
}};

// Starts at 1 to leave out None, which is value 0; code i therefore sits at index i - 1.
constexpr std::array<KeyCode, kKeyCodeCount - 1> kAll = [] {
    std::array<KeyCode, kKeyCodeCount - 1> all{};
    for (int i = 1; i < kKeyCodeCount; ++i) all[i - 1] = static_cast<KeyCode>(i);
    return all;
}();

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Key names as they are, code names lower-cased; key names win where both could match.
const std::unordered_map<std::string, KeyCode>& Lookup() {
    static const std::unordered_map<std::string, KeyCode> table = [] {
        std::unordered_map<std::string, KeyCode> t;
        for (int i = 0; i < kKeyCodeCount; ++i) t.emplace(Lower(kNames[i].code), KeyCode(i));
        // Assignment overwrites, where emplace keeps the earlier entry; this is what lets key
        // names win.
        for (int i = 0; i < kKeyCodeCount; ++i) t[std::string(kNames[i].key)] = KeyCode(i);
        return t;
    }();
    return table;
}

}  // namespace

std::span<const KeyCode> AllKeyCodes() {
    return kAll;
}

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i].code : std::string_view{};
}

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i].key : std::string_view{};
}

// Tries the name as given, then lower-cased: "LeftShift" misses at first and hits as "leftshift".
// On false, key is left untouched.
bool KeyCodeFromName(std::string_view name, KeyCode& key) {
    const auto& t = Lookup();
    if (auto it = t.find(std::string(name)); it != t.end()) {
        key = it->second;
        return true;
    }
    if (auto it = t.find(Lower(name)); it != t.end()) {
        key = it->second;
        return true;
    }
    return false;
}
