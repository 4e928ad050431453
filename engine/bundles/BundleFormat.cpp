/*
 * Converts bundle contents to one byte string and back: an 8-byte mark, a 16-byte MD5 digest and a
 * CBOR payload. Encode writes them in that order and Decode checks them in that order, so the
 * payload is parsed only once mark and digest match. LimitedReader caps the nesting during the
 * parse; ReadScenes and ReadAssets then check each entry before copying it out. A failure at any
 * step returns no contents and hands the caller a reason. The entry name rules are shared by
 * bundle, scenes and assets.
 */
#include "engine/bundles/BundleFormat.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Crypto.h"

using nlohmann::json;

namespace {

constexpr std::string_view kMagic{"GBUNDLE\x01", 8};
constexpr std::size_t      kDigestSize = 16;
// 8 + 16 = 24 bytes; Crypto::Md5 must yield the raw 16 bytes, since Decode compares exactly that
// many.
constexpr std::size_t      kHeaderSize = kMagic.size() + kDigestSize;
constexpr std::size_t      kMaxName    = 255;
// The payload's map, its lists and their entries: nothing nests deeper.
constexpr int kMaxDepth = 3;

// Builds the value like the library's own reader, but stops at the first level deeper than the
// payload needs: the reader recurses once per level.
class LimitedReader {
  public:
    // The builder writes straight into root, which must therefore outlive the reader.
    explicit LimitedReader(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() { return Leave() && dom_.end_object(); }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() { return Leave() && dom_.end_array(); }
    // False ends the parse; the library's message is dropped, and Decode supplies its own wording.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    bool tooDeep = false;

  private:
    // The root map is level 1, the assets list 2 and an entry's map 3; a list inside an entry
    // would be 4 and stops the parse. Asset bytes are a single value and add no level.
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int                                         depth_ = 0;
};

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

std::optional<BundleAssetKind> KindNamed(const std::string& kind) {
    if (kind == "prefab") return BundleAssetKind::Prefab;
    if (kind == "text") return BundleAssetKind::Text;
    return std::nullopt;
}

// Any kind but Prefab is written as text, so a new kind needs a name here and a match in
// KindNamed.
const char* KindName(BundleAssetKind kind) {
    return kind == BundleAssetKind::Prefab ? "prefab" : "text";
}

const json* Member(const json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool ReadScenes(const json& list, BundleContents& out, std::string* why) {
    std::set<std::string> paths, names;
    for (const json& e : list) {
        const json* path = e.is_object() ? Member(e, "path") : nullptr;
        const json* doc  = e.is_object() ? Member(e, "document") : nullptr;
        if (!path || !path->is_string() || !doc || !doc->is_string())
            return Fail(why, "a scene needs a \"path\" and a \"document\" text");
        const std::string& p = path->get_ref<const std::string&>();
        if (!BundleFormat::IsEntryName(p)) return Fail(why, "a scene path is not a plain name");
        const std::string name = BundleFormat::SceneName(p);
        // A/Main.json and B/Main.json differ as paths but share the name Main, by which scenes are
        // loaded, so the second is refused.
        if (name.empty() || !paths.insert(p).second || !names.insert(name).second)
            return Fail(why, "two scenes share the name '" + name + "'");
        out.scenes.push_back({p, doc->get<std::string>()});
    }
    return true;
}

bool ReadAssets(const json& list, BundleContents& out, std::string* why) {
    std::set<std::string> names;
    for (const json& e : list) {
        const json* name = e.is_object() ? Member(e, "name") : nullptr;
        const json* kind = e.is_object() ? Member(e, "kind") : nullptr;
        const json* data = e.is_object() ? Member(e, "data") : nullptr;
        if (!name || !name->is_string() || !kind || !kind->is_string() || !data ||
            !data->is_binary())
            return Fail(why, "an asset needs a \"name\", a \"kind\" and its \"data\" bytes");
        const std::string& n = name->get_ref<const std::string&>();
        if (!BundleFormat::IsEntryName(n)) return Fail(why, "an asset name is not a plain name");
        const auto k = KindNamed(kind->get<std::string>());
        if (!k) return Fail(why, "the asset '" + n + "' is of an unknown kind");
        // Only full names must differ: A/Enemy and B/Enemy may stand together, unlike scenes.
        if (!names.insert(n).second) return Fail(why, "two assets share the name '" + n + "'");
        const auto& bytes = data->get_binary();
        out.assets.push_back({n, *k, std::string(bytes.begin(), bytes.end())});
    }
    return true;
}

}  // namespace

namespace BundleFormat {

bool IsEntryName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName || name.front() == '/') return false;
    // The cast makes bytes from 0x80 up count as large values, so UTF-8 names pass the control
    // character test.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
    size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash: in "a/" the second round
    // starts at 2, the size, and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Scenes/GamePlay3.json gives GamePlay3 and a.b.json gives a.b; a leading dot is no extension, so
// .json stays whole. Asset lookup shortens names with this too.
std::string SceneName(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

// Names are not checked here: contents that break the name rules or hold duplicates encode, but
// Decode refuses them.
std::string Encode(const BundleContents& contents) {
    json root    = json::object();
    root["name"] = contents.name;
    json& scenes = root["scenes"] = json::array();
    // Adding this key leaves the scenes reference good, as the library's default object is a
    // std::map, whose elements stay in place.
    json& assets = root["assets"] = json::array();
    for (const BundleScene& s : contents.scenes)
        scenes.push_back({{"path", s.path}, {"document", s.document}});
    for (const BundleAssetEntry& a : contents.assets)
        assets.push_back(
            {{"name", a.name},
             {"kind", KindName(a.kind)},
             {"data", json::binary(std::vector<std::uint8_t>(a.data.begin(), a.data.end()))}});
    const std::vector<std::uint8_t> cbor = json::to_cbor(root);
    std::string                     payload(cbor.begin(), cbor.end());
    return std::string(kMagic) + Crypto::Md5(payload) + payload;
}

std::optional<BundleContents> Decode(std::string_view bytes, std::string* why) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        Fail(why, "no bundle header");
        return std::nullopt;
    }
    const std::string_view payload = bytes.substr(kHeaderSize);
    if (Crypto::Md5(payload) != bytes.substr(kMagic.size(), kDigestSize)) {
        Fail(why, "the contents do not match their digest");
        return std::nullopt;
    }
    json root;
    try {
        LimitedReader reader(root);
        // The final true asks for strict parsing: bytes left over after the root value are an
        // error.
        const bool    ok = json::sax_parse(payload.begin(), payload.end(), &reader,
                                           json::input_format_t::cbor, true);
        if (!ok || reader.tooDeep) {
            Fail(why,
                 reader.tooDeep ? "the contents nest too deep" : "the contents are unreadable");
            return std::nullopt;
        }
    } catch (const std::exception&) {  // a length no container can hold
        Fail(why, "the contents are unreadable");
        return std::nullopt;
    }
    const json* name   = root.is_object() ? Member(root, "name") : nullptr;
    const json* scenes = root.is_object() ? Member(root, "scenes") : nullptr;
    const json* assets = root.is_object() ? Member(root, "assets") : nullptr;
    if (!name || !name->is_string() || !scenes || !scenes->is_array() || !assets ||
        !assets->is_array()) {
        Fail(why, "the contents need a \"name\", \"scenes\" and \"assets\"");
        return std::nullopt;
    }
    BundleContents out;
    out.name = name->get<std::string>();
    // Entry names may have folders; a bundle's own name may not, hence the extra test for a slash.
    if (!IsEntryName(out.name) || out.name.find('/') != std::string::npos) {
        Fail(why, "the bundle's name is not a plain name");
        return std::nullopt;
    }
    // out is returned only when both lists pass, so no caller sees half-read contents.
    if (!ReadScenes(*scenes, out, why) || !ReadAssets(*assets, out, why)) return std::nullopt;
    return out;
}

}  // namespace BundleFormat
