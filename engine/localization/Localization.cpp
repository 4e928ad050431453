/*
 * Keeps the current language and announces its changes, and converts UTF-8 text for display and
 * for case mapping. ShapeRightToLeft splits text into lines, ShapeLine splits a line into tags and
 * text pieces, and ShapePiece lets FriBidi shape and reorder each piece. The case functions send
 * non-ASCII text through Decode, a per-code-point mapping and Encode. The language and its event
 * live in one State, which a hook on the engine's reset event restores.
 */
#include "engine/localization/Localization.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace {

struct State {
    std::string               language = "English";
    Event<const std::string&> changed;
};

State& S() {
    static State s;
    return s;
}

// Registered during static initialization. The language is assigned directly, so a reset does not
// raise `changed`, and the handlers are dropped.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    S().language = "English";
    S().changed.Clear();
});

// --- UTF-8 and code points

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c   = static_cast<unsigned char>(s[i]);
        // What stays in force for a stray continuation byte or for a lead byte with too few bytes
        // after it: one replacement character, and one byte skipped, so the loop always advances.
        char32_t   cp  = 0xFFFD;
        size_t     len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // The lead byte gives the high bits and each following byte six more: C3 A9 gives (3
            // << 6) | 0x29 = 0xE9.
            cp  = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp  = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                 (s[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The inverse of the bit packing in Decode: 0xE9 becomes C3 (0xC0 | 3) and A9 (0x80 | 0x29).
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works by block ranges. The last two hold presentation forms, so text that is already shaped
// counts as right-to-left too.
bool IsRightToLeftLetter(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFC);
}

bool HasRightToLeft(std::string_view text) {
    for (char32_t cp : Decode(text)) {
        if (IsRightToLeftLetter(cp)) return true;
    }
    return false;
}

// A piece of text without tags, shaped and in visual order for a right-to-left line.
std::string ShapePiece(std::string_view piece) {
    const std::u32string     line = Decode(piece);
    std::vector<FriBidiChar> logical(line.begin(), line.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    // The paragraph direction is fixed rather than detected, so a piece of only digits or Latin
    // letters is also laid out as part of a right-to-left line.
    FriBidiParType           base = FRIBIDI_PAR_RTL;
    std::string              out;
    if (logical.empty() ||
        !fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &base,
                         visual.data(), nullptr, nullptr, nullptr)) {
        // An empty piece, or one FriBidi fails on (it returns 0), is passed on as it came.
        return std::string(piece);
    }
    // A ligature leaves a filler in the place of its second letter.
    for (size_t i = 0; i < logical.size(); ++i) {
        if (visual[i] != 0xFEFF) Encode(visual[i], out);
    }
    return out;
}

// One line: its text pieces shaped, then the pieces and tags put in right-to-left order, with
// each pair of tags swapped back so that an opening tag still comes before its text.
std::string ShapeLine(std::string_view line) {
    if (!HasRightToLeft(line)) return std::string(line);
    struct Item {
        std::string text;
        bool        tag;
    };
    std::vector<Item> items;
    for (size_t pos = 0; pos < line.size();) {
        const size_t open  = line.find('<', pos);
        const size_t close = open == std::string_view::npos ? open : line.find('>', open);
        // Without a closing '>' the rest of the line, '<' included, is ordinary text.
        if (close == std::string_view::npos) {
            items.push_back({ShapePiece(line.substr(pos)), false});
            break;
        }
        if (open > pos) items.push_back({ShapePiece(line.substr(pos, open - pos)), false});
        items.push_back({std::string(line.substr(open, close + 1 - open)), true});
        pos = close + 1;
    }
    std::vector<std::pair<size_t, size_t>> pairs;  // opening and closing tag positions
    std::vector<size_t>                    opened;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].tag) continue;
        // Each closing tag is paired with the latest tag still open, whatever their names, so
        // properly nested tags pair from the inside out. A closing tag with nothing open stays
        // unpaired.
        if (items[i].text.rfind("</", 0) != 0) {
            opened.push_back(i);
        } else if (!opened.empty()) {
            pairs.emplace_back(opened.back(), i);
            opened.pop_back();
        }
    }
    // The reversal below would put closing tags first, so each pair trades places beforehand. The
    // items A <b> B </b> C become A </b> B <b> C here, and C <b> B </b> A once reversed.
    for (auto [a, b] : pairs) std::swap(items[a].text, items[b].text);
    std::string out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) out += it->text;
    return out;
}

// Maps one code point to one code point; anything outside the handled ranges comes back unchanged.
char32_t LowerInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign, 0xF7.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1
    if (c >= 0x100 && c <= 0x17F) {                            // Latin Extended-A pairs
        if (c == 0x130) return 'i';
        // Its lower case lies in Latin-1, outside the pairs; the even rule below would give 0x179.
        if (c == 0x178) return 0xFF;
        // Most pairs here start on an even code (0x100 and 0x101), but in these two stretches the
        // capital is odd (0x139 and 0x13A).
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddPairs) return (c % 2 == 1) ? c + 1 : c;
        // Letters outside the pair scheme. 0x138 is even, so the last rule would wrongly turn it
        // into 0x139.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    // 0x3A2 is unassigned; adding 32 would give the final sigma, 0x3C2.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Not an exact inverse of LowerInvariant: the final sigma 0x3C2 goes up to 0x3A3, which comes back
// down as 0x3C3. The sharp s, 0xDF, stays as it is, since its usual capital form is two letters.
char32_t UpperInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1
    // Subtracting 32 would give 0xDF, the sharp s.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A pairs
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        if (c == 0x138 || c == 0x149) return c;
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddPairs) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Must come before the Greek range, which would map it to the unassigned 0x3A2.
    if (c == 0x3C2) return 0x3A3;                 // final sigma
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() {
    static const std::vector<std::string> names = {"English",    "Arabic",   "French",  "Russian",
                                                   "Chinese",    "Japanese", "Persian", "Spanish",
                                                   "Portuguese", "German",   "Turkish"};
    return names;
}

const std::string& Localization::CurrentLanguage() {
    return S().language;
}

void Localization::SetCurrentLanguage(std::string_view language) {
    const auto& names = Languages();
    // The match is exact, case included: "english" is refused.
    if (std::find(names.begin(), names.end(), language) == names.end()) {
        Log::Warning("Localization: no language named \"{}\"; staying with {}", language,
                     S().language);
        return;
    }
    if (S().language == language) return;
    // Stored before the event is raised, so a handler that asks for CurrentLanguage gets the new
    // one.
    S().language = std::string(language);
    S().changed.Raise(S().language);
}

Event<const std::string&>& Localization::languageChanged() {
    return S().changed;
}

bool Localization::IsRightToLeft(std::string_view language) {
    return language == "Arabic" || language == "Persian";
}

std::string Localization::ShapeRightToLeft(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t start = 0;;) {
        // Each line is shaped alone, since reversing the whole text would also turn the order of
        // the lines round. A search that finds no break is cut to the text's end; after a final
        // '\n' one empty line is handled and the break is kept.
        const size_t end = std::min(text.find('\n', start), text.size());
        out += ShapeLine(text.substr(start, end - start));
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string Localization::ToLowerInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Pure ASCII text skips decoding. For other text the byte length may change: 0x130 takes two
    // bytes and its lower case 'i' takes one.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        return out;
    }
    for (char32_t cp : Decode(text)) Encode(LowerInvariant(cp), out);
    return out;
}

std::string Localization::ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        return out;
    }
    for (char32_t cp : Decode(text)) Encode(UpperInvariant(cp), out);
    return out;
}
