#pragma once
// The asset-bundle file, a format of our own: scene documents and named assets in one file.
//
//   8 bytes   "GBUNDLE" and the format version, 1
//   16 bytes  MD5 of the payload
//   payload   CBOR of {"name": "gameplay3scene",
//                      "scenes": [{"path": "Scenes/GamePlay3.json", "document": "<JSON text>"}],
//                      "assets": [{"name": "Prefabs/Enemy", "kind": "prefab", "data": <bytes>}]}
//
// Decoding checks all of it and gives nothing, with the reason, for anything else: a wrong
// header or digest, a payload that is no such map or nests deeper than the map needs, a name
// that is empty, absolute, has "." or ".." parts, backslashes or control characters, and a name
// used twice. Names only ever name entries of their own bundle; nothing reads a file by them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BundleAssetKind {
    Prefab,  // a prefab document (JSON text), loaded as an object template
    Text,    // any bytes, loaded as a text asset
};

struct BundleScene {
    std::string path;      // "Scenes/GamePlay3.json"
    std::string document;  // the scene document's JSON text
};

struct BundleAssetEntry {
    std::string     name;  // "Prefabs/Enemy"
    BundleAssetKind kind = BundleAssetKind::Text;
    std::string     data;
};

struct BundleContents {
    std::string                   name;  // a plain name without folders
    std::vector<BundleScene>      scenes;
    std::vector<BundleAssetEntry> assets;
};

namespace BundleFormat {

std::string                   Encode(const BundleContents& contents);
std::optional<BundleContents> Decode(std::string_view bytes, std::string* why = nullptr);

// A name inside a bundle: '/'-separated parts, none empty, "." or "..", no backslash or control
// character, not absolute, at most 255 bytes.
bool IsEntryName(std::string_view name);
// The short name of an entry: the last part of its path without the extension; a scene loads by
// it.
std::string SceneName(std::string_view path);

}  // namespace BundleFormat
