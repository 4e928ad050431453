/*
 * Turns XML text into a PlistValue tree in two stages: pugixml parses the text into a document,
 * then Reader walks that document and fills the values in place. Parse checks the XML, the root
 * element, its version and the leading dict, and stops at the first check that fails. Reader then
 * recurses from Value into Dict and Array and back, with depth_ choosing the scratch list for each
 * level. A bad value inside the tree is logged and skipped, so it doesn't change the document's
 * status. Load fetches a resource's text and hands it to Parse.
 */
#include "engine/data/PropertyList.h"

#include <array>
#include <cstring>
#include <deque>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/data/NumberText.h"
#include "engine/io/Resources.h"

namespace {

// Whitespace-only text is kept when it is an element's only content, so <string> </string> reads
// as one space.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Dictionaries and arrays nested deeper than this are refused: reading them recurses.
constexpr size_t kMaxNesting = 64;

// An element name against a literal, inline (names are compared for every element).
template <size_t N>
bool Is(const char* name, const char (&literal)[N]) {
    // N counts the literal's terminating zero, so the match must be whole: "dict" doesn't match
    // "dictionary". The first difference ends the loop, which also keeps it from reading past the
    // end of a shorter name.
    for (size_t i = 0; i < N; ++i) {
        if (name[i] != literal[i]) return false;
    }
    return true;
}

}  // namespace

namespace engine::detail {
// PlistValue names this struct as a friend, so Reader reaches the private variant and the
// duplicate-key rule through it alone.
struct PlistAccess {
    static auto& Of(PlistValue& v) { return v.v_; }
    static void  KeepLastOfEachKey(PlistValue::Dict& entries) { PlistValue::KeepLast(entries); }
};
}  // namespace engine::detail

namespace {

auto& Storage(PlistValue& v) {
    return engine::detail::PlistAccess::Of(v);
}

// Reads one document. The scratch lists are reused by sibling containers at the same depth, so
// reading a large tree doesn't allocate new lists for each container.
class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Fills `out` (a None value) from the element of that name.
    void Value(const pugi::xml_node& node, const char* name, PlistValue& out) {
        // The first letter narrows the comparison to a few names. A name that matches nothing
        // breaks out to the warning and leaves `out` as None.
        switch (name[0]) {
            case 'd':
                if (Is(name, "dict")) return Dict(node, out);
                if (Is(name, "date")) return void(out = PlistValue::MakeDate(Text(node)));
                if (Is(name, "data")) return Data(node, out);
                break;
            case 'a':
                if (Is(name, "array")) return Array(node, out);
                break;
            case 's':
                if (Is(name, "string")) return void(Storage(out).emplace<std::string>(Text(node)));
                break;
            case 'i':
                if (Is(name, "integer")) return Integer(node, out);
                break;
            case 'r':
                if (Is(name, "real")) return Real(node, out);
                break;
            case 't':
                if (Is(name, "true")) return void(Storage(out).emplace<bool>(true));
                break;
            case 'f':
                if (Is(name, "false")) return void(Storage(out).emplace<bool>(false));
                break;
        }
        Warn(node, fmt::format("unknown element <{}>", name));
    }

    // Works in two passes: pair up the key and value elements, then read the values. A key without
    // a value element gets no entry, while a key whose value can't be read keeps its entry with a
    // None value.
    void Dict(const pugi::xml_node& node, PlistValue& out) {
        if (TooDeep(node)) return;
        // The key and value elements are found first, so the entries fill one exact allocation.
        std::vector<Pair>& pairs = Scratch(dictNodes_);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!Is(child.name(), "key")) {
                if (child.type() == pugi::node_element) {
                    Warn(child, fmt::format("<{}> where a <key> belongs", child.name()));
                }
                // Text between elements is passed over silently; an element that isn't a key has
                // been reported above.
                continue;
            }
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            const char* valueName = value.name();  // "" for no node
            // When the next element is another key, this one is dropped and the loop goes on from
            // the sibling after it. So key a, key b, string x gives the single entry b = x.
            if (!*valueName || Is(valueName, "key")) {
                Warn(child, fmt::format("key \"{}\" has no value", Text(child)));
                continue;
            }
            pairs.push_back({child, value, valueName});
            // Moves onto the value, so that the loop's own step goes past it and doesn't take it
            // for a misplaced element.
            child = value;
        }
        PlistValue::Dict& entries = Storage(out).emplace<PlistValue::Dict>();
        entries.reserve(pairs.size());
        // Raised before the values are read, so a nested dict uses the next scratch list and
        // leaves `pairs` intact while this loop runs over it.
        ++depth_;
        for (const Pair& p : pairs) {
            // A key's text is taken whole as its first piece: keys hold no CDATA sections.
            entries.emplace_back(p.key.child_value(), PlistValue());
            Value(p.value, p.valueName, entries.back().second);
        }
        --depth_;
        // Scratch hands out a list as it stands, so it must be left empty for the next dict at
        // this depth. Clearing a vector keeps its capacity.
        pairs.clear();
        // Runs after the values are read, so a repeated key's earlier value is read too, with its
        // warnings, before it is dropped.
        engine::detail::PlistAccess::KeepLastOfEachKey(entries);
    }

    void Array(const pugi::xml_node& node, PlistValue& out) {
        if (TooDeep(node)) return;
        std::vector<std::pair<pugi::xml_node, const char*>>& children = Scratch(arrayNodes_);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();  // text between elements has none
            if (*name) children.emplace_back(child, name);
        }
        // The items are created up front as None, so an element that can't be read still takes its
        // place and the later indexes don't shift.
        PlistValue::Array& items = Storage(out).emplace<PlistValue::Array>(children.size());
        ++depth_;
        for (size_t i = 0; i < children.size(); ++i) {
            Value(children[i].first, children[i].second, items[i]);
        }
        --depth_;
        children.clear();
    }

  private:
    bool TooDeep(const pugi::xml_node& node) const {
        // The top-level dict is read at depth 0, so 64 levels (0 to 63) pass and the 65th is
        // refused, leaving its value None.
        if (depth_ < kMaxNesting) return false;
        Warn(node, fmt::format("<{}> nests deeper than {} levels", node.name(), kMaxNesting));
        return true;
    }

    // The scratch list of the current depth (a deque: growing it keeps earlier lists in place).
    template <class List>
    List& Scratch(std::deque<List>& lists) {
        while (lists.size() <= depth_) lists.emplace_back();
        // Both callers check TooDeep first, so depth_ is below kMaxNesting here and that bounds
        // the number of lists.
        return lists[depth_];
    }

    static std::string Text(const pugi::xml_node& node) {
        // The usual case, one piece of text, with few calls (this runs for every value).
        if (node.first_child() == node.last_child()) return node.child_value();
        std::string text;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            // Joins text split by CDATA sections: a<![CDATA[b]]>c reads as "abc". Text inside
            // child elements is left out.
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        }
        return text;
    }

    void Integer(const pugi::xml_node& node, PlistValue& out) {
        std::int32_t v = 0;
        // The value is stored only after a successful parse, so a failure leaves `out` as None and
        // not as 0.
        if (NumberText::ParseInt(Text(node), v)) return void(Storage(out).emplace<std::int32_t>(v));
        Warn(node, fmt::format("<integer>{}</integer> is no 32-bit integer", Text(node)));
    }

    void Real(const pugi::xml_node& node, PlistValue& out) {
        float v = 0;
        if (NumberText::ParseFloat(Text(node), v)) return void(Storage(out).emplace<float>(v));
        Warn(node, fmt::format("<real>{}</real> is no number", Text(node)));
    }

    void Data(const pugi::xml_node& node, PlistValue& out) {
        // Maps a character to its Base64 digit value, with -1 for characters that aren't digits.
        // It is built once, on first use.
        static const std::array<int, 256> table = [] {
            std::array<int, 256> t{};
            t.fill(-1);
            const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(digits[i])] = i;
            return t;
        }();
        PlistValue::Bytes bytes;
        unsigned          acc  = 0;
        int               bits = 0;
        for (unsigned char c : Text(node)) {
            if (c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            if (table[c] < 0) {
                Warn(node, "<data> holds a character outside Base64");
                // Gives up the whole value: the bytes decoded so far are dropped and `out` stays
                // None.
                return;
            }
            // Each digit adds 6 bits, and a byte is taken as soon as 8 are waiting. For "TW", 19 *
            // 64 + 22 = 1238 with 12 bits; shifted right by 4 that is 77, or 0x4D, and 4 bits wait
            // for the next digit. Older bits may run off the top of acc, since their bytes are
            // already out.
            acc = (acc << 6) | static_cast<unsigned>(table[c]);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
            }
        }
        // Fewer than 8 leftover bits are dropped: "TQ==" gives the one byte 0x4D and leaves 4
        // bits.
        out = PlistValue::MakeData(std::move(bytes));
    }

    void Warn(const pugi::xml_node& node, const std::string& what) const {
        Log::Warning("Property list {}: {} (at byte {}); read as nothing",
                     source_.empty() ? "(text)" : source_, what, node.offset_debug());
    }

    // A view, so the caller's text must outlive the Reader; Parse uses it as a temporary within
    // one statement.
    std::string_view source_;
    size_t           depth_ = 0;
    // Per depth: the element lists of the container being read there.
    struct Pair {
        pugi::xml_node key, value;
        // Points into the pugixml document, which must stay alive while the pair is in use.
        const char*    valueName;
    };
    std::deque<std::vector<Pair>>                                   dictNodes_;
    std::deque<std::vector<std::pair<pugi::xml_node, const char*>>> arrayNodes_;
};

}  // namespace

PlistDocument PropertyList::Parse(std::string_view xml, std::string_view source) {
    PlistDocument doc;
    // Set before the checks, so each early return below hands back an empty dict as root.
    doc.root = PlistValue::MakeDict();

    pugi::xml_document     xmlDoc;
    pugi::xml_parse_result parsed = xmlDoc.load_buffer(xml.data(), xml.size(), kParseFlags);
    if (!parsed) {
        doc.status = PlistDocument::Status::Malformed;
        doc.error =
            fmt::format("not well-formed XML: {} at byte {}", parsed.description(), parsed.offset);
        return doc;
    }
    pugi::xml_node plist = xmlDoc.document_element();
    // pugixml returns "" for the name or value of a null handle, so these comparisons never
    // receive a null pointer. A missing version attribute thus fails the next check as "".
    if (std::strcmp(plist.name(), "plist") != 0) {
        doc.status = PlistDocument::Status::NotPropertyList;
        doc.error  = fmt::format("the root element is <{}>, not <plist>", plist.name());
        return doc;
    }
    if (std::strcmp(plist.attribute("version").value(), "1.0") != 0) {
        doc.status = PlistDocument::Status::NotPropertyList;
        doc.error =
            fmt::format("plist version \"{}\", not \"1.0\"", plist.attribute("version").value());
        return doc;
    }
    pugi::xml_node first = plist.first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    if (!first || std::strcmp(first.name(), "dict") != 0) {
        doc.status = PlistDocument::Status::NotPropertyList;
        doc.error  = first ? fmt::format("the plist starts with <{}>, not <dict>", first.name())
                           : std::string("the plist is empty");
        return doc;
    }
    // The element's name is already checked, so this calls Dict directly. Elements after this
    // first dict are not read.
    Reader(source).Dict(first, doc.root);
    doc.status = PlistDocument::Status::Ok;
    return doc;
}

PlistDocument PropertyList::Load(std::string_view resourceName) {
    std::optional<std::string> text = Resources::LoadText(resourceName);
    if (!text) {
        PlistDocument doc;
        doc.root   = PlistValue::MakeDict();
        doc.status = PlistDocument::Status::Missing;
        doc.error  = "no such resource";
        return doc;
    }
    // The resource name doubles as the source shown in warnings.
    return Parse(*text, resourceName);
}
